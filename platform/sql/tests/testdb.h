// The back-end fixture that the tests of qelsql, adu and drox share: a fresh
// database of either back end, reachable through a service of this test
// process's own services file, and the known differences of the back ends.
//
// SQLite databases are files in a temporary folder of the process.
// PostgreSQL databases are made in the tests' cluster (scripts/pg.sh), whose
// connection facts come from QEL_PG_HOST, QEL_PG_PORT, QEL_PG_USER,
// QEL_PG_PASSWORD and QEL_PG_DATABASE, or from the cluster's
// connection.env when those are not set.  Without a cluster the PostgreSQL
// cases skip, except when CI=true or QEL_REQUIRE_PG=1: then they fail.
#ifndef QELSQL_TESTDB_H
#define QELSQL_TESTDB_H

#include "qelgtest.h"
#include "qelsql.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qeltest {

// What each back end does differently on purpose, named for why.
struct BackendTraits {
    // SQLite keeps sequences in a table of the file, so a draw inside a
    // transaction is undone by its roll back; the server's sequences never
    // hand out a number twice.
    bool sequenceDrawUndoneByRollback;
    // SQLite declares no type for a select-list expression (COUNT(*), a
    // bind), so describe reports it as the widest text.
    bool expressionTypeUnknown;
    // SQLite compares with the first row of a subquery that returns
    // several; the server refuses the statement.
    bool scalarSubqueryTakesFirstRow;
};
const BackendTraits& Traits(qelsql::Backend backend);

// The parameter name of a back-end case ("sqlite", "postgres").
std::string BackendName(const ::testing::TestParamInfo<qelsql::Backend>& info);
// Both back ends, for INSTANTIATE_TEST_SUITE_P.
::testing::internal::ParamGenerator<qelsql::Backend> AllBackends();

// True when a missing back end must fail the test instead of skipping it.
bool MustHave(qelsql::Backend backend);

// A fresh, empty database that takes logons, dropped when destroyed.
class TestDatabase {
public:
    // Null with why set when the back end is not available here.
    static std::unique_ptr<TestDatabase> Make(qelsql::Backend backend, std::string* why);
    ~TestDatabase();

    qelsql::Backend GetBackend() const { return m_backend; }
    const std::string& Service() const { return m_service; }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }
    const std::string& File() const { return m_file; }   // SQLite only
    // "user/password@service" of the database's owner.
    std::string Connect() const { return m_user + "/" + m_password + "@" + m_service; }
    // The owner's logon; fails the calling test when it is refused.
    std::unique_ptr<qelsql::Session> Logon() const;
    // Runs native SQL as the owner and commits; fails the test on error.
    void Exec(const std::string& sql) const;
    // Takes the database away while sessions may still be open on it, as
    // a lost disk or a server's administrator would: SQLite unlinks its
    // file (open sessions keep reading it), PostgreSQL drops it and ends
    // every session on it.
    void Remove() const;

private:
    TestDatabase() = default;

    qelsql::Backend m_backend = qelsql::Backend::Sqlite;
    std::string m_service, m_user, m_password, m_file, m_dbname;
};

// PostgreSQL only: from now on every INSERT into `table` ends the server
// process of the session that inserts, as a dropped connection or a
// restarted server would; KeepContact ends that again.
void LoseContactOnInsert(const TestDatabase& db, const std::string& table);
void KeepContact(const TestDatabase& db, const std::string& table);

// A services file line for a service of this process (for tests of the
// file's own forms).  Answers the service name.
std::string AddServiceLine(const std::string& rest);

// A bind value for Run.
struct Value {
    enum class Kind { Null, Int, Double, Text, Raw } kind = Kind::Null;
    int64_t i = 0;
    double d = 0;
    std::string s;

    static Value Null() { return Value(); }
    static Value Int(int64_t v) { Value x; x.kind = Kind::Int; x.i = v; return x; }
    static Value Double(double v) { Value x; x.kind = Kind::Double; x.d = v; return x; }
    static Value Text(std::string v) { Value x; x.kind = Kind::Text; x.s = std::move(v); return x; }
    static Value Raw(std::string v) { Value x; x.kind = Kind::Raw; x.s = std::move(v); return x; }
};

// Prepares sql (translated), binds values as :1, :2, ..., executes it and
// answers the rows of a query, each as its columns' texts joined by '|'.
// A failure fails the calling test, unless err is given: then it lands
// there and the rows read so far are answered.
std::vector<std::string> RunSql(qelsql::Session& session, const std::string& sql,
                             const std::vector<Value>& binds = {}, qelsql::Error* err = nullptr);

// The services file line of a database in the tests' cluster.
std::string PostgresServiceLine(const std::string& dbname);

// Base of the suites that run on both back ends: a fresh database per test.
class BackendTest : public ::testing::TestWithParam<qelsql::Backend> {
protected:
    void SetUp() override;
    const BackendTraits& traits() const { return Traits(GetParam()); }

    std::unique_ptr<TestDatabase> db_;
};

}  // namespace qeltest

#endif
