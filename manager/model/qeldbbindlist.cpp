// QELDbBindList: the owning list of a statement's bind variables.
#include "qeldbbindlist.h"

#include "qeldbbind.h"

QELDbBindList::QELDbBindList() : CObList(10)
{
    AddNodeRoom(m_abNodeRoom, INLINE_BINDS);
}

QELDbBindList::~QELDbBindList()
{
    POSITION pos = GetHeadPosition();
    while (pos)
        m_slots.Delete(static_cast<QELDbBind*>(GetNext(pos)));
    // The nodes have to go here, while m_abNodeRoom still exists: members are destroyed after this
    // body but before the CObList base.
    RemoveAll();
}

QELDbBind* QELDbBindList::AddBind(const QELDbValue& value)
{
    QELDbBind* pBind = m_slots.New(value);
    AddTail(pBind);
    return pBind;
}
