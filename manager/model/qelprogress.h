// QELProgress and QELProgressMgr: the progress rows of qel_cli_progress, the
// lines of a collection's history (one per job report, and one per
// interrupted delete operation), and the time texts the program writes.
//
// A progress record holds the row's values; the progress id lives only in
// the row and in the out-parameter of RepositoryInsert.  Rows are never
// updated or deleted.  The list owns its records.
#ifndef QELPROGRESS_H
#define QELPROGRESS_H

#include "qelobject.h"
#include "qelobjectmgr.h"

#include <ctime>

class QELProgress : public QELObject
{
    DECLARE_DYNCREATE(QELProgress)
public:
    QELProgress();      // empty texts, numbers 0
    QELProgress(const LythString& strTime, int nStatus, int nType, const LythString& strText,
                int nCollectionID);

    // Draws the id into nProgressID, then inserts the row.  A failed draw
    // (message 38) inserts nothing; a failed insert shows message 35.
    static PimoResult RepositoryInsert(int nCollectionID, const LythString& strTime, int nType,
                                       int nStatus, int& nProgressID, const LythString& strText);
    // The next value of qel_cli_progr_sequence.
    static PimoResult GetNextID(int& nID);
    // Loads the row of nProgressID; no row is cause 98 without a message
    // and leaves the record as it was.
    PimoResult Create(int nProgressID);

    // The display text of a progress type, with its leading blank
    // (" <Unknown>" for a type outside 1 to 5).
    static LythString GetTypeText(int nType);
    // The local time as the program writes it: "%d-%b-%Y %I.%M.%S"
    // followed by " AM" when the hour is below 12, else " PM".
    static LythString MakeTimeText(const struct tm& localTime);
    static LythString GetCurrentTimeText();

    LythString GetTime() const { return m_strTime; }
    LythString GetText() const { return m_strText; }

    int m_nType;            // progress type: the reporting job's type, 4 for an interrupted delete
    int m_nCollectionID;

protected:
    LythString m_strTime;
    LythString m_strText;
};

class QELProgressMgr : public QELObjectMgr
{
public:
    // Appends the rows of the named collection in the server's order of
    // progress_time.  No rows is success; a failure shows 38 and empties the list.
    PimoResult GetProgress(const LythString& strCollectionName);
    void AddRow(QELDbColumnList& columnList) override;

private:
    LythString m_strTime, m_strText;    // the fetched row
    int m_nStatus = 0, m_nType = 0, m_nCollectionID = 0;
};

#endif
