// kyfc's database test fixture (kytestdb.h).
#include "kytestdb.h"

namespace kytest {

// Prepares a database for each test and offers helpers that count or insert items through kyfc and
// run code on other threads. SetUp creates the table directly and then connects kyfc to the same
// database, which CountItems and InsertItem rely on. StartThread passes only a pointer to the
// body, so the body must live until the thread ends; RunOnThread ensures that by waiting.
void KyBackendTest::SetUp()
{
    BackendTest::SetUp();
    // Without a database there is no table and no connection.
    if (!db_) return;
    db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30), qty INTEGER)");
    KYMM_Message::Purge();
    KYDB_Connection::ConnectToTarget(KYST_String(db_->Connect()));
}

void KyBackendTest::TearDown()
{
    KYDB_Connection::DisconnectTarget();
    KYDB_Connection::DisconnectRepository();
}

int KyBackendTest::CountItems()
{
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int count;
    KYLI_List defines;
    defines.Append(&count);
    EXPECT_EQ(KY_STATUS_OK, txn.Select("SELECT COUNT(*) FROM items", nullptr, &defines));
    txn.Commit();
    return count.Get();
}

void KyBackendTest::InsertItem(int id, const char* name, int qty)
{
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    KYVA_Int i(id), q(qty);
    KYST_String n(name);
    KYLI_List binds;
    binds.Append(&i);
    binds.Append(&n);
    binds.Append(&q);
    txn.ExecuteSql("INSERT INTO items (id, name, qty) VALUES (:1, :2, :3)", &binds);
    txn.Commit();
}

namespace {

DWORD WINAPI Trampoline(LPVOID p)
{
    (*static_cast<const std::function<void()>*>(p))();
    return 0;
}

}  // namespace

HANDLE StartThread(const std::function<void()>* body)
{
    return CreateThread(nullptr, 0, Trampoline, const_cast<std::function<void()>*>(body), 0, nullptr);
}

void RunOnThread(const std::function<void()>& body)
{
    HANDLE h = StartThread(&body);
    ASSERT_TRUE(h);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
}

bool WaitForEnd(int handle)
{
    // Polls about once a millisecond. Any status but running counts as ended, including the failed
    // status of an unknown handle.
    for (int i = 0; i < 60000; ++i) {
        if (KYUT_Workbench::ThreadStatus(handle) != KY_STATUS_RUNNING) return true;
        Sleep(1);
    }
    return false;
}

}  // namespace kytest
