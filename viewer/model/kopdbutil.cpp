// Table look-ups in the dictionary and the scripts directory.
#include "kopdbutil.h"

#include "kopmessage.h"
#include "koppreprocui.h"
#include "kydb.h"

#include <windows.h>

namespace {

// COUNT(*) returns one row even when nothing matches, so a missing table shows as a count of 0
// rather than as an empty result. Both the status and the count are tested, which makes a select
// that does not end with KY_STATUS_OK answer 0 as well.
int TableExists(KYDB_Connection& connection, const KYST_String& name)
{
    static const KYST_String sql("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME= :1");
    KYDB_ReadOnlyTxn txn(connection);
    KYST_String bind(name);
    KYVA_Int count;
    KYLI_List binds, defines;
    binds.Append(&bind);
    defines.Append(&count);
    int status = txn.Select(sql, &binds, &defines);
    txn.Commit();
    return status == KY_STATUS_OK && count.Get() != 0 ? 1 : 0;
}

}  // namespace

int TargetTableExists(const KYST_String& name)
{
    return TableExists(KYDB_Connection::Target(), name);
}

int RepositoryTableExists(const KYST_String& name)
{
    return TableExists(KYDB_Connection::Repository(), name);
}

void GetKopScriptsDir(KYST_String& dir)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ardune", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char value[260];
    // One byte less than the buffer is offered, so at most 259 bytes come back and index 259 stays
    // free for the terminator written below.
    DWORD size = sizeof(value) - 1;
    if (RegQueryValueExA(key, "DROXHOME", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
        ERROR_SUCCESS) {
        // The value's type is not checked; a text without its terminator
        // still ends inside the buffer.
        value[size < sizeof(value) ? size : sizeof(value) - 1] = '\0';
        dir.Copy(value);
        dir.Concatenate("\\OVLO\\ADMIN\\");
    }
    RegCloseKey(key);
}

void EnsureIndex(const KYST_String& name, const KYST_String& table, int count, const char* const* columns)
{
    static const KYST_String indexes("SELECT INDEX_NAME FROM USER_INDEXES WHERE TABLE_NAME = :1");
    static const KYST_String indexColumns(
        "SELECT COLUMN_NAME FROM USER_IND_COLUMNS WHERE INDEX_NAME = :1 ORDER BY COLUMN_POSITION ASC");
    KYDB_Connection::Target();   // throws without a connection, before any work
    // Identifiers cannot be bind values. The index, table and column names are therefore joined
    // into the CREATE INDEX text as they are, and each one is checked before any statement is run.
    KYDB_CheckName(name);
    KYDB_CheckName(table);
    for (int i = 0; i < count; ++i) KYDB_CheckName(columns[i]);
    {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYST_String tableBind(table), index, column;
        KYLI_List binds, defines, columnBinds, columnDefines;
        binds.Append(&tableBind);
        defines.Append(&index);
        // The define of the outer statement is also the bind of the inner one: each outer fetch
        // puts the next index name where the column query takes it from. The variable must
        // therefore live as long as both lists.
        columnBinds.Append(&index);
        columnDefines.Append(&column);
        KYDB_Stream* stream = txn.OpenStream(indexes, &binds, &defines);
        bool present = false;
        while (!present && stream->Fetch() == KY_STATUS_OK) {
            KYDB_Stream* cols = txn.OpenStream(indexColumns, &columnBinds, &columnDefines);
            int matched = 0;
            // The count is tested before the fetch, so reading stops once all wanted columns have
            // matched and an index with further columns still qualifies. For the wanted pair
            // COLLECTION_NUMBER, DESCRIPTION, an index on these two plus a third gives matched = 2
            // and is accepted; one that starts with DESCRIPTION breaks at matched = 0.
            while (matched < count && cols->Fetch() == KY_STATUS_OK) {
                KYST_String wanted(columns[matched]);
                wanted.Upper();
                if (wanted != column) break;
                ++matched;
            }
            txn.CloseStream(cols);
            present = matched == count;
        }
        txn.CloseStream(stream);
        txn.Commit();
        if (present) return;
    }
    KYST_String sql("CREATE INDEX ");
    sql.Concatenate(name);
    sql.Concatenate(" ON ");
    sql.Concatenate(table);
    sql.Concatenate(" (");
    for (int i = 0; i < count; ++i) {
        if (i) sql.Concatenate(",");
        sql.Concatenate(columns[i]);
    }
    sql.Concatenate(")");
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    txn.ExecuteSql(sql, nullptr);
    txn.Commit();
}

void EnsureServerEventIndexes(const KYST_String& version, int hasWaitData, KopProgressWindow* dialog)
{
    static const char* const sqlColumns[] = {"COLLECTION_NUMBER", "SQL_TEXT_HASH", "LIB_CACHE_ADDR"};
    static const char* const callColumns[] = {"COLLECTION_NUMBER", "SQL_TEXT_HASH_END", "LIB_CACHE_ADDR_END"};
    static const char* const waitColumns[] = {"COLLECTION_NUMBER", "DESCRIPTION"};
    // The version gives two spellings: tag goes into the index name and suffix into the table
    // name. For "7.3" the first entry becomes index SQL_73_01 on table V_375904118_F_5_E_7_7_3.
    const char* tag = nullptr;
    if (version.Str() == "7.3") tag = "73";
    else if (version.Str() == "8.0") tag = "80";
    if (!tag) {
        KYST_String text;
        text.Format("Found invalid Ardune Server collection version number:  %1", {version});
        KopShowMessage(text, kKopMessageOk);
        return;
    }
    const std::string suffix = version.Str() == "7.3" ? "7_3" : "8_0";
    struct Index {
        const char* prefix;
        int event;
        int count;
        const char* const* columns;
    };
    const Index all[] = {{"SQL", 7, 3, sqlColumns},
                         {"PARSE", 8, 3, callColumns},
                         {"FETCH", 10, 3, callColumns},
                         {"EXECUTE", 9, 3, callColumns},
                         {"WAIT", 13, 2, waitColumns}};
    // The wait entry must stay last in the array, because leaving it out is done by stopping the
    // loop after four entries.
    const int n = hasWaitData == 1 ? 5 : 4;
    for (int i = 0; i < n; ++i) {
        KYST_String name(std::string(all[i].prefix) + "_" + tag + "_01");
        KYST_String table("V_375904118_F_5_E_" + std::to_string(all[i].event) + "_" + suffix);
        // The try lies inside the loop so that a database failure on one index does not keep the
        // later ones from being made. Exceptions of other types leave the function.
        try {
            EnsureIndex(name, table, all[i].count, all[i].columns);
        } catch (const KYEX_DatabaseException&) {
            // Usually the name is taken by an index on other columns: the
            // collection still opens, only this index is missing.
            KYST_String text;
            // The text is taken before the purge, which would otherwise leave nothing to log.
            KYMM_Message::DumpMessages(text, 1, 80);
            KYMM_Message::Purge();
            if (dialog) dialog->AddLine(text, 1);
        }
        // The step is outside the try, so a failed index advances the progress too and the dialog
        // gets n steps in total, 4 or 5.
        if (dialog) dialog->StepProgress();
    }
}
