// QELDbColumnList: the owning list of a cursor's select-list columns.
#include "qeldbcolumnlist.h"

#include "qeldbcolumn.h"

QELDbColumnList::QELDbColumnList() : CObList(10)
{
    AddNodeRoom(m_abNodeRoom, INLINE_COLUMNS);
    // The placeholder takes one of the inline slots, leaving seven for the caller's columns.
    AddTail(m_slots.New());
}

QELDbColumnList::~QELDbColumnList()
{
    POSITION pos = GetHeadPosition();
    while (pos)
        m_slots.Delete(static_cast<QELDbColumn*>(GetNext(pos)));
    RemoveAll();
}

QELDbColumn* QELDbColumnList::AddColumn(const QELDbValue& value)
{
    QELDbColumn* pColumn = m_slots.New(value);
    // The tail is the placeholder, so adding A and then B gives A, B, placeholder.
    InsertBefore(GetTailPosition(), pColumn);
    return pColumn;
}
