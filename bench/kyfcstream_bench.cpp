// kyfc's stream against SQLite itself: one query over 1,000,000 rows of five
// columns (two integers, a float, two texts) read through
// KYDB_Txn::OpenStream and KYDB_Stream::Fetch into five defines, beside the
// same translated query stepped through SQLite's C API on the same file in
// the same run.  The reference is SQLite used as well as it can be: the
// statement prepared once, then reset, stepped and each column read into a
// value of its own (the texts copied, as a define keeps its text).
// Goals: the first row at most 1.2 times the reference's, rows per second at
// least 0.85 times.  The PostgreSQL figures (when a cluster runs) are
// printed beside, with no goal.
#include "qelbenchmark.h"

#include "kyfc.h"
#include "testdb.h"
#include "translate.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Both loads insert this many rows, and StreamThroughKyfc reports an error when a stream returns
// another number.
const int kRows = 1000000;
// The order of this select list is repeated in RowDefines and in CRow::Read; change all three
// together.
const char kQuery[] = "SELECT ID, NAME, QTY, AMOUNT, NOTE FROM BENCH_ROWS";

// g_postgres stays null when no cluster can be used, and its benchmarks then skip themselves.
std::unique_ptr<qeltest::TestDatabase> g_sqlite, g_postgres;
// Opened by Fill and kept open until the benchmarks are done, because g_stmt belongs to this
// connection.
sqlite3* g_db = nullptr;
sqlite3_stmt* g_stmt = nullptr;

// First-row times per benchmark, microseconds (the mean over iterations).
std::map<std::string, double> g_firstRow;

using Clock = std::chrono::steady_clock;

// Keeps fractions of a microsecond, as the first-row times are small.
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Makes and fills the table on either back end. For SQLite it also leaves the reference's
// connection and prepared statement in g_db and g_stmt, so it must succeed before any reference
// benchmark runs.
bool Fill(qeltest::TestDatabase& db)
{
    const bool sqlite = db.GetBackend() == qelsql::Backend::Sqlite;
    db.Exec(std::string("CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, name VARCHAR(30), qty INTEGER, amount ") +
            (sqlite ? "REAL" : "DOUBLE PRECISION") + ", note VARCHAR(40))");
    if (!sqlite) {
        // The same formulas as the SQLite loop below, so both back ends return alike rows: id 1001
        // has "row name 1001", qty 1 and amount 250.25.
        db.Exec("INSERT INTO bench_rows SELECT g, 'row name ' || g, g % 1000, g * 0.25, 'a note of the row' "
                "FROM generate_series(1, " + std::to_string(kRows) + ") g");
        db.Exec("ANALYZE bench_rows");
        return true;
    }
    if (sqlite3_open_v2(db.File().c_str(), &g_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    // A single transaction for the load, so SQLite doesn't commit after each insert.
    sqlite3_exec(g_db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(g_db, "INSERT INTO bench_rows VALUES (?1, ?2, ?3, ?4, ?5)", -1, &ins, nullptr);
    for (int i = 1; i <= kRows; ++i) {
        const std::string name = "row name " + std::to_string(i);
        sqlite3_bind_int(ins, 1, i);
        // name lives for one pass of the loop, so SQLite copies it; the literal note below lasts
        // as long as the program and is bound without a copy.
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, i % 1000);
        sqlite3_bind_double(ins, 4, i * 0.25);
        sqlite3_bind_text(ins, 5, "a note of the row", -1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    if (sqlite3_exec(g_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    qelsql::Translation t;
    qelsql::Error err;
    // The reference runs the translated text, so it is measured on the SQL the SQLite back end
    // takes.
    if (!qelsql::Translate(kQuery, qelsql::Backend::Sqlite, nullptr, &t, &err)) return false;
    // The flag tells SQLite that the statement will be kept and used many times. Preparing happens
    // here once, outside all timings.
    return sqlite3_prepare_v3(g_db, t.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &g_stmt, nullptr) == SQLITE_OK;
}

// The five defines of the query, in select-list order.
struct RowDefines {
    KYVA_Int id, qty;
    KYVA_Float amount;
    KYST_String rowName, note;
    // Holds pointers to the members above, so the object must stay where it is and outlive a
    // stream that fetches into it.
    KYLI_List list;

    RowDefines()
    {
        // The order of the select list, not of the declarations: qty comes after rowName although
        // it is declared beside id.
        for (KYEL_Element* e : std::initializer_list<KYEL_Element*>{&id, &rowName, &qty, &amount, &note})
            list.Append(e);
    }
};

// The same five values read through SQLite's C API, the texts copied.
struct CRow {
    int id = 0, qty = 0;
    double amount = 0;
    std::string rowName, note;

    // Must be called while the statement stands on a row. The text pointers become invalid at the
    // next step or reset, so the texts are copied; assign can reuse the strings' storage from row
    // to row.
    void Read(sqlite3_stmt* st)
    {
        id = sqlite3_column_int(st, 0);
        rowName.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(st, 1)));
        qty = sqlite3_column_int(st, 2);
        amount = sqlite3_column_double(st, 3);
        note.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                    static_cast<size_t>(sqlite3_column_bytes(st, 4)));
        // The sum is handed to the benchmark library so the compiler can't drop the numeric reads
        // as unused.
        benchmark::DoNotOptimize(id + qty + amount);
    }
};

// Reads the whole table once per iteration through a new transaction and stream. Connecting is
// outside the loop and so isn't timed. The mean first-row and open times go to g_firstRow under
// name, where main looks them up.
void StreamThroughKyfc(benchmark::State& state, qeltest::TestDatabase* db, const char* name)
{
    if (!db) {
        state.SkipWithError("no database of this back end");
        return;
    }
    KYDB_Connection::ConnectToTarget(KYST_String(db->Connect()));
    double first = 0, open = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        RowDefines defines;
        KYDB_Stream* s = txn.OpenStream(kQuery, nullptr, &defines.list);
        // Measured from the same start as the first row, so the open time is a part of the
        // first-row time and not an addition to it.
        open += Micros(Clock::now() - start);
        int n = 0;
        while (s->Fetch() == KY_STATUS_OK) {
            // n is tested before it is raised, so the time is added once per iteration, at the
            // first row, and n still ends as the full count.
            if (n++ == 0) first += Micros(Clock::now() - start);
        }
        // The stream belongs to the transaction, so it is closed before the commit.
        txn.CloseStream(s);
        txn.Commit();
        rows += n;
        // A short stream would look fast. Marked as an error, its run is left out of the rates
        // that RatioReporter collects.
        if (n != kRows) state.SkipWithError("not every row came");
    }
    KYDB_Connection::DisconnectTarget();
    // first is a sum over the iterations, so dividing gives the mean.
    g_firstRow[name] = first / static_cast<double>(state.iterations());
    g_firstRow[std::string(name) + "-open"] = open / static_cast<double>(state.iterations());
    // The library derives the items_per_second counter from this; RatioReporter reads that counter
    // as the rate.
    state.SetItemsProcessed(rows);
}

// The last argument is a key in g_firstRow and must match the one main prints from.
void BM_Stream_Kyfc_SQLite(benchmark::State& state) { StreamThroughKyfc(state, g_sqlite.get(), "kyfc-sqlite"); }
void BM_Stream_Kyfc_Postgres(benchmark::State& state) { StreamThroughKyfc(state, g_postgres.get(), "kyfc-postgres"); }

// The reference for the full stream: no transaction calls and no new statement, just a reset and
// one step per row.
void BM_Stream_SQLite(benchmark::State& state)
{
    double first = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Puts the statement back at its start, so each iteration reads the table from the first
        // row.
        sqlite3_reset(g_stmt);
        CRow row;
        int n = 0;
        while (sqlite3_step(g_stmt) == SQLITE_ROW) {
            row.Read(g_stmt);
            if (n++ == 0) first += Micros(Clock::now() - start);
        }
        rows += n;
    }
    g_firstRow["sqlite"] = first / static_cast<double>(state.iterations());
    state.SetItemsProcessed(rows);
}

// The first row alone, many times: open, one fetch, close.
void FirstRowThroughKyfc(benchmark::State& state, qeltest::TestDatabase* db)
{
    if (!db) {
        state.SkipWithError("no database of this back end");
        return;
    }
    KYDB_Connection::ConnectToTarget(KYST_String(db->Connect()));
    // The defines and the query string are made once, outside the loop, so an iteration costs only
    // the transaction, the open, one fetch and the close.
    RowDefines defines;
    const KYST_String query(kQuery);
    for (auto _ : state) {
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYDB_Stream* s = txn.OpenStream(query, nullptr, &defines.list);
        if (s->Fetch() != KY_STATUS_OK) state.SkipWithError("no row");
        // Closed with nearly all its rows unread, so the cost of abandoning a stream is part of
        // the figure.
        txn.CloseStream(s);
        txn.Commit();
    }
    KYDB_Connection::DisconnectTarget();
}

void BM_FirstRow_Kyfc_SQLite(benchmark::State& state) { FirstRowThroughKyfc(state, g_sqlite.get()); }
void BM_FirstRow_Kyfc_Postgres(benchmark::State& state) { FirstRowThroughKyfc(state, g_postgres.get()); }

void BM_FirstRow_SQLite(benchmark::State& state)
{
    CRow row;
    for (auto _ : state) {
        // Ends the previous iteration's half-read query as well as restarting it, so this side
        // also pays for leaving the rest unread.
        sqlite3_reset(g_stmt);
        if (sqlite3_step(g_stmt) != SQLITE_ROW) state.SkipWithError("no row");
        row.Read(g_stmt);
    }
    // The last iteration leaves the statement on a row, which would keep its read transaction open
    // during the benchmarks that follow.
    sqlite3_reset(g_stmt);
}

// No iteration count is given for the first-row cases, so the library chooses one and the name
// gets no suffix. main prints these times as microseconds, so the unit must stay.
BENCHMARK(BM_FirstRow_Kyfc_SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstRow_SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstRow_Kyfc_Postgres)->Unit(benchmark::kMicrosecond);
// A fixed count becomes part of the reported name, as in BM_Stream_Kyfc_SQLite/iterations:5. main
// looks the results up by that full name, so a new count must be changed there too.
BENCHMARK(BM_Stream_Kyfc_SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Stream_SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Stream_Kyfc_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints results as the console reporter does and also keeps them by name, so main can work out
// ratios between benchmarks after all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // OO_None turns off the options of the console output, such as colour.
    RatioReporter() : benchmark::ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                // Only benchmarks that call SetItemsProcessed have this counter. The first-row
                // ones don't, so they appear in time but not in rate.
                auto it = run.counters.find("items_per_second");
                if (it != run.counters.end()) rate[run.benchmark_name()] = it->second;
                time[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rate;
    std::map<std::string, double> time;   // per iteration, in the benchmark's unit
};

}  // namespace

int main(int argc, char** argv)
{
    KyfcInit();
    // Takes the library's own flags out of the arguments; a filter given there can leave some
    // benchmarks without results.
    benchmark::Initialize(&argc, argv);
    std::string why;
    g_sqlite = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    if (!g_sqlite || !Fill(*g_sqlite)) {
        fprintf(stderr, "kyfcstream_bench: no SQLite database: %s\n", why.c_str());
        return 1;
    }
    g_postgres = qeltest::TestDatabase::Make(qelsql::Backend::Postgres, &why);
    // PostgreSQL is optional, so its absence leads to a message while the SQLite comparison goes
    // on.
    if (g_postgres) Fill(*g_postgres);
    else fprintf(stderr, "kyfcstream_bench: PostgreSQL figures left out: %s\n", why.c_str());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The statement is finalized before its connection is closed, and both only after the last
    // benchmark has used them.
    sqlite3_finalize(g_stmt);
    sqlite3_close_v2(g_db);

    // Returns 0 for a benchmark that was filtered out, skipped or failed; the tests below then
    // leave its line out. find is used so that a lookup adds no entry.
    auto rateOf = [&](const char* b) { auto it = reporter.rate.find(b); return it == reporter.rate.end() ? 0.0 : it->second; };
    const double layer = rateOf("BM_Stream_Kyfc_SQLite/iterations:5");
    const double plain = rateOf("BM_Stream_SQLite/iterations:5");
    const double pg = rateOf("BM_Stream_Kyfc_Postgres/iterations:3");
    auto timeOf = [&](const char* b) { auto it = reporter.time.find(b); return it == reporter.time.end() ? 0.0 : it->second; };
    const double firstLayer = timeOf("BM_FirstRow_Kyfc_SQLite"), firstPlain = timeOf("BM_FirstRow_SQLite");
    // Both times are needed: this avoids dividing by zero and printing a ratio for half a
    // comparison.
    if (firstLayer > 0 && firstPlain > 0) {
        const double firstRatio = firstLayer / firstPlain;
        printf("first row    kyfc %.2f us, SQLite C API %.2f us (open, one row, close): %.2fx (goal <= 1.2x)%s\n",
               firstLayer, firstPlain, firstRatio, firstRatio <= 1.2 ? "" : "  ABOVE GOAL");
        printf("             after a full stream: kyfc %.1f us (%.1f of them opening it), SQLite C API %.1f us\n",
               g_firstRow["kyfc-sqlite"], g_firstRow["kyfc-sqlite-open"], g_firstRow["sqlite"]);
    }
    if (layer > 0 && plain > 0) {
        // Rates, so higher is better: 850,000 rows per second against 1,000,000 give 0.85, just
        // enough. The first-row ratio above compares times, where lower is better.
        const double rateRatio = layer / plain;
        printf("rows/second  kyfc %.0f, SQLite C API %.0f: %.2fx (goal >= 0.85x)%s\n", layer, plain, rateRatio,
               rateRatio >= 0.85 ? "" : "  BELOW GOAL");
    }
    if (pg > 0)
        printf("PostgreSQL   kyfc first row %.0f us (open, one row, close), %.1f us after a full stream, "
               "%.0f rows/second\n",
               timeOf("BM_FirstRow_Kyfc_Postgres"), g_firstRow["kyfc-postgres"], pg);
    // The databases are globals; resetting them here destroys them before main returns, not during
    // static destruction.
    g_postgres.reset();
    g_sqlite.reset();
    return 0;
}
