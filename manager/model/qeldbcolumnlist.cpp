// QELDbColumnList: the owning list of a cursor's select-list columns.
#include "qeldbcolumnlist.h"

#include "qeldbcolumn.h"

QELDbColumnList::QELDbColumnList() : CObList(10)
{
    AddTail(new QELDbColumn());
}

QELDbColumnList::~QELDbColumnList()
{
    POSITION pos = GetHeadPosition();
    while (pos)
        delete static_cast<QELDbColumn*>(GetNext(pos));
    RemoveAll();
}

QELDbColumn* QELDbColumnList::AddColumn(const QELDbValue& value)
{
    QELDbColumn* pColumn = new QELDbColumn(value);
    InsertBefore(GetTailPosition(), pColumn);
    return pColumn;
}
