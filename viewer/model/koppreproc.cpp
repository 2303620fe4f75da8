// The pre-processing run at collection load and for Recompute Statistics.
#include "koppreproc.h"

#include "kopcollection.h"
#include "kopdbutil.h"
#include "kopmessage.h"
#include "koppreprocui.h"
#include "kopstatcandidate.h"
#include "kopstatroutines.h"
#include "kydb.h"
#include "kysm.h"

#include <memory>
#include <mutex>

namespace {

// Viewer threads of one process may load their first collections at once:
// the check for a missing table and the scripts that make it run under one
// lock, so the second finds what the first made instead of failing on it.
std::mutex& TableMakingLock()
{
    // The static is built at first use, which C++ makes safe when several threads arrive together.
    // One mutex serves EnsureRelationshipTables and EnsureViewTables alike, so work on the
    // target's tables and on the repository's view table also waits for each other. It covers this
    // process only.
    static std::mutex lock;
    return lock;
}

}  // namespace

KopPreProc::~KopPreProc()
{
    // Not null only when an exception left Run before EndDialog; deleting null does nothing.
    delete m_pDialog;
    // The elements are deleted before the list is emptied, because after Purge nothing would lead
    // to them any more.
    for (KYEL_Element* e = m_candidates.First(); e; e = m_candidates.Next()) delete e;
    m_candidates.Purge();
}

void KopPreProc::Load() { Run(true); }

void KopPreProc::RecomputeStatistics() { Run(false); }

// Walks the facilities once and collects candidates, then hands them to the two dialogs. With load
// true it also shows the progress bar, sets the clock granularity and indexes the server facility;
// a recompute skips these and goes straight to the relationship tables.
void KopPreProc::Run(bool load)
{
    KopRegisterStatisticRoutines();
    m_scriptsDir.Copy("");
    GetKopScriptsDir(m_scriptsDir);
    // May be null; ShowProgress and EndDialog both test for that, so the run goes on without a
    // window.
    m_pDialog = KopCreateWorkInProgress();
    if (load) {
        if (m_pDialog) m_pDialog->StartProgress(0);
        ShowProgress(350, 0);
    }
    KYLI_List& facilities = m_pCollection->m_facilities;
    // The facility list is walked by position: the steps below may walk it
    // too (its cursor is shared).
    for (int i = 1; i <= facilities.Count(); ++i) {
        KopFacility* facility = static_cast<KopFacility*>(facilities.Lookup(i));
        if (load) {
            // The granularity belongs to the collection, yet it is asked for once per facility.
            // After the first facility the stored value is no longer 0, so the later calls only
            // read it and return.
            SetClockGranularity();
            if (facility->m_bServerFacility) {
                ShowProgress(328, 0);
                EnsureServerEventIndexes(facility->m_facilityVersion, facility->m_bHasWaitData, m_pDialog);
            }
        }
        m_headerId = EnsureRelationshipTables(facility);
        // A facility without a header ends the whole run, not just its own turn. Later facilities
        // are not looked at, and candidates already found are not offered; they stay in
        // m_candidates until the destructor deletes them.
        if (m_headerId.Get() == 0) {
            KopShowStringMessage(368, kKopMessageOk);
            EndDialog(false);
            return;
        }
        ShowProgress(load ? 353 : 362, 0);
        FindCandidates(m_headerId, facility);
    }
    // The work-in-progress window goes before the modal dialogs open. On a load the bar is filled
    // first.
    EndDialog(load);
    if (m_candidates.IsEmpty()) return;
    KopRunComputeStatsDlg(&m_candidates);
    bool anyChecked = false;
    // Cancel in the Compute Statistics dialog clears every flag, so anyChecked stays false and no
    // computing starts. One checked candidate is enough to pass the whole list on.
    for (int i = 1; i <= m_candidates.Count(); ++i)
        anyChecked = anyChecked || static_cast<KopStatCandidate*>(m_candidates.Lookup(i))->m_bChecked != 0;
    if (anyChecked) KopRunPreProcProgressDlg(&m_candidates);
    // The collection load makes the repository's view tables itself, after
    // the events (KopCollection::Load), also when nothing was offered here.
}

// Setting the pointer to null keeps the destructor from deleting the window a second time and
// turns later ShowProgress calls into no-ops.
void KopPreProc::EndDialog(bool stopProgress)
{
    if (!m_pDialog) return;
    if (stopProgress) m_pDialog->StopProgress();
    delete m_pDialog;
    m_pDialog = nullptr;
}

void KopPreProc::ShowProgress(int id, int indent)
{
    if (!m_pDialog) return;
    m_pDialog->AddMessage(id, indent);
    m_pDialog->StepProgress();
}

// Runs one script in a target transaction of its own. No separator is put between directory and
// name, so m_scriptsDir has to end with one. If ExecuteFile throws, Commit is not reached and the
// unique_ptr disposes of the transaction.
void KopPreProc::RunScript(const char* name)
{
    KYST_String path(m_scriptsDir);
    path.Concatenate(name);
    std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Target().StartReadWriteTxn());
    KYSM_Sql::ExecuteFile(*txn, path);
    txn->Commit();
}

// Gives the collection a granularity only where the stored one is 0; a value already there is left
// alone. The choice depends on the operating system recorded in QEL_PROCESS.
void KopPreProc::SetClockGranularity()
{
    static const KYST_String current("SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID= :1");
    static const KYST_String osName("SELECT OS_VER FROM QEL_PROCESS WHERE COLLECTION_ID= :1");
    ShowProgress(351, 0);
    // The three statements each have the collection number as their single placeholder, so one
    // bind list serves them all.
    KYLI_List binds;
    binds.Append(&m_pCollection->m_collectionNumber);
    KYVA_Int granularity;
    KYST_String os;
    {
        // The block ends the read-only transaction before the read-write one further down begins.
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYLI_List defines;
        defines.Append(&granularity);
        txn.Select(current, &binds, &defines);
        if (granularity.Get() == 0) {
            KYLI_List osDefines;
            osDefines.Append(&os);
            txn.Select(osName, &binds, &osDefines);
        }
        txn.Commit();
    }
    if (granularity.Get() != 0) return;
    const char* sql = "UPDATE QEL_COLLECTION SET MS_GRANULARITY = 1000 WHERE COLLECTION_ID = :1";
    // The names are compared exactly, including case. "SunOS" gives 1000000 and "DYNIX/ptx" gives
    // 1; anything else, including an empty name, keeps the 1000 chosen above.
    if (os.Str() == "SunOS")
        sql = "UPDATE QEL_COLLECTION SET MS_GRANULARITY = 1000000 WHERE COLLECTION_ID = :1";
    else if (os.Str() == "DYNIX/ptx")
        sql = "UPDATE QEL_COLLECTION SET MS_GRANULARITY = 1 WHERE COLLECTION_ID = :1";
    // Committed here: every elapsed time of the collection is read with it.
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    txn.ExecuteSql(KYST_String(sql), &binds);
    txn.Commit();
}

namespace {

// Looks for a header of exactly this facility version, unlike KopEvent::LoadRelations, which also
// accepts headers of lower versions.
KYVA_Int SelectHeaderId(KopFacility* facility)
{
    static const KYST_String sql(
        "SELECT HEADER_ID FROM QEL_PHD_HEADER WHERE VENDOR = :1 AND FACILITY_NUMBER = :2 AND FACILITY_VERSION = :3");
    KYVA_Int header;
    KYLI_List binds, defines;
    binds.Append(&facility->m_vendor);
    binds.Append(&facility->m_facilityNumber);
    binds.Append(&facility->m_facilityVersion);
    defines.Append(&header);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    // When no row comes back the result is set to 0 explicitly, since callers read 0 as "no
    // header".
    if (txn.Select(sql, &binds, &defines) != KY_STATUS_OK) header.Set(0);
    txn.Commit();
    return header;
}

}  // namespace

KYVA_Int KopPreProc::EnsureRelationshipTables(KopFacility* facility)
{
    ShowProgress(348, 0);
    // Held to the end of the method, so the check, the making of the tables and the loading of the
    // server rows count as one step. A second thread then finds the header and does not load the
    // rows again.
    std::lock_guard<std::mutex> making(TableMakingLock());
    // One missing table is enough to run both scripts, the drop script first. Each commits
    // separately; if the second fails, the next run checks all three tables afresh.
    if (!TargetTableExists("QEL_PHD_HEADER") || !TargetTableExists("QEL_PHD_EVENT") ||
        !TargetTableExists("QEL_PHD_RELATED_ITEMS")) {
        ShowProgress(349, 0);
        RunScript("phd_drp.sql");
        RunScript("phd_cre.sql");
    }
    KYVA_Int header = SelectHeaderId(facility);
    // The server facility's rows come from phd_load.sql; they are loaded
    // whenever the facility finds no header of its own, not only when it
    // was the one that made the tables (another facility may come first).
    if (header.Get() == 0 && facility->m_bServerFacility) {
        ShowProgress(352, 0);
        RunScript("phd_load.sql");
        // Asked again because the script may have brought the header in. If it is still 0, Run
        // shows its message and stops.
        header = SelectHeaderId(facility);
    }
    return header;
}

void KopPreProc::FindCandidates(const KYVA_Int& headerId, KopFacility* facility)
{
    static const KYST_String sql(
        "SELECT PP_DESC FROM QEL_PHD_PREPROC WHERE HEADER_ID = :1 AND VENDOR = :2 AND FACILITY_NUMBER = :3 AND "
        "FACILITY_VERSION = :4");
    // The bind list takes non-const pointers, hence the local copy of the const argument.
    KYVA_Int header(headerId);
    KYST_String name;
    KYLI_List binds, defines;
    binds.Append(&header);
    binds.Append(&facility->m_vendor);
    binds.Append(&facility->m_facilityNumber);
    binds.Append(&facility->m_facilityVersion);
    defines.Append(&name);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    // Each Fetch overwrites name, and AddCandidate takes its own copy before the next one. The
    // stream stays open meanwhile, while AddCandidate works in a separate transaction.
    KYDB_Stream* stream = txn.OpenStream(sql, &binds, &defines);
    while (stream->Fetch() == KY_STATUS_OK) AddCandidate(facility, header, name);
    txn.CloseStream(stream);
    txn.Commit();
}

// Ends in one of three ways: the statistic is already computed and only the collection's flags are
// noted, it needs wait data the facility lacks and is dropped, or it becomes a checked candidate
// in m_candidates.
void KopPreProc::AddCandidate(KopFacility* facility, const KYVA_Int& headerId, const KYST_String& statName)
{
    static const KYST_String computed(
        "SELECT COUNT (*) FROM QEL_PREPROC_COLLECTIONS WHERE HEADER_ID = :1 AND COLLECTION_ID = :2 AND "
        "COLLECTION_NAME = :3 AND VENDOR = :4 AND FACILITY_NUMBER = :5 AND FACILITY_VERSION = :6 AND PP_DESC = :7");
    static const KYST_String procedure(
        "SELECT PP_EXEC_FCN_NAME FROM QEL_PHD_PREPROC WHERE HEADER_ID = :1 AND PP_DESC = :2 AND VENDOR = :3 AND "
        "FACILITY_NUMBER = :4 AND FACILITY_VERSION = :5");
    static const KYST_String details(
        "SELECT PP_LONG_DESC, PP_CRE_TBL_FILE, PP_DRP_TBL_FILE, PP_CRE_FCN_FILE, PP_LOAD_AGGR_FILE, "
        "PP_EXEC_FCN_NAME, PP_TBLS_CREATED, PP_AGGRS_LOADED FROM QEL_PHD_PREPROC WHERE HEADER_ID = :1 AND "
        "PP_DESC = :2 AND VENDOR = :3 AND FACILITY_NUMBER = :4 AND FACILITY_VERSION = :5");
    KopCollection* collection = m_pCollection;
    KYVA_Int header(headerId);
    KYST_String name(statName);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int count;
    {
        KYLI_List binds, defines;
        binds.Append(&header);
        binds.Append(&collection->m_collectionNumber);
        binds.Append(&collection->m_name);
        binds.Append(&facility->m_vendor);
        binds.Append(&facility->m_facilityNumber);
        binds.Append(&facility->m_facilityVersion);
        binds.Append(&name);
        defines.Append(&count);
        txn.Select(computed, &binds, &defines);
    }
    // The procedure and details statements number their placeholders alike, so both use this list.
    // The order differs from that of the computed statement, where the name comes last.
    KYLI_List keys;
    keys.Append(&header);
    keys.Append(&name);
    keys.Append(&facility->m_vendor);
    keys.Append(&facility->m_facilityNumber);
    keys.Append(&facility->m_facilityVersion);
    // With count 1 and m_bRecompute 0 the statistic is only noted. With count 1 and m_bRecompute
    // 1, or with count 0, it goes on to become a candidate.
    if (count.Get() != 0 && m_bRecompute != 1) {
        KYST_String routine;
        KYLI_List defines;
        defines.Append(&routine);
        txn.Select(procedure, &keys, &defines);
        txn.Commit();
        // Only these two routines have a flag in the collection; for other statistics already
        // computed nothing is recorded.
        if (routine.Str() == "kop_load_wait_detail") collection->m_bHasWaitDetail = 1;
        if (routine.Str() == "kop_load_sql_detail") collection->m_bHasSqlDetail = 1;
        return;
    }
    // Held by a unique_ptr so that the early return below, or an exception from Select, deletes
    // the half-filled candidate.
    std::unique_ptr<KopStatCandidate> candidate(new KopStatCandidate);
    KYLI_List defines;
    // Select writes straight into the candidate's fields, so the order here must follow the column
    // list of the details statement.
    defines.Append(&candidate->m_longDesc);
    defines.Append(&candidate->m_tableScript);
    defines.Append(&candidate->m_dropScript);
    defines.Append(&candidate->m_procedureScript);
    defines.Append(&candidate->m_aggregateScript);
    defines.Append(&candidate->m_procedureName);
    defines.Append(&candidate->m_tablesCreated);
    defines.Append(&candidate->m_aggrsLoaded);
    txn.Select(details, &keys, &defines);
    txn.Commit();
    // Wait detail cannot be computed for a facility without wait data, so the flag is cleared and
    // the user is not offered the statistic.
    if (candidate->m_procedureName.Str() == "kop_load_wait_detail" && facility->m_bHasWaitData == 0) {
        collection->m_bHasWaitDetail = 0;
        return;
    }
    candidate->m_headerId = header;
    candidate->m_facilityVersion = facility->m_facilityVersion;
    candidate->m_facilityNumber = facility->m_facilityNumber;
    candidate->m_vendor = facility->m_vendor;
    candidate->m_bServerFacility = facility->m_bServerFacility;
    candidate->m_bHasWaitData = facility->m_bHasWaitData;
    candidate->m_scriptsDir = m_scriptsDir;
    candidate->m_statName = name;
    candidate->m_collectionName = collection->m_name;
    candidate->m_collectionNumber = collection->m_collectionNumber;
    candidate->m_targetLogon = collection->m_targetLogon;
    candidate->m_bRecompute = m_bRecompute;
    // Checked to begin with; the Compute Statistics dialog lets the user clear it.
    candidate->m_bChecked = 1;
    candidate->m_pCollection = collection;
    // From here the list owns the candidate.
    m_candidates.Append(candidate.release());
}

// Works out the scripts path itself instead of using m_scriptsDir, which only Run fills, so it
// does not depend on an earlier run. It works on the repository, whereas RunScript works on the
// target.
void KopPreProc::EnsureViewTables()
{
    std::lock_guard<std::mutex> making(TableMakingLock());
    // Tested under the lock, so a thread that had to wait sees the table the other one made and
    // leaves.
    if (RepositoryTableExists("QEL_VIEW")) return;
    KYST_String path;
    GetKopScriptsDir(path);
    path.Concatenate("qel_view.sql");
    // Declared after the lock and therefore destroyed before it: the transaction is over when the
    // next thread gets in.
    std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
    KYSM_Sql::ExecuteFile(*txn, path);
    txn->Commit();
}
