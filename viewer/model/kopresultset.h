// The rows of one data view and the fetch that reads them on the worker
// thread "Select data thread"; a row looks its traced statement's full
// text up on demand.
//
// Invariants of a KopResultSet:
//   1. Prepare runs on the viewer thread: it builds the view's statement,
//      binds, defines and fetched columns (loading whatever items and
//      relations they need there); Fetch, on the worker thread, only runs
//      that statement.  No list of the model is walked by two threads.
//   2. Between Prepare and the end of Fetch the result set is busy: a
//      second Prepare or Fetch answers at once and changes nothing.
//   3. The rows are read by the viewer thread only after the worker ended.
//   4. Fetch closes the worker's formatted-data connection on every path.
//
//   idle --Prepare--> prepared --Fetch--> fetching --(end, error, cancel)--> idle
#ifndef KOPRESULTSET_H
#define KOPRESULTSET_H

#include "kyel.h"
#include "kyst.h"
#include "kyva.h"

#include <atomic>
#include <string>

class KopDataView;
class KYDB_ReadOnlyTxn;

class KopResultRow : public KYEL_Element {
public:
    KopResultRow() = default;
    KopResultRow(const KopResultRow&) = delete;
    KopResultRow& operator=(const KopResultRow&) = delete;
    ~KopResultRow() override;
    // Same flag, text and identifying values; no values.
    KYEL_Element* Clone() const override;

    // Appends copies of other's values and takes its flag, text and
    // identifying values.
    void Assign(const KopResultRow& other);
    // The statement text, looked up once (over the calling thread's target
    // connection) with the columns view fetched.
    const KYST_String& GetSqlText(KopDataView* view);
    void LoadSqlText(KopDataView* view);
    // Deletes the values.
    void ClearValues();

    KYLI_List m_values;              // owned, in the order of the fetched columns
    int m_bSqlTextLoaded = 0;
    KYST_String m_sqlText;
    KYVA_Value* m_pHash = nullptr;      // SQL_TEXT_HASH, owned, may be null
    KYVA_Value* m_pAddress = nullptr;   // LIB_CACHE_ADDR, owned, may be null

private:
    void SetIdentity(const KYVA_Value* hash, const KYVA_Value* address);
};

class KopResultSet {
public:
    KopResultSet() = default;
    KopResultSet(const KopResultSet&) = delete;
    KopResultSet& operator=(const KopResultSet&) = delete;
    ~KopResultSet();

    // On the viewer thread, before the worker starts: false (nothing
    // changed) while a fetch is prepared or running.
    bool Prepare();
    // The worker's body: runs the prepared statement into the rows.  Returns
    // at once unless prepared.  A database failure or cancel after the
    // connection keeps the rows read so far (a cancel shows nothing, other
    // failures the message stack); a failed connection shows the message
    // stack and throws.
    void Fetch();
    void ClearRows();
    bool IsBusy() const { return m_state.load() != kIdle; }

    KopDataView* m_pDataView = nullptr;   // not owned, set by the pane
    KYLI_List m_binds;                    // owned during a fetch
    KYLI_List m_defines;                  // owned during a fetch
    int m_nRowCount = 0;
    KYLI_List m_rows;                     // of KopResultRow, owned

private:
    enum State { kIdle, kPrepared, kFetching };
    void Finish();

    KYST_String m_sql;                    // the prepared statement
    KYST_String m_targetLogon;            // the collection's, copied at Prepare
    bool m_bNothingToFetch = false;
    int m_nLimit = 0;                     // the view's row limit, copied at Prepare
    std::string m_kinds;                  // per define: 'i', 'f', 's' or 'c' (copied by Clone)
    KYDB_ReadOnlyTxn* m_pTxn = nullptr;   // owned, while the stream is open
    std::atomic<int> m_state{kIdle};
};

// The thread function of the fetch: argument is the KopResultSet.  Answers
// 7083, or the status of the exception that ended the fetch (7011).
int KopFetchThreadProc(void* argument);

#endif
