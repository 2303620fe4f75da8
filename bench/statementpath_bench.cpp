// The repository statement path against SQLite itself: a select by key
// (QELRepositoryQuery::SelectOne with its bind and column lists) and an
// insert (QELRepositoryUpdate::ExecuteDML and Commit), each measured beside
// the same translated statement run through SQLite's C API on the same
// database file in the same run.  The reference is SQLite used directly as
// well as it can be: each statement prepared once and then bound, stepped,
// read and reset per call, an insert in a transaction of its own (as the
// layer commits each one).  The ratio is the cost of the layer itself: call
// interface, translation, statement cache, binds, buffers, conversions and
// work counting.
// Goal: at most 1.3 times the reference.  The ratios are printed at the end.
#include "qelbenchmark.h"

#include "adu.h"
#include "drox.h"
#include "fxinit.h"
#include "qeldb.h"
#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qeldbstatement.h"
#include "qelsqladmin.h"
#include "qeldbsession.h"
#include "qelstatements.h"
#include "translate.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>
#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The select benchmarks take their key as i % kNodes: call 1,000 asks for node0 again. Every key
// asked for was thus inserted by SetUpRepository, and a missing row means an error.
const int kNodes = 1000;
const char* const kUser = "bench";
const char* const kPassword = "bench-password";
const char* const kService = "bench";

std::string g_dir;
std::string g_file;
// The second connection to the repository file, used only by the SQLite benchmarks. It stays null
// until the last steps of SetUpRepository, which is why the teardown tests it.
sqlite3* g_db = nullptr;
std::string g_selectSql;   // the translated texts
std::string g_insertSql;
// Shared by both insert benchmarks and not reset between them: the library calls a benchmark
// function several times while it looks for an iteration count, and a counter local to the
// function would hand out the same ids again.
int g_nextProgressId = 1;

std::string NodeName(int i)
{
    return "node" + std::to_string(i);
}

// Answers false in every case, so that a failing set-up step can report and leave in one
// statement.
bool Fail(const std::string& what)
{
    fprintf(stderr, "statementpath_bench: %s\n", what.c_str());
    return false;
}

// Answers an empty string when the text cannot be translated. The reason is printed here, so the
// caller only has to test for empty.
std::string Translated(const char* text)
{
    qelsql::Translation t;
    qelsql::Error err;
    if (!qelsql::Translate(text, qelsql::Backend::Sqlite, nullptr, &t, &err)) {
        Fail(std::string("cannot translate ") + text + ": " + err.detail);
        return std::string();
    }
    return t.sql;
}

// A SQLite repository with the schema and kNodes nodes, the repository
// session connected to it, and a plain SQLite connection to the same file.
bool SetUpRepository()
{
    char tmpl[] = "/tmp/qel-bench-XXXXXX";
    // mkdtemp writes the final name over the X's, so the template has to be a writable array and
    // not a string literal.
    if (!mkdtemp(tmpl))
        return Fail("no temporary folder");
    g_dir = tmpl;
    g_file = g_dir + "/repository.sqlite";
    std::string services = g_dir + "/services";
    std::ofstream(services) << kService << "  sqlite  " << g_file << "\n";
    // Must come before the repository manager and QELDb::Connect below, since both are given only
    // the service name and not the path of the file.
    setenv("QEL_SQL_SERVICES", services.c_str(), 1);

    qelsql::Error err;
    if (!qelsql::admin::CreateSqliteDatabase(g_file, &err) ||
        !qelsql::admin::SetSqliteUser(g_file, kUser, kPassword, &err))
        return Fail("cannot make the database: " + err.detail);
    std::string connect = std::string(kUser) + "/" + kPassword + "@" + kService;
    if (drox_repository_manager(1, "KIVO", connect.c_str(), 1, 0, nullptr) != DROX_OK)
        return Fail("the repository manager failed");
    PimoResult r = QELDb::Connect(kUser, kPassword, kService);
    if (r.Failed())
        return Fail(r.GetErrorText().GetString());

    // All the nodes go in as one piece of work with a single Commit after the loop. The plain
    // connection is opened later and so finds them committed.
    QELRepositoryUpdate seed;
    for (int i = 0; i < kNodes; ++i) {
        LythString name(NodeName(i).c_str()), discovered("01-Dec-2026 10.00.00 AM"), text("ok");
        // Gives each node a status of its own: node7 is stored with 7.
        int status = i;
        QELDbBindList binds;
        binds.AddBind(QELDbValue(name));
        binds.AddBind(QELDbValue(discovered));
        binds.AddBind(QELDbValue(text));
        binds.AddBind(QELDbValue(status));
        if ((r = seed.ExecuteDML(QELSql::NodeRepositoryInsert, &binds)).Failed())
            return Fail(r.GetErrorText().GetString());
    }
    if ((r = seed.Commit()).Failed())
        return Fail(r.GetErrorText().GetString());

    // Both texts come from the same QELSql constants that the layer's benchmarks pass, so the two
    // sides of a ratio run the same statement.
    g_selectSql = Translated(QELSql::NodeCreate);
    g_insertSql = Translated(QELSql::ProgressRepositoryInsert);
    if (g_selectSql.empty() || g_insertSql.empty())
        return false;
    if (sqlite3_open_v2(g_file.c_str(), &g_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return Fail("sqlite3_open_v2 failed");
    // Two connections write to one file and SQLite admits one writer at a time. With the timeout a
    // blocked call retries for up to 20 seconds before it gives SQLITE_BUSY.
    sqlite3_busy_timeout(g_db, 20000);
    // The WAL mode is recorded in the database file and so applies to every connection to it,
    // while synchronous is a setting of this connection alone.
    sqlite3_exec(g_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    return true;
}

// Removes the files of the benchmark's own scratch directory, then the
// directory.  POSIX calls on purpose: libstdc++'s filesystem library is
// unusable in Winelib code (its path type turns wide under _WIN32 and the
// compiled library reads it as narrow, so a path can become "/").
void RemoveFlatDirectory(const std::string& dir)
{
    // The prefix is five characters, so a size of at least six asks for a name after it: "/tmp/"
    // itself is refused. An empty g_dir, left when mkdtemp failed, ends here too.
    if (dir.size() < 6 || dir.compare(0, 5, "/tmp/") != 0)
        return;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                unlink((dir + "/" + name).c_str());
        }
        closedir(d);
    }
    // rmdir removes only an empty directory. Because unlink does not take subdirectories, a folder
    // that held one would stay.
    rmdir(dir.c_str());
}

// Also called after a set-up that stopped half way. Both connections are closed before the files
// are deleted, so that SQLite can still finish with its WAL files.
void TearDownRepository()
{
    if (g_db)
        sqlite3_close(g_db);
    QELDb::Disconnect();
    RemoveFlatDirectory(g_dir);
}

// The lists, the query object and the commit are all made anew inside the loop, so their cost is
// part of the time per select.
void BM_SelectByKey_Layer(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        LythString key(NodeName(i++ % kNodes).c_str());
        LythString discovered, text;
        int status = 0, active = 0;
        QELDbBindList binds;
        binds.AddBind(QELDbValue(key));
        QELDbColumnList columns;
        columns.AddColumn(QELDbValue(discovered));
        columns.AddColumn(QELDbValue(text));
        columns.AddColumn(QELDbValue(status));
        columns.AddColumn(QELDbValue(active));
        QELRepositoryQuery query;
        PimoResult r = query.SelectOne(QELSql::NodeCreate, &binds, &columns);
        // The commit runs only after a good select, and r then holds the result of whichever call
        // came last, so one check covers both.
        if (r.Succeeded())
            r = query.Commit();
        if (r.Failed()) {
            // SkipWithError only marks the run as failed; the break is needed to leave the loop.
            state.SkipWithError(r.GetErrorText().GetString());
            break;
        }
        benchmark::DoNotOptimize(status);
    }
}

void BM_SelectByKey_SQLite(benchmark::State& state)
{
    sqlite3_stmt* st = nullptr;
    // Prepared ahead of the loop, where no time is counted, so the reference pays for preparation
    // in no iteration.
    if (sqlite3_prepare_v2(g_db, g_selectSql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(g_db));
        return;
    }
    int i = 0;
    for (auto _ : state) {
        std::string key = NodeName(i++ % kNodes);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError("no row");
            break;
        }
        // The two texts are copied into strings, as the layer's caller receives them. This has to
        // happen before sqlite3_reset, which ends the life of the pointers from
        // sqlite3_column_text.
        LythString discovered((const char*)sqlite3_column_text(st, 0));
        LythString text((const char*)sqlite3_column_text(st, 1));
        int status = sqlite3_column_int(st, 2);
        int active = sqlite3_column_int(st, 3);
        // Without the reset the next sqlite3_bind_text would be refused, as SQLite does not bind
        // to a statement that is still on a row. It also ends the read.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(status + active);
    }
    sqlite3_finalize(st);
}

// The same select made straight on the call interface, without the access
// layer: shows how much of the gap to SQLite lies below the layer.
void BM_SelectByKey_CallInterface(benchmark::State& state)
{
    // Uses the logon of the session that the layer itself works on, so both measurements run over
    // the same connection.
    AduLogonArea* lda = QELDb::GetSession()->GetLogonArea();
    int i = 0;
    for (auto _ : state) {
        std::string key = NodeName(i++ % kNodes);
        AduCursorArea cda;
        short bindIndicator = 0;
        char discovered[65], text[256];
        double status = 0, active = 0;
        void* buffers[4] = {discovered, text, &status, &active};
        // Both numbers are fetched as 8-byte floats into the doubles above; the sizes, types and
        // buffers must keep the same order as the select list.
        const int sizes[4] = {sizeof(discovered), sizeof(text), 8, 8};
        const int types[4] = {ADU_TYPE_STRING, ADU_TYPE_STRING, ADU_TYPE_FLOAT, ADU_TYPE_FLOAT};
        short indicators[4];
        unsigned short lengths[4], codes[4];
        // The chain stops at the first call that fails. The key's length is given with its
        // terminating zero: "node7" is passed as 6.
        bool ok = adu_open_cursor(&cda, lda, nullptr, -1, -1, nullptr, -1) == 0 &&
                  adu_parse(&cda, QELSql::NodeCreate, -1, 0, 1) == 0 &&
                  adu_bind_by_number(&cda, 1, key.c_str(), (int)key.size() + 1, ADU_TYPE_STRING, -1,
                                     &bindIndicator, nullptr, -1, -1) == 0;
        // The select list has four items and so have the arrays. The pass for p = 5 is there to
        // meet the end of the list: its describe fails and the loop is left before buffers[4] is
        // touched, with ok still true.
        for (int p = 1; ok && p <= 5; ++p) {
            // Set again on each pass, to one less than the name buffer's 40 characters.
            int dbSize = 0, displaySize = 0, nameLength = 39;
            short dbType = 0;
            char name[40];
            if (adu_describe(&cda, p, &dbSize, &dbType, name, &nameLength, &displaySize, nullptr, nullptr,
                             nullptr) != 0)
                break;   // 1007 past the last item
            ok = adu_define(&cda, p, buffers[p - 1], sizes[p - 1], types[p - 1], -1, &indicators[p - 1], nullptr,
                            -1, -1, &lengths[p - 1], &codes[p - 1]) == 0;
        }
        ok = ok && adu_execute_fetch(&cda, 1, 0, 0) == 0;
        LythString a(discovered), b(text);
        // Closed and committed before ok is tested, so a failed iteration leaves no open cursor
        // behind either.
        adu_close_cursor(&cda);
        adu_commit(lda);
        if (!ok) {
            state.SkipWithError("the call interface failed");
            break;
        }
        benchmark::DoNotOptimize(status + active);
    }
}

// Each row is committed on its own, which matches the BEGIN and COMMIT around each insert in
// BM_Insert_SQLite. The order of the binds is the order of the statement's placeholders, the same
// as numbers 1 to 6 there.
void BM_Insert_Layer(benchmark::State& state)
{
    for (auto _ : state) {
        int id = g_nextProgressId++, collection = 1, type = 1, status = 0;
        LythString time("05-Dec-2026 09.00.00 AM"), text("Started");
        QELDbBindList binds;
        binds.AddBind(QELDbValue(id));
        binds.AddBind(QELDbValue(collection));
        binds.AddBind(QELDbValue(time));
        binds.AddBind(QELDbValue(type));
        binds.AddBind(QELDbValue(status));
        binds.AddBind(QELDbValue(text));
        QELRepositoryUpdate update;
        PimoResult r = update.ExecuteDML(QELSql::ProgressRepositoryInsert, &binds);
        if (r.Succeeded())
            r = update.Commit();
        if (r.Failed()) {
            state.SkipWithError(r.GetErrorText().GetString());
            break;
        }
    }
}

void BM_Insert_SQLite(benchmark::State& state)
{
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* commit = nullptr;
    if (sqlite3_prepare_v2(g_db, "BEGIN IMMEDIATE", -1, &begin, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(g_db, g_insertSql.c_str(), -1, &insert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(g_db, "COMMIT", -1, &commit, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(g_db));
    } else {
        for (auto _ : state) {
            // BEGIN IMMEDIATE takes the write lock at once, so any wait for another writer falls
            // here and not in the insert.
            sqlite3_step(begin);
            sqlite3_reset(begin);
            sqlite3_bind_int(insert, 1, g_nextProgressId++);
            sqlite3_bind_int(insert, 2, 1);
            sqlite3_bind_text(insert, 3, "05-Dec-2026 09.00.00 AM", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, 1);
            sqlite3_bind_int(insert, 5, 0);
            sqlite3_bind_text(insert, 6, "Started", -1, SQLITE_TRANSIENT);
            // The result is kept because the reset comes before the test, on the good and the
            // failed path alike.
            int rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            if (rc != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(g_db));
                // Closes the transaction that the failed insert left open, which would otherwise
                // keep the write lock. The message is taken first, since this call replaces the
                // connection's last error.
                sqlite3_exec(g_db, "ROLLBACK", nullptr, nullptr, nullptr);
                break;
            }
            sqlite3_step(commit);
            sqlite3_reset(commit);
        }
    }
    // When a preparation failed, the statements after it are still null, and sqlite3_finalize
    // accepts null.
    sqlite3_finalize(begin);
    sqlite3_finalize(insert);
    sqlite3_finalize(commit);
}

BENCHMARK(BM_SelectByKey_Layer);
BENCHMARK(BM_SelectByKey_SQLite);
BENCHMARK(BM_SelectByKey_CallInterface);
BENCHMARK(BM_Insert_Layer);
BENCHMARK(BM_Insert_SQLite);

// The console report, keeping each benchmark's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(OO_None) {}
    // Failed runs and aggregates such as means are left out, so a benchmark that failed has no
    // entry and main prints no ratio for it. With repetitions the last one stays.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    // Takes the library's own options out of argv; a filter given there can leave some benchmarks
    // without a time.
    benchmark::Initialize(&argc, argv);
    if (!SetUpRepository()) {
        TearDownRepository();
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    TearDownRepository();

    const double goal = 1.3;
    for (const char* pair : {"BM_SelectByKey", "BM_Insert"}) {
        auto layer = reporter.times.find(std::string(pair) + "_Layer");
        auto plain = reporter.times.find(std::string(pair) + "_SQLite");
        // A ratio needs both times, and a divisor above zero.
        if (layer == reporter.times.end() || plain == reporter.times.end() || plain->second <= 0)
            continue;
        double ratio = layer->second / plain->second;
        // pair + 3 skips "BM_". With 30 us for the layer and 20 us for SQLite the ratio is 1.50x
        // and is marked; 24 us would give 1.20x and pass.
        printf("%-16s statement path / SQLite C API = %.2fx (goal <= %.1fx)%s\n", pair + 3, ratio, goal,
               ratio <= goal ? "" : "  ABOVE GOAL");
    }
    auto below = reporter.times.find("BM_SelectByKey_CallInterface");
    auto plain = reporter.times.find("BM_SelectByKey_SQLite");
    if (below != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        printf("%-16s call interface alone / SQLite C API = %.2fx (the part below the layer)\n", "SelectByKey",
               below->second / plain->second);
    // A ratio above the goal shows only in the printed text; the exit code is 1 just for a failed
    // set-up.
    return 0;
}
