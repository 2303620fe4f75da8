// Sessions on both back ends: logons checked as a server checks them,
// failures with the server's codes, and transactions that leave nothing
// half-written.
#include "testdb.h"

namespace {

using qeltest::RunSql;
using qeltest::Value;
using qelsql::Error;
using qelsql::Session;

// Adds nothing to the fixture; it gives TEST_P a suite name of its own, which the instantiation at
// the end runs once for each back end.
class SessionTest : public qeltest::BackendTest {};

TEST_P(SessionTest, LogonChecksUserPasswordAndService)
{
    // The cases are put together at run time because the user, password and service belong to the
    // database just made. A wrong password and an unknown user share one code, so the code does
    // not tell which of the two was wrong.
    const struct {
        const char* id;
        std::string connect;
        int code;
    } cases[] = {
        {"owner", db_->Connect(), qelsql::kOk},
        {"wrong-password", db_->User() + "/not-" + db_->Password() + "@" + db_->Service(), qelsql::kLogonDenied},
        {"empty-password", db_->User() + "@" + db_->Service(), qelsql::kLogonDenied},
        {"unknown-user", "nobody/" + db_->Password() + "@" + db_->Service(), qelsql::kLogonDenied},
        {"unknown-service", db_->User() + "/" + db_->Password() + "@no_such_service", qelsql::kServiceUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Error err;
        std::unique_ptr<Session> s = Session::Logon(c.connect, &err);
        // A session comes back exactly when the code is kOk; a refused logon must not leave a
        // usable object behind.
        EXPECT_EQ(c.code == qelsql::kOk, s != nullptr);
        EXPECT_EQ(c.code, err.code) << err.detail;
        if (s) {
            EXPECT_EQ(db_->User(), s->GetUser());
        }
    }
}

TEST_P(SessionTest, LogonToAMissingDatabaseOrServerNamesTheCause)
{
    // Holds service names with the code each must give. AddServiceLine writes the line and answers
    // the name, so the logon below takes the same path as any other service.
    std::vector<std::pair<std::string, int>> cases;
    if (GetParam() == qelsql::Backend::Sqlite) {
        cases.push_back({qeltest::AddServiceLine("sqlite /nonexistent/folder/repo.db"), qelsql::kNotAvailable});
    } else {
        // Here the server answers but has no such database; the next case finds no server on the
        // port, and the two must keep different codes.
        cases.push_back({qeltest::AddServiceLine(qeltest::PostgresServiceLine("no_such_database")),
                         qelsql::kNotAvailable});
        cases.push_back({qeltest::AddServiceLine("postgres host=127.0.0.1 port=1 dbname=x"), qelsql::kNoListener});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Error err;
        EXPECT_FALSE(Session::Logon(db_->User() + "/" + db_->Password() + "@" + c.first, &err));
        EXPECT_EQ(c.second, err.code) << err.detail;
    }
}

TEST_P(SessionTest, StatementsTheServerRefusesFailWithItsCode)
{
    db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30))");
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    // All of these must already fail in Prepare: the loop never binds or executes, and the :1 in
    // two of the texts plays no part in the refusal.
    const struct {
        const char* id;
        const char* sql;
        int code;
        const char* named;   // the detail names it
    } cases[] = {
        {"missing-table", "SELECT id FROM qel_cli_nosuch WHERE id = :1", qelsql::kTableMissing, "qel_cli_nosuch"},
        {"missing-column", "SELECT nosuch_column FROM items", qelsql::kInvalidIdentifier, "nosuch_column"},
        {"syntax", "SELEKT id FROM items", qelsql::kInvalidSql, ""},
        {"insert-into-missing-table", "INSERT INTO qel_cli_nosuch (a) VALUES (:1)", qelsql::kTableMissing,
         "qel_cli_nosuch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Error err;
        EXPECT_FALSE(s->Prepare(c.sql, &err));
        EXPECT_EQ(c.code, err.code) << err.detail;
        EXPECT_NE(std::string::npos, err.detail.find(c.named)) << err.detail;
    }
    // A refused statement leaves the session usable.
    EXPECT_EQ(std::vector<std::string>{"0"}, RunSql(*s, "SELECT COUNT(*) FROM items"));
}

TEST_P(SessionTest, RollbackLeavesNothingHalfWritten)
{
    db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30))");
    // Two sessions on one database are needed, since only a second one can show what the writer
    // has not yet committed.
    auto writer = db_->Logon();
    auto reader = db_->Logon();
    ASSERT_TRUE(writer && reader);
    const std::string insert = "INSERT INTO items (id, name) VALUES (:1, :2)";
    RunSql(*writer, insert, {Value::Int(1), Value::Text("one")});
    RunSql(*writer, insert, {Value::Int(2), Value::Text("two")});
    EXPECT_TRUE(writer->InTransaction());
    // Uncommitted rows are the writer's alone, and do not hold the reader up.
    EXPECT_EQ(std::vector<std::string>{"2"}, RunSql(*writer, "SELECT COUNT(*) FROM items"));
    // The reader must answer at once with the committed state, 0 rows, while the writer counts its
    // own 2.
    EXPECT_EQ(std::vector<std::string>{"0"}, RunSql(*reader, "SELECT COUNT(*) FROM items"));
    Error err;
    ASSERT_TRUE(writer->Rollback(&err)) << err.detail;
    EXPECT_FALSE(writer->InTransaction());
    EXPECT_EQ(std::vector<std::string>{"0"}, RunSql(*reader, "SELECT COUNT(*) FROM items"));

    // A session that ends in a transaction rolls it back.
    RunSql(*writer, insert, {Value::Int(3), Value::Text("three")});
    // Destroying the session is the whole step: row 3 was neither committed nor rolled back, and
    // the reader must still count 0.
    writer.reset();
    EXPECT_EQ(std::vector<std::string>{"0"}, RunSql(*reader, "SELECT COUNT(*) FROM items"));
}

TEST_P(SessionTest, AFailedStatementUndoesOnlyItselfAndTheTransactionGoesOn)
{
    db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL)");
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    const std::string insert = "INSERT INTO items (id, name) VALUES (:1, :2)";
    RunSql(*s, insert, {Value::Int(1), Value::Text("first")});
    Error err;
    // Passing err makes RunSql report the refusal there instead of failing the test. It clears err
    // first, so each code checked below comes from its own statement.
    RunSql(*s, insert, {Value::Int(1), Value::Text("duplicate")}, &err);
    EXPECT_EQ(qelsql::kUniqueViolated, err.code) << err.detail;
    EXPECT_NE(std::string::npos, err.detail.find("items")) << "the server's own words: " << err.detail;
    RunSql(*s, insert, {Value::Int(2), Value::Null()}, &err);
    EXPECT_EQ(qelsql::kCannotInsertNull, err.code) << err.detail;
    // PostgreSQL by itself refuses everything after an error until the transaction ends, so the
    // insert of row 3 below also shows that the session shields the transaction from that.
    RunSql(*s, "SELECT id FROM qel_cli_nosuch", {}, &err);
    EXPECT_EQ(qelsql::kTableMissing, err.code) << err.detail;
    RunSql(*s, insert, {Value::Int(3), Value::Text("third")});
    ASSERT_TRUE(s->Commit(&err)) << err.detail;

    // A new session sees only what was committed: row 1 from before the three failures and row 3
    // from after them, with no trace of the refused ids.
    auto other = db_->Logon();
    ASSERT_TRUE(other);
    EXPECT_EQ((std::vector<std::string>{"1|first", "3|third"}), RunSql(*other, "SELECT id, name FROM items ORDER BY id"));
    // Commit and roll back without a transaction have nothing to do.
    EXPECT_TRUE(other->Commit(&err));
    EXPECT_TRUE(other->Rollback(&err));
}

TEST_P(SessionTest, QueriesBeginNoTransaction)
{
    db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY)");
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    RunSql(*s, "SELECT COUNT(*) FROM items");
    EXPECT_FALSE(s->InTransaction());
    // The table is empty and nothing is deleted, yet a transaction begins: the kind of statement
    // decides, not the number of rows it changes.
    RunSql(*s, "DELETE FROM items WHERE id = :1", {Value::Int(5)});
    EXPECT_TRUE(s->InTransaction());
}

// A session keeps what it prepared of a text for its next use; two
// statements of one text at once are still two statements, each with its
// own binds and rows, and the text serves again after both ended.
TEST_P(SessionTest, ATextRunsAgainAndTwiceAtOnceWithItsOwnBindsAndRows)
{
    db_->Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(30))");
    db_->Exec("INSERT INTO items (id, name) VALUES (1, 'one')");
    db_->Exec("INSERT INTO items (id, name) VALUES (2, 'two')");
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    const std::string select = "SELECT id, name FROM items WHERE id >= :1 ORDER BY id";
    Error err;
    // The second round prepares the same text after all statements of the first have ended, so it
    // meets whatever the session kept from them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::unique_ptr<qelsql::Statement> outer = s->Prepare(select, &err);
        std::unique_ptr<qelsql::Statement> inner = s->Prepare(select, &err);
        ASSERT_TRUE(outer && inner) << err.detail;
        // The columns are known from Prepare alone, before anything is bound or executed. Columns
        // count from 0 while binds count from 1, so Column(1) is name.
        ASSERT_EQ(2, outer->ColumnCount());
        EXPECT_EQ("name", outer->Column(1).name);
        EXPECT_EQ(qelsql::Kind::Text, inner->Column(1).kind);
        ASSERT_TRUE(outer->BindInt(1, 1, &err) && outer->Execute(&err)) << err.detail;
        ASSERT_EQ(1, outer->Fetch(&err));
        // The inner statement starts while the outer stands on its first row. With :1 as 2 it sees
        // only row two; the outer, with :1 as 1, sees both, so shared binds or a shared cursor
        // would change one of the results.
        ASSERT_TRUE(inner->BindInt(1, 2, &err) && inner->Execute(&err)) << err.detail;
        ASSERT_EQ(1, inner->Fetch(&err));
        EXPECT_EQ("two", inner->GetText(1));
        std::string scratch;
        EXPECT_EQ("one", outer->GetTextView(1, &scratch)) << "each statement reads its own row";
        EXPECT_EQ("1", outer->GetTextView(0, &scratch)) << "a number read as text";
        // Fetch answers 1 for a row and 0 at the end. The inner one being finished must not end
        // the outer, which still has its second row to give.
        EXPECT_EQ(0, inner->Fetch(&err));
        ASSERT_EQ(1, outer->Fetch(&err));
        EXPECT_EQ("two", outer->GetText(1));
        // Ends one of the two while the other is still open, so that the next Prepare can take up
        // what this one gives back.
        inner.reset();
        // A statement that ends keeps nothing bound for the next of its text.
        std::unique_ptr<qelsql::Statement> next = s->Prepare(select, &err);
        ASSERT_TRUE(next) << err.detail;
        EXPECT_FALSE(next->Execute(&err));
        EXPECT_EQ(qelsql::kNotAllBound, err.code) << err.detail;
    }
}

// BackendName supplies the suffix of each test's name, so a failure says which back end it came
// from.
INSTANTIATE_TEST_SUITE_P(Backends, SessionTest, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
