// QELDbColumnList: the select-list columns of one cursor, in select-list
// order, followed by one placeholder column.
//
// The placeholder receives the describe call that ends the define loop (the
// call interface answers 1007 for the position after the last select-list
// item), so a select list may hold at most as many items as the list holds
// columns.
//
// Invariants:
//   1. the list is never empty: its last element is the placeholder (an
//      empty QELDbColumn), and AddColumn inserts before it;
//   2. every element is a QELDbColumn owned by the list (deleted with it);
//      the first INLINE_COLUMNS (the placeholder among them) and their list
//      nodes lie in the list itself (QELDbSlots, m_abNodeRoom).
#ifndef QELDBCOLUMNLIST_H
#define QELDBCOLUMNLIST_H

#include "fxcoll.h"
#include "qeldbcolumn.h"
#include "qeldbslots.h"
#include "qeldbvalue.h"

class QELDbColumnList : public CObList
{
public:
    QELDbColumnList();
    ~QELDbColumnList() override;
    QELDbColumnList(const QELDbColumnList&) = delete;
    QELDbColumnList& operator=(const QELDbColumnList&) = delete;

    // Inserts a column built as a copy of value before the placeholder;
    // answers the new column.
    QELDbColumn* AddColumn(const QELDbValue& value);

private:
    enum { INLINE_COLUMNS = 8 };
    QELDbSlots<QELDbColumn, INLINE_COLUMNS> m_slots;
    // The list nodes of those first elements.
    alignas(CNode) unsigned char m_abNodeRoom[INLINE_COLUMNS][sizeof(CNode)];
};

#endif
