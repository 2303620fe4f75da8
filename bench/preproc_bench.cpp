// Pre-processing's SQL-detail statistic over a collection of a million
// parse, execute and fetch calls of 10,000 statements: KopStatCandidate::
// Compute against the same INSERT ... SELECT ... GROUP BY through SQLite's
// C API on a copy of the data (goal: at most 1.2x), and the statement
// report's KopSqlStatsReport::Load for 1,000 statements against the same
// keyed SELECTs (goal: at most 1.5x), with Format's time per report.  The
// PostgreSQL times are printed beside when the tests' cluster runs.
//
// Usage: preproc_bench.exe.so [calls]
#include "testdb.h"

#include "formatter.h"
#include "kopcollection.h"
#include "kopseamfakes.h"
#include "kopsqlstatsreport.h"
#include "kopstatcandidate.h"
#include "kopstatroutines.h"
#include "kydb.h"
#include "kyex.h"
#include "kyfc.h"

#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const int kStatements = 10000;
const int kRuns = 3;

std::unique_ptr<qeltest::TestDatabase> Make(qelsql::Backend backend)
{
    std::string why;
    std::unique_ptr<qeltest::TestDatabase> db = qeltest::TestDatabase::Make(backend, &why);
    if (!db) fprintf(stderr, "no %s database: %s\n", backend == qelsql::Backend::Sqlite ? "SQLite" : "PostgreSQL",
                     why.c_str());
    return db;
}

// A collection of one SQL segment (the formatter makes the tables), then
// `calls` calls spread over the three call tables, written by the database.
long Prepare(qeltest::TestDatabase& db, long calls)
{
    std::unique_ptr<qelsql::Session> s = db.Logon();
    std::string why;
    if (!nodeformat::EnsureSchema(*s, &why)) return fprintf(stderr, "%s\n", why.c_str()), -1;
    char path[] = "/tmp/kopbench_XXXXXX";
    int fd = mkstemp(path);
    std::string text = "QELDAT 1\nc\tbench\t2026-03-01 10:00:00\tbench\np\tLinux\nf\t1\t375904118\t5\t8.0\n"
                       "e\t1\t7\t2026-03-01 10:00:00\t0\t1\tselect 1\t1\tA0001\nz\t2026-03-01 10:05:00\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    close(fd);
    nodeformat::FormatRequest request;
    request.dataFile = path;
    int64_t number = -1;
    bool ok = nodeformat::FormatCollection(*s, request, &number, &why);
    unlink(path);
    if (!ok) return fprintf(stderr, "%s\n", why.c_str()), -1;
    const bool pg = db.GetBackend() == qelsql::Backend::Postgres;
    const std::string n = std::to_string(number);
    for (int event : {8, 9, 10}) {
        std::string rows = std::to_string(calls / 3 - 1);
        std::string series = pg ? "FROM generate_series(0, " + rows + ") AS s(i)"
                                : "FROM (WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                                      rows + ") SELECT i FROM s) s";
        std::string address = pg ? "'A' || lpad(CAST(i % 10000 AS text), 4, '0')" : "printf('A%04d', i % 10000)";
        std::string ts = pg ? "TIMESTAMP '2026-03-01 10:00:00'" : "'2026-03-01 10:00:00'";
        std::string te = pg ? "TIMESTAMP '2026-03-01 10:00:01'" : "'2026-03-01 10:00:01'";
        db.Exec("INSERT INTO V_375904118_F_5_E_" + std::to_string(event) +
                "_8_0 (COLLECTION_NUMBER, TIMESTAMP_START, TIMESTAMP_NANO_START, TIMESTAMP_END, "
                "TIMESTAMP_NANO_END, SQL_TEXT_HASH_START, SQL_TEXT_HASH_END, LIB_CACHE_ADDR_START, "
                "LIB_CACHE_ADDR_END, PHYSICAL_READS_START, PHYSICAL_READS_END, DB_BLOCK_GETS_START, DB_BLOCK_GETS_END, "
                "CONSISTENT_GETS_START, CONSISTENT_GETS_END, UCPU_START, UCPU_END, SCPU_START, SCPU_END, "
                "ROW_COUNT_START, ROW_COUNT_END, MISSED_START, MISSED_END, SORT_DISK_START, SORT_DISK_END, "
                "SORT_MEMORY_START, SORT_MEMORY_END, SORT_ROWS_START, SORT_ROWS_END) SELECT " + n + ", " + ts +
                ", i % 1000, " + te + ", (i * 7) % 1000, i % " + std::to_string(kStatements) + ", i % " +
                std::to_string(kStatements) + ", " + address + ", " + address +
                ", 0, i % 5, 0, i % 13, 0, i % 3, 0, 1.5, 0, 0.5, 0, i % 4, 0, i % 2, 0, 0, 0, 1, 0, i % 7 " + series);
    }
    return static_cast<long>(number);
}

void Uncheck(KYLI_List* candidates)
{
    for (int i = 1; i <= candidates->Count(); ++i)
        static_cast<KopStatCandidate*>(candidates->Lookup(i))->m_bChecked = 0;
}

struct Figures {
    double compute = 0;   // seconds per computation
    double load = 0;      // seconds for 1,000 report loads
    double format = 0;    // seconds per formatted report
    bool ok = false;
};

// Opens the collection (nothing computed), then times the SQL-detail
// statistic's computation and the reports on this thread's connections.
Figures Measure(qeltest::TestDatabase& target, qeltest::TestDatabase& repo, long number)
{
    Figures f;
    KYDB_Connection::ConnectToTarget(KYST_String(target.Connect()));
    KYDB_Connection::ConnectToRepository(KYST_String(repo.Connect()));
    kopfake::Reset();
    kopfake::SetChoose(Uncheck);
    KopCollection c(KYVA_Int(static_cast<int>(number)), "bench", KYST_String(target.Connect()));
    c.Load();
    KopStatCandidate* sql = nullptr;
    for (int i = 1; i <= c.m_preProc.m_candidates.Count(); ++i) {
        auto* k = static_cast<KopStatCandidate*>(c.m_preProc.m_candidates.Lookup(i));
        if (k->m_procedureName.Str() == "kop_load_sql_detail") sql = k;
    }
    if (!sql) return fprintf(stderr, "no SQL-detail statistic offered\n"), f;
    for (int run = 0; run <= kRuns; ++run) {
        target.Exec("DELETE FROM QEL_PREPROC_COLLECTIONS");
        if (run > 0) target.Exec("DELETE FROM KOP_SQL_DETAIL");
        auto t0 = Clock::now();
        sql->Compute(nullptr);
        if (run > 0) f.compute += Seconds(Clock::now() - t0) / kRuns;   // run 0 makes the tables and routines
    }
    if (!sql->m_bComputed) return fprintf(stderr, "the computation failed\n"), f;
    std::vector<std::unique_ptr<KopSqlStatsReport>> reports;
    for (int i = 0; i < 1000; ++i) {
        char address[16];
        snprintf(address, sizeof(address), "A%04d", i * 10);
        reports.emplace_back(new KopSqlStatsReport(c.m_collectionNumber, KYVA_Int(i * 10), address, "select 1"));
    }
    reports[0]->Load();   // the statement's first preparation is not what is measured
    auto t0 = Clock::now();
    for (auto& r : reports) r->Load();
    f.load = Seconds(Clock::now() - t0);
    t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        KopSqlStatsReport r(c.m_collectionNumber, KYVA_Int(i), "A0001",
                            "select a, b, c from t where x = 1 and y = 2 order by a");
        r.Format();
    }
    f.format = Seconds(Clock::now() - t0) / 1000;
    KYDB_Connection::DisconnectTarget();
    KYDB_Connection::DisconnectRepository();
    f.ok = true;
    return f;
}

// The report's 1,000 keyed SELECTs on h, one prepared statement, each row's
// 35 values read; answers the seconds they took (-1 when none could run).
double KeyedSelects(sqlite3* h, long number)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT ELAPSED_PARSE, ELAPSED_FETCH, ELAPSED_EXECUTE, ELAPSED_TOTAL, ELAPSED_AVG_PARSE, "
                       "ELAPSED_AVG_EXEC, ELAPSED_AVG_FETCH, ELAPSED_AVG_TOTAL, NUM_PARSES, NUM_FETCHES, NUM_EXECUTES, "
                       "LOG_IO_PARSE, LOG_IO_EXECUTE, LOG_IO_FETCH, LOG_IO_TOTAL, PHYS_IO_PARSE, PHYS_IO_EXECUTE, "
                       "PHYS_IO_FETCH, PHYS_IO_TOTAL, SQL_CACHE_MISSES, CPU_PARSE, CPU_EXECUTE, CPU_FETCH, CPU_TOTAL, "
                       "ROWS_EXECUTE, ROWS_FETCH, ROWS_TOTAL, SORT_DISK, SORT_MEMORY, SORT_ROWS, RATIO_LOG_PHYS_IO, "
                       "RATIO_LOG_IO_ROWS, RATIO_PHYS_IO_EXECNT, RATIO_PARSE_EXEC, RATIO_FETROW_FETCNT FROM "
                       "KOP_SQL_DETAIL WHERE COLLECTION_NUMBER = ?1 AND SQL_TEXT_HASH = ?2 AND LIB_CACHE_ADDR = ?3",
                       -1, &st, nullptr);
    double sink = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        char address[16];
        snprintf(address, sizeof(address), "A%04d", i * 10);
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, number);
        sqlite3_bind_int64(st, 2, i * 10);
        sqlite3_bind_text(st, 3, address, -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int col = 0; col < 35; ++col) sink += sqlite3_column_double(st, col);
    }
    double seconds = Seconds(Clock::now() - t0);
    sqlite3_finalize(st);
    return sink >= 0 ? seconds : -1;
}

// The same keyed SELECTs on the target's file itself rather than on a copy
// in memory: every SELECT then takes and drops the file's shared lock and
// checks whether the file changed, as every read of the viewer's
// connection does.
double KeyedSelectsOnFile(const std::string& file, long number)
{
    sqlite3* h = nullptr;
    if (sqlite3_open(file.c_str(), &h) != SQLITE_OK) return -1;
    double seconds = KeyedSelects(h, number);
    sqlite3_close(h);
    return seconds;
}

// The same INSERT ... SELECT and keyed SELECTs through SQLite's C API, on a
// copy of the target made with SQLite's backup.
bool Reference(const std::string& file, long number, double* insert, double* load)
{
    sqlite3 *src = nullptr, *h = nullptr;
    if (sqlite3_open(file.c_str(), &src) != SQLITE_OK || sqlite3_open(":memory:", &h) != SQLITE_OK) return false;
    sqlite3_backup* b = sqlite3_backup_init(h, "main", src, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(src);
    sqlite3_stmt* st = nullptr;
    const std::string sql = KopSqlDetailInsertSql("8_0");
    *insert = 0;
    for (int run = 0; run < kRuns; ++run) {
        sqlite3_exec(h, "DELETE FROM KOP_SQL_DETAIL", nullptr, nullptr, nullptr);
        auto t0 = Clock::now();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return fprintf(stderr, "%s\n", sqlite3_errmsg(h)), false;
        sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, ":1"), number);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":2"), 1000.0);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        *insert += Seconds(Clock::now() - t0) / kRuns;
    }
    *load = KeyedSelects(h, number);
    sqlite3_close(h);
    return *load >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    KyfcInit();
    const long calls = argc > 1 ? atol(argv[1]) : 1000000;
    auto target = Make(qelsql::Backend::Sqlite), repo = Make(qelsql::Backend::Sqlite);
    if (!target || !repo) return 1;
    long number = Prepare(*target, calls);
    if (number < 0) return 1;
    Figures f = Measure(*target, *repo, number);
    double insert = 0, load = 0;
    if (!f.ok || !Reference(target->File(), number, &insert, &load)) return 1;
    printf("calls %ld over %d statements: Compute %.3f s, direct INSERT ... SELECT %.3f s: %.2fx (goal <= 1.2x)%s\n",
           calls, kStatements, f.compute, insert, f.compute / insert, f.compute / insert <= 1.2 ? "" : "  ABOVE GOAL");
    printf("1,000 reports: Load %.4f s, direct keyed SELECTs %.4f s: %.2fx (goal <= 1.5x)%s; Format %.3f ms per "
           "report\n",
           f.load, load, f.load / load, f.load / load <= 1.5 ? "" : "  ABOVE GOAL", f.format * 1000);
    double loadOnFile = KeyedSelectsOnFile(target->File(), number);
    if (loadOnFile > 0)
        printf("  the same keyed SELECTs on the target file instead of a copy in memory: %.4f s; Load against "
               "them %.2fx\n",
               loadOnFile, f.load / loadOnFile);
    auto pgTarget = Make(qelsql::Backend::Postgres);
    auto pgRepo = pgTarget ? Make(qelsql::Backend::Postgres) : nullptr;
    if (pgTarget && pgRepo) {
        long pgNumber = Prepare(*pgTarget, calls);
        Figures p = pgNumber >= 0 ? Measure(*pgTarget, *pgRepo, pgNumber) : Figures();
        if (p.ok)
            printf("PostgreSQL: Compute %.3f s; 1,000 report loads %.4f s; Format %.3f ms per report\n", p.compute,
                   p.load, p.format * 1000);
    }
    return 0;
}
