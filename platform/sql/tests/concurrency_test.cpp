// Several sessions on one SQLite file at once, as the trace manager, the
// viewer threads and the formatter use it: writers wait for each other
// instead of failing, and readers never wait for a writer.
#include "testdb.h"

#include <atomic>
#include <thread>

namespace {

using qeltest::RunSql;
using qeltest::Value;

TEST(SqliteConcurrency, TwoWritersAtOnceBothSucceed)
{
    std::string why;
    auto db = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    ASSERT_TRUE(db) << why;
    db->Exec("CREATE TABLE items (writer INTEGER, n INTEGER, PRIMARY KEY (writer, n))");

    const int kRows = 150;
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    auto writer = [&](int id) {
        qelsql::Error err;
        auto s = qelsql::Session::Logon(db->Connect(), &err);
        if (!s) { ++failures; return; }
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();   // start together
        for (int n = 0; n < kRows; ++n) {
            auto st = s->Prepare("INSERT INTO items (writer, n) VALUES (:1, :2)", &err);
            bool ok = st && st->BindInt(1, id, &err) && st->BindInt(2, n, &err) && st->Execute(&err);
            // Every few rows a commit, so the two transactions interleave.
            if (ok && n % 5 == 4) ok = s->Commit(&err);
            if (!ok) { ++failures; return; }
        }
        if (!s->Commit(&err)) ++failures;
    };
    std::thread a(writer, 1), b(writer, 2);
    a.join();
    b.join();
    EXPECT_EQ(0, failures.load());
    auto s = db->Logon();
    ASSERT_TRUE(s);
    EXPECT_EQ((std::vector<std::string>{"1|150", "2|150"}),
              RunSql(*s, "SELECT writer, COUNT(*) FROM items GROUP BY writer ORDER BY writer"));
}

TEST(SqliteConcurrency, AReaderDoesNotWaitForAnOpenWriteTransaction)
{
    std::string why;
    auto db = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    ASSERT_TRUE(db) << why;
    db->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY); INSERT INTO items VALUES (1);");
    auto writer = db->Logon();
    auto reader = db->Logon();
    ASSERT_TRUE(writer && reader);
    RunSql(*writer, "INSERT INTO items (id) VALUES (:1)", {Value::Int(2)});
    ASSERT_TRUE(writer->InTransaction());
    EXPECT_EQ(std::vector<std::string>{"1"}, RunSql(*reader, "SELECT COUNT(*) FROM items"));
    qelsql::Error err;
    ASSERT_TRUE(writer->Commit(&err)) << err.detail;
    EXPECT_EQ(std::vector<std::string>{"2"}, RunSql(*reader, "SELECT COUNT(*) FROM items"));
}

}  // namespace
