// The shared back-end fixture (testdb.h).
#include "testdb.h"

#include "qelsqladmin.h"

#include <dirent.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace qeltest {

namespace {

using qelsql::Backend;

// The process's own folder, holding its services file and SQLite files;
// removed at exit.
struct Workspace {
    std::string dir;      // empty when no folder could be made
    std::string services;
    // Number of the last service name given out. Make also reads it, adding 1, to name the
    // database that goes with the next service.
    int counter = 0;

    Workspace()
    {
        char tmpl[] = "/tmp/qelsql-test-XXXXXX";
        if (const char* made = mkdtemp(tmpl)) dir = made;
        // Without a folder the path leads nowhere: the write below fails silently, lookups find no
        // service, and Make reports the missing folder.
        services = (dir.empty() ? std::string("/nonexistent") : dir) + "/services";
        std::ofstream(services) << "# services of one test process\n";
        // Set for the whole process, so every later logon by service name reads this file.
        setenv("QEL_SQL_SERVICES", services.c_str(), 1);
    }
    ~Workspace() { Remove(); }
    // Removes the folder's files and the folder, nothing else: the folder
    // holds only plain files this process made.  (POSIX calls on purpose:
    // libstdc++'s filesystem headers take the Windows form of paths when
    // _WIN32 is defined, as it is in Winelib code, and its compiled library
    // then sees a different path.)
    void Remove()
    {
        // An empty dir means there is nothing to do. Since dir is cleared at the end, the
        // destructor may run after the clean-up at the end of the tests without harm.
        if (dir.empty()) return;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == ".." || name.find('/') != std::string::npos) continue;
                unlink((dir + "/" + name).c_str());
            }
            closedir(d);
        }
        rmdir(dir.c_str());
        dir.clear();
    }
    std::string Add(const std::string& rest)
    {
        // Counts up before use, so the names run t1, t2, t3 and none comes twice in a process.
        std::string name = "t" + std::to_string(++counter);
        // Appending keeps the earlier services valid, and the stream closes with the statement, so
        // the line can be read before the caller has the name.
        std::ofstream(services, std::ios::app) << name << "  " << rest << "\n";
        return name;
    }
};

Workspace& Space()
{
    // Made at the first call, which sets the variable and creates the file before anyone can use a
    // service.
    static Workspace w;
    return w;
}

// A Winelib program ends through the Wine loader, which runs no static
// destructors, so the folder goes when the tests are done.
class WorkspaceCleanup : public ::testing::Environment {
public:
    void TearDown() override { Space().Remove(); }
};
::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new WorkspaceCleanup);

// The cluster's connection facts: the variables, else its connection.env.
std::map<std::string, std::string> PgFacts()
{
    std::map<std::string, std::string> f;
    const char* names[] = {"QEL_PG_HOST", "QEL_PG_PORT", "QEL_PG_USER", "QEL_PG_PASSWORD", "QEL_PG_DATABASE"};
    for (const char* n : names)
        if (const char* v = std::getenv(n)) f[n] = v;
    // The file is read only when no host is set, and even then it fills in just the facts the
    // variables left out. With neither port nor root set it is /tmp/qel-pg-55432/connection.env.
    if (f.count("QEL_PG_HOST") == 0) {
        const char* port = std::getenv("QEL_PG_PORT");
        const char* root = std::getenv("QEL_PG_ROOT");
        std::string file = (root ? std::string(root) : "/tmp/qel-pg-" + std::string(port ? port : "55432")) +
                           "/connection.env";
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            size_t eq = line.find('=');
            // Splits at the first equals sign, so a value may hold more of them: KEY=a=b gives
            // a=b. Of two lines with one key the first counts.
            if (eq != std::string::npos && f.count(line.substr(0, eq)) == 0) f[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    if (f.count("QEL_PG_DATABASE") == 0) f["QEL_PG_DATABASE"] = "postgres";
    return f;
}

// Runs one command on the cluster's administration database.
bool PgAdmin(const std::string& sql, std::string* why)
{
    auto f = PgFacts();
    if (f.count("QEL_PG_HOST") == 0) {
        *why = "no PostgreSQL test cluster (start one with scripts/pg.sh start)";
        return false;
    }
    const char* keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout", nullptr};
    // These pointers lead into the strings of f, which must live until the connection is made. A
    // map does not move its entries when operator[] adds a missing one, so the earlier pointers
    // stay good.
    const char* values[] = {f["QEL_PG_HOST"].c_str(), f["QEL_PG_PORT"].c_str(), f["QEL_PG_USER"].c_str(),
                            f["QEL_PG_PASSWORD"].c_str(), f["QEL_PG_DATABASE"].c_str(), "5", nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (!ok) {
        *why = std::string("PostgreSQL test cluster not reachable: ") + PQerrorMessage(c);
    } else {
        // Sent alone and outside a transaction block, as PostgreSQL demands for creating and
        // dropping databases.
        PGresult* r = PQexec(c, sql.c_str());
        // Only a command without a result set counts as success; a SELECT would be reported as an
        // error.
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) *why = std::string("PostgreSQL: ") + PQresultErrorMessage(r);
        PQclear(r);
    }
    // A connection that failed still has to be freed, and its message is copied into why before
    // that.
    PQfinish(c);
    return ok;
}

}  // namespace

const BackendTraits& Traits(Backend backend)
{
    // The values follow the order of the fields in BackendTraits, so a field added or moved there
    // needs the same change in both lines.
    static const BackendTraits sqlite = {true, true, true};
    static const BackendTraits postgres = {false, false, false};
    return backend == Backend::Sqlite ? sqlite : postgres;
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite ? "sqlite" : "postgres";
}

::testing::internal::ParamGenerator<Backend> AllBackends()
{
    return ::testing::Values(Backend::Sqlite, Backend::Postgres);
}

bool MustHave(Backend backend)
{
    // SQLite needs no server, so its absence is always a failure. For PostgreSQL the variables
    // must read exactly true and 1; CI=1 does not count.
    if (backend == Backend::Sqlite) return true;
    const char* ci = std::getenv("CI");
    const char* req = std::getenv("QEL_REQUIRE_PG");
    return (ci && std::string(ci) == "true") || (req && std::string(req) == "1");
}

std::string AddServiceLine(const std::string& rest) { return Space().Add(rest); }

std::string PostgresServiceLine(const std::string& dbname)
{
    auto f = PgFacts();
    // Leaves out user and password: a services line that carries a password is refused, and the
    // logon string brings both.
    return "postgres host=" + f["QEL_PG_HOST"] + " port=" + f["QEL_PG_PORT"] + " dbname=" + dbname;
}

std::unique_ptr<TestDatabase> TestDatabase::Make(Backend backend, std::string* why)
{
    // Holds the counter still between naming the database and adding its service, so both get the
    // same number: with the counter at 0, db1.sqlite is reached through t1.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    Workspace& w = Space();
    std::unique_ptr<TestDatabase> db(new TestDatabase());
    db->m_backend = backend;
    if (w.dir.empty()) {
        *why = "no temporary folder for the test's databases";
        return nullptr;
    }
    if (backend == Backend::Sqlite) {
        db->m_file = w.dir + "/db" + std::to_string(w.counter + 1) + ".sqlite";
        db->m_user = "qeltest";
        db->m_password = "owner-password";
        qelsql::Error err;
        // On failure db is destroyed on return, and as m_file is already set, its destructor also
        // removes a half-made file.
        if (!qelsql::admin::CreateSqliteDatabase(db->m_file, &err) ||
            !qelsql::admin::SetSqliteUser(db->m_file, db->m_user, db->m_password, &err)) {
            *why = "cannot make " + db->m_file + ": " + err.detail;
            return nullptr;
        }
        db->m_service = w.Add("sqlite " + db->m_file);
        return db;
    }
    auto f = PgFacts();
    // The process id keeps test processes that share one cluster apart: process 4242 with the
    // counter at 2 makes qeltest_4242_3.
    db->m_dbname = "qeltest_" + std::to_string(getpid()) + "_" + std::to_string(w.counter + 1);
    if (!PgAdmin("CREATE DATABASE " + db->m_dbname, why)) {
        // Cleared so that the destructor does not try to drop a database that was never made.
        db->m_dbname.clear();
        return nullptr;
    }
    db->m_user = f["QEL_PG_USER"];
    db->m_password = f["QEL_PG_PASSWORD"];
    db->m_service = w.Add(PostgresServiceLine(db->m_dbname));
    return db;
}

TestDatabase::~TestDatabase() { Remove(); }

// May run twice, once from a test and again from the destructor: IF EXISTS and unlink both put up
// with a database that is gone. Errors are dropped, as a destructor has nobody to tell.
void TestDatabase::Remove() const
{
    std::string why;
    // Goes through the administration database, because a session cannot drop the database it is
    // connected to. FORCE ends the sessions still open on it, which would otherwise block the
    // drop.
    if (!m_dbname.empty()) PgAdmin("DROP DATABASE IF EXISTS " + m_dbname + " WITH (FORCE)", &why);
    if (!m_file.empty()) {
        // SQLite may keep a write-ahead log and a shared-memory file beside the database, so those
        // names go too.
        for (const char* suffix : {"", "-wal", "-shm"}) unlink((m_file + suffix).c_str());
    }
}

void LoseContactOnInsert(const TestDatabase& db, const std::string& table)
{
    // The function ends the very server process that runs it. Being called before the insert, it
    // leaves no row behind, and the client finds its connection gone.
    db.Exec("CREATE OR REPLACE FUNCTION qel_test_lose_contact() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");
    db.Exec("CREATE TRIGGER qel_test_lose_contact BEFORE INSERT ON " + table +
            " FOR EACH ROW EXECUTE FUNCTION qel_test_lose_contact()");
}

void KeepContact(const TestDatabase& db, const std::string& table)
{
    // Only the trigger is dropped. The function stays, and CREATE OR REPLACE lets a later call
    // make it again.
    db.Exec("DROP TRIGGER qel_test_lose_contact ON " + table);
}

std::unique_ptr<qelsql::Session> TestDatabase::Logon() const
{
    qelsql::Error err;
    std::unique_ptr<qelsql::Session> s = qelsql::Session::Logon(Connect(), &err);
    // Records the failure but goes on, so the caller gets null and has to check for it.
    EXPECT_TRUE(s) << "logon to " << m_service << " refused: " << err.code << " " << err.detail;
    return s;
}

void TestDatabase::Exec(const std::string& sql) const
{
    std::unique_ptr<qelsql::Session> s = Logon();
    if (!s) return;
    qelsql::Error err;
    // Commits only after the statement succeeded; otherwise the session ends here with the
    // transaction open, which rolls it back.
    EXPECT_TRUE(s->ExecuteNative(sql, &err) && s->Commit(&err)) << sql << "\n" << err.detail;
}

std::vector<std::string> RunSql(qelsql::Session& session, const std::string& sql, const std::vector<Value>& binds,
                             qelsql::Error* err)
{
    std::vector<std::string> rows;
    qelsql::Error local;
    qelsql::Error* e = err ? err : &local;
    // A caller may pass one Error to several calls, so what an earlier statement left must not
    // look like this one's result.
    e->Clear();
    // Every failure leaves through here. It sees rows by reference and answers a copy, so a fetch
    // that fails midway still gives the rows before it.
    auto fail = [&]() {
        if (!err) ADD_FAILURE() << sql << "\n" << e->code << " " << e->detail;
        return rows;
    };
    std::unique_ptr<qelsql::Statement> st = session.Prepare(sql, e);
    if (!st) return fail();
    for (size_t i = 0; i < binds.size(); ++i) {
        // Binds count from 1, so binds[0] goes to :1.
        const int n = static_cast<int>(i) + 1;
        const Value& v = binds[i];
        bool ok = false;
        switch (v.kind) {
        case Value::Kind::Null: ok = st->BindNull(n, e); break;
        case Value::Kind::Int: ok = st->BindInt(n, v.i, e); break;
        case Value::Kind::Double: ok = st->BindDouble(n, v.d, e); break;
        case Value::Kind::Text: ok = st->BindText(n, v.s, e); break;
        // The length is passed along with the data, so zero bytes within a raw value count as
        // content.
        case Value::Kind::Raw: ok = st->BindRaw(n, v.s.data(), v.s.size(), e); break;
        }
        if (!ok) return fail();
    }
    if (!st->Execute(e)) return fail();
    if (!st->IsQuery()) return rows;
    for (;;) {
        // Below zero is an error, zero the end of the rows, and above zero a row ready to read.
        int r = st->Fetch(e);
        if (r < 0) return fail();
        if (r == 0) break;
        std::string row;
        // The bar goes before every column but the first, so 1 and first become 1|first.
        for (int c = 0; c < st->ColumnCount(); ++c) row += (c ? "|" : "") + st->GetText(c);
        rows.push_back(row);
    }
    return rows;
}

void BackendTest::SetUp()
{
    std::string why;
    db_ = TestDatabase::Make(GetParam(), &why);
    if (!db_) {
        // FAIL and GTEST_SKIP both return from SetUp, and the test body then does not run. That is
        // why tests may use db_ without checking it.
        if (MustHave(GetParam())) FAIL() << why;
        GTEST_SKIP() << why;
    }
}

}  // namespace qeltest
