// QELObjectMgr: the base of every list of repository records, an owning list
// that loads itself from one select of the catalogue.
//
// Invariants:
//   1. every element is a record (a QELObject or a subclass) owned by the
//      list: DeleteAll and the destructor delete them;
//   2. FetchAll appends after the records the list already holds, in the
//      order the database returns the rows.
//
// A subclass reads one fetched row in AddRow: the values the last fetch
// stored through the column list are in the subclass's own variables (the
// ones the column list was built on); AddRow builds one record from them and
// appends it at the tail.
#ifndef QELOBJECTMGR_H
#define QELOBJECTMGR_H

#include "fxcoll.h"
#include "pimoresult.h"

class QELDbBindList;
class QELDbColumnList;

class QELObjectMgr : public CObList
{
public:
    QELObjectMgr();
    ~QELObjectMgr() override;
    QELObjectMgr(const QELObjectMgr&) = delete;
    QELObjectMgr& operator=(const QELObjectMgr&) = delete;

    // Builds one record from the row that the last fetch stored through
    // columnList and appends it.
    virtual void AddRow(QELDbColumnList& columnList) = 0;

    // Runs the select pszSQL (pBindList may be null) and calls AddRow once
    // per row, in a unit of work of its own.  Success: every row was added.
    // Failure (reported with message 38, the work rolled back): the list is
    // emptied, also of the records it held before the call, except when only
    // the final commit failed (the records then stay).
    PimoResult FetchAll(const char* pszSQL, QELDbBindList* pBindList, QELDbColumnList& columnList);

    // Deletes every record and empties the list.
    void DeleteAll();
};

#endif
