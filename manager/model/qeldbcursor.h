// QELDbCursor: one cursor of the call interface with its SQL text, its bind
// list and its column list.
//
// Invariants:
//   1. the cursor holds its own copy of the SQL text, except a cursor made
//      with bCopySQL false, which lives no longer than the caller's text
//      (the temporary cursor of one call); the bind and column lists
//      belong to the caller, who keeps them alive while the cursor is
//      used (the call interface reads binds and writes columns through
//      their addresses);
//   2. m_bOpen is set by a successful Open and cleared by a successful
//      Close; the destructor closes an open cursor (result dropped);
//   3. m_bFirstFetch is set at construction and cleared by the first
//      successful fetch: the first fetch also runs the statement.
//
// States:
//   closed --Open--> open --Parse, BindAll, DefineAll (Prepare)--> prepared
//   prepared --Fetch (execute and fetch), Fetch (fetch)...--> rows
//   prepared --Execute--> executed;  any open state --Close--> closed
//
// Failures after the open: message 1 of "QELW" filled with the text of
// every column whose column return code is not 0 (each followed by "\n"),
// the SQL text followed by "\n", and the text of the cursor's return code;
// cause 1.  Before the cursor is open: the session failure.  The end of
// rows is cause 98 "End Of Cursor", reported by nobody in this layer.
#ifndef QELDBCURSOR_H
#define QELDBCURSOR_H

#include "adu.h"
#include "lythstring.h"
#include "pimoresult.h"

class QELDbSession;
class QELDbBindList;
class QELDbColumnList;

class QELDbCursor
{
public:
    // pBindList and pColumnList may be null.  bCopySQL false: pszSQL is
    // read in place and must outlive the cursor.
    QELDbCursor(QELDbSession* pSession, const char* pszSQL, QELDbBindList* pBindList,
                QELDbColumnList* pColumnList, bool bCopySQL = true);
    ~QELDbCursor();
    QELDbCursor(const QELDbCursor&) = delete;
    QELDbCursor& operator=(const QELDbCursor&) = delete;

    // Open, Parse, then BindAll when there is a bind list, then DefineAll
    // when there is a column list, stopping at the first failure.
    PimoResult Prepare();
    PimoResult Open();
    PimoResult Parse();
    // Binds element n of the list to :n (from 1), texts with their
    // terminator counted.
    PimoResult BindAll();
    // Describes, buffers and defines the columns in list order until the
    // describe that answers 1007 (no such select-list item).
    PimoResult DefineAll();
    // Runs a statement that returns no rows.
    PimoResult Execute();
    // The next row into the column variables; cause 98 at the end.  The
    // first fetch of the cursor is ExecuteAndFetch, every later one
    // FetchNext.
    PimoResult Fetch();
    // Runs the statement and fetches its first row (the execute-and-fetch
    // call for one row); clears the first-fetch flag when it succeeds.
    // Cause 98 when the statement returns no row.
    PimoResult ExecuteAndFetch();
    // Fetches the row after the current one (the fetch call); cause 98
    // after the last row.
    PimoResult FetchNext();
    PimoResult Close();
    // The cursor failure of the current return code (see the top).
    PimoResult FormatError() const;

    // Rows the last execute changed (or rows fetched so far).
    int GetRowsProcessed() const { return (int)m_cda.rpc; }
    bool IsOpen() const { return m_bOpen; }
    const char* GetSQL() const { return m_pszSQL; }
    AduCursorArea* GetArea() { return &m_cda; }
    QELDbSession* GetSession() const { return m_pSession; }

private:
    PimoResult FinishFetch(int nCode);

    QELDbSession* m_pSession;
    AduCursorArea m_cda;            // 64 bytes; its rc field is read after failures
    LythString m_strSQL;            // own copy of the SQL text (empty when borrowed)
    const char* m_pszSQL;           // the text: m_strSQL's, or the caller's
    QELDbColumnList* m_pColumnList; // the caller's, or null
    QELDbBindList* m_pBindList;     // the caller's, or null
    bool m_bFirstFetch;
    bool m_bOpen;
};

#endif
