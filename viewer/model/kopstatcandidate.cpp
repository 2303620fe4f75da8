// Computing one statistic on the pre-processing thread.
#include "kopstatcandidate.h"

#include "kopcollection.h"
#include "kopdbutil.h"
#include "kopmessage.h"
#include "koppreprocui.h"
#include "kydb.h"
#include "kysm.h"
#include "kyut.h"

#include <memory>

namespace {

// True when word occurs in text at a position above 1 (the statistic's
// name says what it computes only after its first two characters).
bool HoldsAfterStart(const KYST_String& text, const char* word)
{
    return text.Find(word) > 1;
}

// DisableCancel for one scope: the stretches that make tables, routines and
// aggregate rows, and the recording of the result, are not interrupted.
class NoCancel {
public:
    // Tying the switch to a scope turns cancelling back on when an exception leaves it, too. The
    // two scopes in Compute follow each other and are not nested, so the end of one does not cut
    // the other short.
    NoCancel() { KYUT_Workbench::DisableCancel(); }
    ~NoCancel() { KYUT_Workbench::EnableCancel(); }
    NoCancel(const NoCancel&) = delete;
    NoCancel& operator=(const NoCancel&) = delete;
};

void CheckScriptName(const KYST_String& name)
{
    if (!KopIsPlainFileName(name))
        throw KYEX_Exception(KY_STATUS_FAILED, KYST_String("not a script of the scripts directory: \"" +
                                                           name.Str() + "\""));
}

}  // namespace

// Accepts a bare file name only, because callers append it to a directory: "x.sql" passes,
// "..\x.sql" fails at the backslash and "c:x.sql" at the colon. Dots inside a longer name are
// allowed.
bool KopIsPlainFileName(const KYST_String& name)
{
    const std::string& s = name.Str();
    if (s.empty() || s == "." || s == "..") return false;
    // Without the cast, a character above 0x7F would be negative where char is signed, and would
    // be refused as a control character.
    for (char c : s)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Does nothing without a window. Each call also advances the progress by one step, so adding or
// removing a call changes how far it gets.
void KopStatCandidate::ShowProgress(int id, int indent)
{
    if (!m_pProgress) return;
    m_pProgress->AddMessage(id, indent);
    m_pProgress->StepProgress();
}

// m_bComputed is cleared first and set only after the result is committed, so every other way out,
// including a declined question, leaves it 0 for KopDescribeFailedRun to find.
void KopStatCandidate::Compute(KopProgressWindow* dialog)
{
    m_pProgress = dialog;
    m_bComputed = 0;
    KYDB_ReadWriteTxn outer(KYDB_Connection::Target());
    KYMM_Message::Purge();

    if (HoldsAfterStart(m_statName, "Wait")) {
        ShowProgress(378, 1);
        KYST_String table;
        if (m_facilityVersion.Str() == "8.0" || m_facilityVersion.Str() == "8.1")
            table.Copy("V_375904118_F_5_E_13_8_0");
        else if (m_facilityVersion.Str() == "7.3")
            table.Copy("V_375904118_F_5_E_13_7_3");
        // An unknown version leaves no table to ask: the statement fails and
        // ends the thread, which then names what was not computed.
        KYST_String sql;
        // A table name cannot be a bind variable, so it is formatted into the text; it comes from
        // the literals above.
        sql.Format("SELECT COUNT(DISTINCT WAIT_TIME) FROM %1 WHERE COLLECTION_NUMBER = :1", {table});
        KYVA_Int count;
        KYLI_List binds, defines;
        binds.Append(&m_collectionNumber);
        defines.Append(&count);
        outer.Select(sql, &binds, &defines);
        // The question appears only when at most one distinct wait time exists. COUNT(DISTINCT)
        // skips nulls, so rows that all hold 0 give 1, and no rows or only nulls give 0. Declining
        // ends this candidate without computing it.
        if (count.Get() <= 1 && !KopShowStringMessage(377, kKopMessageYesNo)) {
            outer.Commit();
            return;
        }
    }

    // From here on a library exception ends only this candidate: it is rolled back and shown, and
    // KopComputeCandidates goes on with the next. An exception from the wait check above leaves
    // the method and ends the whole run.
    try {
        // Every name below goes into a path or an SQL text.
        CheckScriptName(m_tableScript);
        CheckScriptName(m_procedureScript);
        CheckScriptName(m_aggregateScript);
        KYDB_CheckName(m_procedureName);

        // Old results must go before the routine runs and before the INSERT below, which would
        // otherwise meet the earlier record of the same collection.
        if (m_bRecompute == 1) {
            ShowProgress(361, 1);
            DeleteStatistics();
        }
        ShowProgress(354, 1);
        {
            // Covers the three setup scripts and ends before RunComputeProcedure, so the
            // computation itself can still be cancelled.
            NoCancel noCancel;
            if (m_tablesCreated.Get() == 0) {
                KYST_String path(m_scriptsDir);
                path.Concatenate(m_tableScript);
                KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
                KYSM_Sql::ExecuteFile(txn, path);
                KYLI_List binds;
                binds.Append(&m_statName);
                // Comes after the script, so a script that throws never gets its tables marked as
                // created.
                txn.ExecuteSql("UPDATE QEL_PHD_PREPROC SET PP_TBLS_CREATED = 1 WHERE PP_DESC = :1", &binds);
                txn.Commit();
            }
            ShowProgress(355, 1);
            {
                // Unlike the table and aggregate scripts, this one runs on every computation,
                // whatever exists already.
                KYST_String path(m_scriptsDir);
                path.Concatenate(m_procedureScript);
                KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
                KYSM_Sql::ExecuteFile(txn, path);
                txn.Commit();
            }
            ShowProgress(356, 1);
            // The existence of the table decides, not the PP_AGGRS_LOADED flag, which is only
            // written here.
            if (!TargetTableExists("KOP_AGGR_ITEMS")) {
                KYST_String path(m_scriptsDir);
                path.Concatenate(m_aggregateScript);
                KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
                KYSM_Sql::ExecuteFile(txn, path);
                KYLI_List binds;
                binds.Append(&m_vendor);
                binds.Append(&m_facilityNumber);
                txn.ExecuteSql("UPDATE QEL_PHD_PREPROC SET PP_AGGRS_LOADED = 1 WHERE VENDOR = :1 AND "
                               "FACILITY_NUMBER = :2",
                               &binds);
                txn.Commit();
            }
        }
        ShowProgress(301, 0);
        if (HoldsAfterStart(m_statName, "SQL")) ShowProgress(357, 0);
        if (HoldsAfterStart(m_statName, "Wait")) ShowProgress(364, 0);

        RunComputeProcedure(m_procedureName, m_collectionNumber, m_collectionName);

        ShowProgress(358, 0);
        ShowProgress(301, 0);
        {
            // The routine has finished by now; a cancel between here and the commits would leave
            // its work without the record that says it was done.
            NoCancel noCancel;
            KYST_String start;
            KYLI_List keyBinds, defines;
            keyBinds.Append(&m_collectionNumber);
            defines.Append(&start);
            // The start time travels as text, for example "03/09/2001 14:05:00", and TO_DATE in
            // the INSERT reads it back. Both masks must stay identical; naming them keeps the
            // result independent of the session's date format.
            outer.Select("SELECT TO_CHAR(START_TIME, 'MM/DD/YYYY HH24:MI:SS') FROM QEL_COLLECTION WHERE "
                         "COLLECTION_ID = :1",
                         &keyBinds, &defines);
            KYLI_List binds;
            binds.Append(&m_headerId);
            binds.Append(&m_vendor);
            binds.Append(&m_facilityNumber);
            binds.Append(&m_facilityVersion);
            binds.Append(&m_statName);
            binds.Append(&m_collectionNumber);
            binds.Append(&m_collectionName);
            binds.Append(&start);
            KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
            txn.ExecuteSql("INSERT INTO QEL_PREPROC_COLLECTIONS (HEADER_ID, VENDOR, FACILITY_NUMBER, "
                           "FACILITY_VERSION, PP_DESC, COLLECTION_ID, COLLECTION_NAME, PP_FORMAT_DATE) VALUES "
                           "(:1,:2,:3,:4,:5,:6,:7, TO_DATE(:8,'MM/DD/YYYY HH24:MI:SS'))",
                           &binds);
            txn.Commit();
            // The one commit of the computation: the old rows' removal, the
            // routine's rows and the record above stand or fall together.
            outer.Commit();
        }
        m_bComputed = 1;
        // The two tests are independent, so a name holding both words sets both flags. The flags
        // are only raised here, never cleared.
        if (HoldsAfterStart(m_statName, "SQL")) m_pCollection->m_bHasSqlDetail = 1;
        if (HoldsAfterStart(m_statName, "Wait")) m_pCollection->m_bHasWaitDetail = 1;
    } catch (const KYEX_Exception&) {
        // Rollback itself never waits for a cancel; a second failure here
        // only adds its message.
        try {
            outer.Rollback();
        } catch (const KYEX_Exception&) {
        }
        KopShowMessageStack();
    }
}

// Works in three steps: look up which table holds the statistic, check that a record exists for
// this collection, then delete the rows and the record. It returns quietly when the table or the
// record does not exist.
void KopStatCandidate::DeleteStatistics()
{
    KYST_String table;
    {
        KYLI_List binds, defines;
        binds.Append(&m_headerId);
        binds.Append(&m_vendor);
        binds.Append(&m_facilityNumber);
        binds.Append(&m_facilityVersion);
        binds.Append(&m_statName);
        defines.Append(&table);
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        txn.Select("SELECT PP_TABLE FROM QEL_PHD_PREPROC WHERE HEADER_ID = :1 AND VENDOR = :2 AND "
                   "FACILITY_NUMBER = :3 AND FACILITY_VERSION = :4 AND PP_DESC = :5",
                   &binds, &defines);
        txn.Commit();
    }
    // The name was read from the database and goes into the DELETE text below, so it is checked
    // before any use.
    KYDB_CheckName(table);
    if (!TargetTableExists(table)) return;
    KYVA_Int count;
    KYLI_List keys;
    keys.Append(&m_headerId);
    keys.Append(&m_collectionNumber);
    keys.Append(&m_vendor);
    keys.Append(&m_facilityNumber);
    keys.Append(&m_facilityVersion);
    keys.Append(&m_statName);
    {
        KYLI_List defines;
        defines.Append(&count);
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        txn.Select("SELECT COUNT (*) FROM QEL_PREPROC_COLLECTIONS WHERE HEADER_ID = :1 AND COLLECTION_ID = :2 "
                   "AND VENDOR = :3 AND FACILITY_NUMBER = :4 AND FACILITY_VERSION = :5 AND PP_DESC = :6",
                   &keys, &defines);
        txn.Commit();
    }
    // Without a record the statistic's table is left alone, even if it holds rows for this
    // collection.
    if (count.Get() == 0) return;
    KYST_String sql;
    sql.Format("DELETE FROM %1 ", {table});
    sql.Concatenate("WHERE COLLECTION_NUMBER = :1");
    KYLI_List numberBinds;
    numberBinds.Append(&m_collectionNumber);
    // Not interchangeable with keys above: there the collection number is :2, here it is :6,
    // because the two statements number their placeholders differently.
    KYLI_List rowKeys;
    rowKeys.Append(&m_headerId);
    rowKeys.Append(&m_vendor);
    rowKeys.Append(&m_facilityNumber);
    rowKeys.Append(&m_facilityVersion);
    rowKeys.Append(&m_statName);
    rowKeys.Append(&m_collectionNumber);
    // Both deletions share one transaction, so that neither the rows nor the record is committed
    // without the other.
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    txn.Delete(sql, &numberBinds);
    txn.Delete("DELETE FROM QEL_PREPROC_COLLECTIONS WHERE HEADER_ID = :1 AND VENDOR = :2 AND FACILITY_NUMBER = :3 "
               "AND FACILITY_VERSION = :4 AND PP_DESC = :5 AND COLLECTION_ID = :6",
               &rowKeys);
    txn.Commit();
}

// Passes number and name as literals in an anonymous block, with quotes in the name doubled:
// number 7 and name O'Neil give (7, 'O''Neil'). The procedure name is inserted as it stands, so
// the caller must have checked it, as Compute does with KYDB_CheckName.
void KopStatCandidate::RunComputeProcedure(const KYST_String& procedure, const KYVA_Int& number,
                                           const KYST_String& name)
{
    std::string literal;
    for (char c : name.Str()) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    KYST_String block("BEGIN\n" + procedure.Str() + "(" + std::to_string(number.Get()) + ", '" + literal +
                      "');\nEND;");
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    txn.ExecuteSql(block, nullptr);
    txn.Commit();
}

// All candidates run over one target connection, opened with the first one's logon, so a list must
// not mix targets. An empty list answers KY_STATUS_OK without connecting.
int KopComputeCandidates(KYLI_List* candidates, KopProgressWindow* dialog)
{
    KopStatCandidate* first = static_cast<KopStatCandidate*>(candidates->Lookup(1));
    if (!first) return KY_STATUS_OK;
    // Stands outside the try block, so a failed connect is not followed by a disconnect.
    KYDB_Connection::ConnectToTarget(first->m_targetLogon);
    try {
        for (int i = 1; i <= candidates->Count(); ++i) {
            KopStatCandidate* candidate = static_cast<KopStatCandidate*>(candidates->Lookup(i));
            if (candidate->m_bChecked) candidate->Compute(dialog);
        }
    } catch (...) {
        // Disconnects before passing the exception on, whatever its type; candidates after the
        // failing one are not tried.
        KYDB_Connection::DisconnectTarget();
        throw;
    }
    KYDB_Connection::DisconnectTarget();
    return KY_STATUS_OK;
}

// Lists each checked candidate whose m_bComputed is 0, whether it failed, was declined or was
// never reached; unchecked ones are left out.
KYST_String KopDescribeFailedRun(KYLI_List* candidates, const KYST_String& threadMessages)
{
    KYST_String text(threadMessages);
    // The empty test must come first, since back() is undefined on an empty string. A text "X"
    // becomes "X", a blank line and then the heading.
    if (!text.IsEmpty() && text.Str().back() != '\n') text.Concatenate("\n");
    text.Concatenate("\nThese statistics were not computed:\n");
    for (int i = 1; i <= candidates->Count(); ++i) {
        KopStatCandidate* candidate = static_cast<KopStatCandidate*>(candidates->Lookup(i));
        if (candidate->m_bChecked && !candidate->m_bComputed) {
            text.Concatenate("    ");
            text.Concatenate(candidate->m_statName);
            text.Concatenate("\n");
        }
    }
    return text;
}
