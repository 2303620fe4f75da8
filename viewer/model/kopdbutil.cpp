// Table look-ups in the dictionary and the scripts directory.
#include "kopdbutil.h"

#include "kydb.h"

#include <windows.h>

namespace {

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
