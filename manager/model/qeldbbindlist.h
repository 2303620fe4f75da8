// QELDbBindList: the positional bind variables of one statement.  The n-th
// element is bind variable :n, wherever :n stands in the statement text.
//
// Invariants:
//   1. every element is a QELDbBind owned by the list (deleted with it);
//      the first INLINE_BINDS and their list nodes lie in the list itself
//      (QELDbSlots, m_abNodeRoom);
//   2. elements stand in the order they were added.
#ifndef QELDBBINDLIST_H
#define QELDBBINDLIST_H

#include "fxcoll.h"
#include "qeldbbind.h"
#include "qeldbslots.h"
#include "qeldbvalue.h"

class QELDbBindList : public CObList
{
public:
    QELDbBindList();
    ~QELDbBindList() override;
    QELDbBindList(const QELDbBindList&) = delete;
    QELDbBindList& operator=(const QELDbBindList&) = delete;

    // Appends a bind built as a copy of value (a text is copied too, see
    // QELDbBind); answers the new element.
    QELDbBind* AddBind(const QELDbValue& value);

private:
    enum { INLINE_BINDS = 8 };
    QELDbSlots<QELDbBind, INLINE_BINDS> m_slots;
    // The list nodes of those first elements.
    alignas(CNode) unsigned char m_abNodeRoom[INLINE_BINDS][sizeof(CNode)];
};

#endif
