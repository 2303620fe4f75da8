// Connections, transactions and streams on both back ends: nesting, roll
// back of an abandoned transaction, several open streams, defines that keep
// their last value, sequences across transactions, failures with the
// server's code on the message stack, and connections per thread.
#include "kytestdb.h"

#include <atomic>

namespace {

using kytest::KyBackendTest;

// Runs each test once per back end, mostly through the calling thread's target connection and the
// items table. Values go into bind and define lists by address: a statement reads its binds from
// the test's local variables and a fetch writes its columns back into them. Those variables must
// therefore outlive the streams that use them. Two tests also start threads, which have to connect
// for themselves.
class KyDb : public KyBackendTest {};

TEST_P(KyDb, NestedTransactionsCommitOnlyAtTheOutermostLevel)
{
    const KYST_String insert("INSERT INTO items (id, name) VALUES (1, 'a')");
    const struct {
        const char* id;
        std::function<void(KYDB_Connection&)> run;
        // The number of items that must be left once run has returned.
        int rows;
    } cases[] = {
        {"inner-commit-then-outer-rollback",
         [&](KYDB_Connection& c) {
             KYDB_ReadWriteTxn outer(c);
             {
                 KYDB_ReadWriteTxn inner(c);
                 inner.ExecuteSql(insert, nullptr);
                 inner.Commit();
             }
             // The inner commit has already succeeded here, yet its row must vanish with the outer
             // transaction.
             outer.Rollback();
         },
         0},
        {"inner-commit-then-outer-commit",
         [&](KYDB_Connection& c) {
             KYDB_ReadWriteTxn outer(c);
             // Declared after outer, so it is destroyed first; by then both have committed and
             // neither destructor has work to undo.
             KYDB_ReadWriteTxn inner(c);
             inner.ExecuteSql(insert, nullptr);
             inner.Commit();
             outer.Commit();
         },
         1},
        {"destroyed-while-active",
         [&](KYDB_Connection& c) {
             KYDB_ReadWriteTxn txn(c);
             // No commit follows, so the destructor at the end of the lambda has to undo the
             // insert.
             txn.ExecuteSql(insert, nullptr);
         },
         0},
        {"inner-destroyed-while-active-undoes-the-outer-work-too",
         [&](KYDB_Connection& c) {
             KYDB_ReadWriteTxn outer(c);
             // This row is written before the inner transaction starts, so losing it shows that
             // the abandoned inner one rolls back everything and not just its own part.
             outer.ExecuteSql(insert, nullptr);
             { KYDB_ReadWriteTxn inner(c); }
             // The commit must not throw, but it has nothing left to keep: 0 rows are expected.
             outer.Commit();
         },
         0},
        {"started-by-the-connection",
         [&](KYDB_Connection& c) {
             // The caller owns the transaction it gets from the connection, so the unique_ptr
             // deletes it.
             std::unique_ptr<KYDB_ReadWriteTxn> txn(c.StartReadWriteTxn());
             txn->ExecuteSql(insert, nullptr);
             txn->Commit();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        c.run(KYDB_Connection::Target());
        EXPECT_EQ(c.rows, CountItems());
        // Cases share one table and insert the same id, so each one's rows are deleted and
        // committed before the next starts.
        KYDB_ReadWriteTxn clean(KYDB_Connection::Target());
        clean.Delete("DELETE FROM items", nullptr);
        clean.Commit();
    }
}

TEST_P(KyDb, TwoStreamsStayOpenOnOneConnectionThenCommit)
{
    InsertItem(1, "one", 10);
    InsertItem(2, "two", 20);
    InsertItem(3, "three", 30);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    // One variable serves both statements: the outer fetch writes id, and the inner query binds
    // that same id as :1. The first pass fetches 1 and so looks up "one|10".
    KYVA_Int id;
    KYLI_List idDefines;
    idDefines.Append(&id);
    KYDB_Stream* outer = txn.OpenStream("SELECT id FROM items ORDER BY id", nullptr, &idDefines);
    std::vector<std::string> seen;
    while (outer->Fetch() == KY_STATUS_OK) {
        // A second statement while the first one's stream is open.
        KYLI_List binds;
        binds.Append(&id);
        KYST_String name;
        KYVA_Int qty;
        KYLI_List defines;
        defines.Append(&name);
        defines.Append(&qty);
        KYDB_Stream* inner = txn.OpenStream("SELECT name, qty FROM items WHERE id = :1", &binds, &defines);
        ASSERT_EQ(KY_STATUS_OK, inner->Fetch());
        // The second fetch shows that the id matched exactly one row and takes the inner stream to
        // its end before it is closed.
        EXPECT_EQ(KY_STATUS_NO_MORE, inner->Fetch());
        txn.CloseStream(inner);
        seen.push_back(name.Str() + "|" + qty.Display().Str());
    }
    txn.CloseStream(outer);
    txn.Commit();
    // An outer stream disturbed by the inner statements would lose, repeat or reorder rows here.
    EXPECT_EQ((std::vector<std::string>{"one|10", "two|20", "three|30"}), seen);
}

TEST_P(KyDb, DefinesKeepTheirLastValueOrTheirInitialOne)
{
    InsertItem(1, "one", 10);
    InsertItem(2, "two", 20);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    // Starting values that no row holds, so an unwanted write by the empty select below would
    // show.
    KYVA_Int qty(-1);
    KYST_String name("none");
    KYLI_List defines;
    defines.Append(&qty);
    defines.Append(&name);
    // No item has id 99, so the select finds nothing and both defines must keep -1 and "none".
    KYVA_Int missing(99);
    KYLI_List binds;
    binds.Append(&missing);
    EXPECT_EQ(KY_STATUS_NO_MORE, txn.Select("SELECT qty, name FROM items WHERE id = :1", &binds, &defines));
    EXPECT_EQ(-1, qty.Get());
    EXPECT_STREQ("none", name.Text());

    KYDB_Stream* s = txn.OpenStream("SELECT qty, name FROM items ORDER BY id", nullptr, &defines);
    while (s->Fetch() == KY_STATUS_OK) {}
    // Fetching again past the end must give the same answer and leave the second row's values, 20
    // and "two", in the defines.
    EXPECT_EQ(KY_STATUS_NO_MORE, s->Fetch());
    EXPECT_EQ(20, qty.Get());
    EXPECT_STREQ("two", name.Text());
    txn.Commit();
}

// A list element that is no value.
class NotAValue : public KYEL_Element {
public:
    KYEL_Element* Clone() const override { return new NotAValue(*this); }
};

TEST_P(KyDb, ABindOrDefineThatIsNoValueIsRefusedBeforeAnyRow)
{
    InsertItem(1, "one", 10);
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int qty(-1);
    NotAValue other;
    KYLI_List defines;
    defines.Append(&qty);
    // The bad element comes second, after a valid one; the message counts positions from 1, hence
    // "define 2".
    defines.Append(&other);
    try {
        txn.OpenStream("SELECT qty, name FROM items", nullptr, &defines);
        FAIL() << "no exception";
    } catch (const KYEX_Exception& e) {
        EXPECT_STREQ("define 2 is not a value", e.m_text.Text());
    }
    // The row's qty is 10, so -1 shows that nothing was fetched into the valid define before the
    // refusal.
    EXPECT_EQ(-1, qty.Get());
    KYLI_List binds;
    binds.Append(&other);
    try {
        txn.Select("SELECT qty FROM items WHERE id = :1", &binds, nullptr);
        FAIL() << "no exception";
    } catch (const KYEX_Exception& e) {
        EXPECT_STREQ("bind 1 is not a value", e.m_text.Text());
    }
    // Neither refusal may spoil the transaction: it must still commit.
    txn.Commit();
}

TEST_P(KyDb, ACommittedSequenceDrawIsTheNextTransactionsCurrval)
{
    auto s = db_->Logon();
    qelsql::Error err;
    // The sequence is created on a separate session, so it has to be committed before the target
    // connection can use it.
    ASSERT_TRUE(s->CreateSequence("qel_view_id", &err) && s->Commit(&err)) << err.detail;
    {
        KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
        KYST_String name("first view");
        KYLI_List binds;
        binds.Append(&name);
        // Each insert draws once, giving ids 1 and 2 in this transaction.
        txn.ExecuteSql("INSERT INTO items (id, name) VALUES (QEL_VIEW_ID.NEXTVAL, :1)", &binds);
        txn.ExecuteSql("INSERT INTO items (id, name) VALUES (QEL_VIEW_ID.NEXTVAL, :1)", &binds);
        txn.Commit();
    }
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYVA_Int id;
    KYLI_List defines;
    defines.Append(&id);
    EXPECT_EQ(KY_STATUS_OK, txn.Select("SELECT QEL_VIEW_ID.CURRVAL FROM DUAL", nullptr, &defines));
    // The new transaction has drawn nothing itself; 2 is the last draw of the committed one on the
    // same connection.
    EXPECT_EQ(2, id.Get());
    txn.Commit();
}

TEST_P(KyDb, FailuresThrowWithTheServersCodeOnTheMessageStack)
{
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    try {
        txn.Select("SELECT qty FROM no_such_table", nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const KYEX_DatabaseException& e) {
        EXPECT_EQ(KY_STATUS_FAILED, e.m_status);
        // The same code is expected from each back end, whatever its server reports natively.
        EXPECT_EQ(qelsql::kTableMissing, e.m_serverCode);
    }
    KYST_String text;
    KYMM_Message::DumpMessages(text, 1, 80);
    // Offset 0 means that the refused statement heads the dump; the server's own message follows
    // as entry 2.
    EXPECT_EQ(0, text.Find("1: statement refused: \"SELECT qty FROM no_such_table\"\n")) << text.Text();
    EXPECT_NE(-1, text.Find("2: SQL-00942: ")) << text.Text();
    // Walks from newline to newline; next - at is a line's length without its newline, which must
    // stay within the width of 80 passed to DumpMessages.
    for (int at = 0, next; (next = text.Find("\n", at)) >= 0; at = next + 1) EXPECT_LE(next - at, 80);
    // Emptying the stack here also means that the later dump shows only what the refused logon
    // adds.
    KYMM_Message::Purge();
    KYMM_Message::DumpMessages(text, 1, 80);
    EXPECT_STREQ("", text.Text());

    // A refused logon names no password.
    const std::string badLogon = db_->User() + "/Wrong-Pass-77@" + db_->Service();
    // User and service are the real ones, so the password alone makes the logon fail.
    EXPECT_THROW(KYDB_Connection::ConnectToRepository(KYST_String(badLogon)), KYEX_DatabaseException);
    EXPECT_FALSE(KYDB_Connection::IsRepositoryConnected());
    KYMM_Message::DumpMessages(text, 1, 80);
    EXPECT_EQ(-1, text.Find("Wrong-Pass-77")) << text.Text();
    // Disconnecting what never connected does nothing.
    KYDB_Connection::DisconnectRepository();
    EXPECT_THROW(KYDB_Connection::Repository(), KYEX_Exception);

    // A name from data that is no identifier is refused before any statement.
    EXPECT_THROW(KYDB_CheckName("items; DROP TABLE items"), KYEX_Exception);
    // The counterpart to the refusal above: a plain identifier must pass.
    EXPECT_NO_THROW(KYDB_CheckName("WAIT_EVENTS"));
}

TEST_P(KyDb, EachThreadHasConnectionsOfItsOwn)
{
    // The first thread's uncommitted row is invisible to the second, which
    // reads on a connection of its own while the first one's stays open.
    HANDLE inserted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE counted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // -1 is no possible count, so a thread that never got as far as counting fails the checks at
    // the end.
    std::atomic<int> seenBefore{-1}, seenAfter{-1};
    const std::string logon = db_->Connect();
    // The two events fix the order: the writer inserts and signals, a second thread counts, and
    // only then may the writer commit.
    std::function<void()> writer = [&] {
        EXPECT_FALSE(KYDB_Connection::IsTargetConnected()) << "a new thread starts without connections";
        KYDB_Connection::ConnectToTarget(KYST_String(logon));
        KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
        txn.ExecuteSql("INSERT INTO items (id, name) VALUES (5, 'five')", nullptr);
        SetEvent(inserted);
        // Keeps the transaction open, with its row uncommitted, while the other thread counts.
        WaitForSingleObject(counted, INFINITE);
        txn.Commit();
        KYDB_Connection::DisconnectTarget();
    };
    // The thread gets the address of writer, which must stay alive until the wait for w below has
    // returned.
    HANDLE w = kytest::StartThread(&writer);
    ASSERT_TRUE(w);
    WaitForSingleObject(inserted, INFINITE);
    kytest::RunOnThread([&] {
        KYDB_Connection::ConnectToTarget(KYST_String(logon));
        seenBefore = CountItems();
        KYDB_Connection::DisconnectTarget();
    });
    SetEvent(counted);
    // The writer must have finished, and so have committed, before the last count; otherwise
    // seenAfter could still be 0.
    WaitForSingleObject(w, INFINITE);
    CloseHandle(w);
    CloseHandle(inserted);
    CloseHandle(counted);
    seenAfter = CountItems();
    EXPECT_EQ(0, seenBefore.load());
    EXPECT_EQ(1, seenAfter.load());
}

TEST_P(KyDb, AConnectionLeftOpenIsClosedWhenItsThreadEnds)
{
    InsertItem(1, "one", 10);
    const std::string logon = db_->Connect();
    // The thread leaves a changed row in an open transaction and ends.
    kytest::RunOnThread([&] {
        KYDB_Connection::ConnectToTarget(KYST_String(logon));
        qelsql::Error err;
        // The update goes straight to the session, so no transaction object is there to roll it
        // back. Only the closing of the connection at the thread's end can undo it.
        ASSERT_TRUE(KYDB_Connection::Target().Session().ExecuteNative("UPDATE items SET qty = 11 WHERE id = 1", &err))
            << err.detail;
    });
    // Were it still open, this update would wait for its lock in vain.
    if (GetParam() == qelsql::Backend::Postgres) {
        qelsql::Error err;
        // With this limit, a lock held by a leftover connection makes the update below fail after
        // ten seconds rather than block the test.
        ASSERT_TRUE(KYDB_Connection::Target().Session().ExecuteNative("SET lock_timeout = '10s'", &err));
        // PostgreSQL undoes a SET when its transaction rolls back; the commit makes it last for
        // the session.
        KYDB_Connection::Target().Session().Commit(&err);
    }
    KYDB_ReadWriteTxn txn(KYDB_Connection::Target());
    int count = 0;
    // The condition on qty tells the outcomes apart: after a rollback qty is 10 again and count is
    // 1, while a committed 11 would match no row and give 0.
    txn.ExecuteSql("UPDATE items SET qty = 12 WHERE id = 1 AND qty = 10", nullptr, &count);
    txn.Commit();
    EXPECT_EQ(1, count) << "the thread's change was rolled back";
}

INSTANTIATE_TEST_SUITE_P(Backends, KyDb, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
