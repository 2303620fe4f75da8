// A data view's fetch against SQLite itself: a standard data view over
// 1,000,000 Execute events of one collection (six items, no sort, no limit;
// then sorted, limit 15) fetched by KopResultSet on its worker thread,
// beside the same generated statement, translated, stepped through SQLite's
// C API on the same file in the same run into the same kind of values (a
// row object per row holding a copy of each column's value).
// Goals: the first row at most 1.2 times the reference's, rows per second at
// least 0.8 times.  The PostgreSQL figures (when the tests' cluster runs) are
// printed beside, with no goal.
#include "formatter.h"
#include "kopcollection.h"
#include "kopdataview.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "kopresultset.h"
#include "kyfc.h"
#include "testdb.h"
#include "translate.h"

#include <sqlite3.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The model's messages and pre-processing windows are the model tests'
// recording fakes (kopseamfakes.cpp).

namespace {

// The rows Fill adds, on top of the one call it formats.
const int kRows = 1000000;
// FetchThroughSqlite reads the result columns by position in this order, so a change here must be
// made there too. Open replaces the first with a StampedItem, so that one must be an integer.
const char* const kItems[] = {"SESSION_ID_END", "SQL_TEXT_HASH_END", "LIB_CACHE_ADDR_END",
                              "UCPU_END",       "PHYSICAL_READS_END", "ROW_COUNT_END"};
using Clock = std::chrono::steady_clock;

// Keeps fractions of a millisecond, which the first-row times need.
double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// When the worker's first row was read (the first define of a fetch
// records it).
std::atomic<int64_t> g_firstRead{0};

// An integer value that notes the clock the first time it is read from a statement, then acts as a
// plain KYVA_Int. The time goes into a global because the read happens on the worker thread while
// FetchThroughView waits on another.
class StampedInt : public KYVA_Int {
public:
    // A clone is a plain integer holding the value alone, so copies kept for rows neither stamp
    // the time again nor carry the flag.
    KYEL_Element* Clone() const override { return new KYVA_Int(Get()); }
    bool ReadFrom(const qelsql::Statement& st, int col, qelsql::Error* err) override
    {
        // Stamped before the value is read, so the figure marks when the first row became
        // available, the same point the SQLite side takes.
        if (!m_stamped) {
            m_stamped = true;
            g_firstRead = Clock::now().time_since_epoch().count();
        }
        return KYVA_Int::ReadFrom(st, col, err);
    }

private:
    // Belongs to the object and is never cleared: another fetch is stamped only through a new
    // object from CreateValue.
    bool m_stamped = false;
};

// The view's first column, as an event item whose define stamps the time.
class StampedItem : public KopAggregateItem {
public:
    // Takes the name and table of the real column, so it stands for that column in the view, but
    // fixes the type to integer to match what CreateValue returns.
    StampedItem(KopEvent* owner, KopItem* column) : KopAggregateItem(owner)
    {
        SetName(column->GetName());
        SetDataType(kKopItemInteger);
        SetTable(column->GetTable());
    }
    // Cloning keeps the derived type, so a copied item still creates stamping values.
    KYEL_Element* Clone() const override { return new StampedItem(*this); }
    // A new value each time, with its flag clear, so a later fetch can record its own first row.
    KYVA_Value* CreateValue() const override { return new StampedInt; }
};

// The result of one run on either side, or the best of several.
struct Figures {
    double firstMs = 0, totalMs = 0;
    int rows = 0;
    // 1,000,000 rows in 500 ms give 2,000,000 rows per second; a run that measured nothing gives 0
    // and avoids a division by zero.
    double Rate() const { return totalMs > 0 ? rows / (totalMs / 1000) : 0; }
};

// Formats one call, then adds kRows rows of the collection to its table.
bool Fill(qeltest::TestDatabase& db, long* number, std::string* table)
{
    std::unique_ptr<qelsql::Session> s = db.Logon();
    std::string why;
    // The schema must be in place before FormatCollection writes to it.
    if (!nodeformat::EnsureSchema(*s, &why)) return false;
    char path[] = "/tmp/kopfetch_XXXXXX";
    int fd = mkstemp(path);
    // A minimal data file with one event 9 line. Formatting it gives the collection its number and
    // a row in the event table to which the bulk rows are added.
    std::string text = "QELDAT 1\nc\tbench\t2026-03-01 10:00:00\tbench\nf\t1\t375904118\t5\t8.0\n"
                       "e\t1\t9\t2026-03-01 10:00:00\t0\t2026-03-01 10:00:01\t0";
    // Adds 54 fields, 27 pairs of 1 and 2, to complete the event line; the newline that ends it
    // comes with the closing record.
    for (int i = 0; i < 27; ++i) text += "\t1\t2";
    text += "\nz\t2026-03-01 10:05:00\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    close(fd);
    nodeformat::FormatRequest request;
    request.dataFile = path;
    int64_t n = 0;
    bool ok = nodeformat::FormatCollection(*s, request, &n, &why);
    // Removed before the result is looked at, so the file goes whether or not formatting
    // succeeded.
    unlink(path);
    if (!ok) {
        fprintf(stderr, "kopfetch_bench: %s\n", why.c_str());
        return false;
    }
    *number = static_cast<long>(n);
    *table = "V_375904118_F_5_E_9_8_0";
    // The relationship tables pre-processing makes; no relation applies.
    db.Exec("CREATE TABLE QEL_PHD_HEADER (HEADER_ID INTEGER, FACILITY_VERSION VARCHAR(16), FACILITY_NUMBER "
            "INTEGER, VENDOR INTEGER)");
    // Just the collection number and the six items the view shows are filled in. The order must
    // match both the SELECT and the parameters below.
    const std::string cols = "COLLECTION_NUMBER, SESSION_ID_END, SQL_TEXT_HASH_END, LIB_CACHE_ADDR_END, UCPU_END, "
                             "PHYSICAL_READS_END, ROW_COUNT_END";
    // The server generates the rows itself, with the same formulas as the SQLite loop below; keep
    // the two alike. For g = 1000 both give session 0, hash 1000, ADDR1000, 500.0, 23 and 0.
    if (db.GetBackend() == qelsql::Backend::Postgres) {
        db.Exec("INSERT INTO " + *table + " (" + cols + ") SELECT " + std::to_string(n) +
                ", g % 50, g, 'ADDR' || g, g * 0.5, g % 977, g % 100 FROM generate_series(1, " +
                std::to_string(kRows) + ") g");
        // Gives the planner statistics for the rows just loaded before any query is timed.
        db.Exec("ANALYZE " + *table);
        return true;
    }
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.File().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    // One transaction around the whole load: without it SQLite would commit a million times.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(h, ("INSERT INTO " + *table + " (" + cols + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").c_str(),
                       -1, &ins, nullptr);
    for (int g = 1; g <= kRows; ++g) {
        const std::string address = "ADDR" + std::to_string(g);
        sqlite3_bind_int64(ins, 1, n);
        sqlite3_bind_int(ins, 2, g % 50);
        sqlite3_bind_int(ins, 3, g);
        // address is destroyed at the end of each pass, so SQLite is told to take its own copy.
        sqlite3_bind_text(ins, 4, address.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 5, g * 0.5);
        sqlite3_bind_int(ins, 6, g % 977);
        sqlite3_bind_int(ins, 7, g % 100);
        sqlite3_step(ins);
        // A statement that has been stepped must be reset before values can be bound to it again.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    ok = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(h);
    return ok;
}

// Runs one fetch as the viewer does, with Prepare on this thread and KopFetchThreadProc on a
// worker. The result set is new for each run and must outlive the worker, which holds its address;
// waiting for the thread to end ensures that.
Figures FetchThroughView(KopDataView* view)
{
    KopResultSet rs;
    rs.m_pDataView = view;
    g_firstRead = 0;
    // The clock covers Prepare and the start of the thread. Because the wait polls with Sleep(1),
    // the total can run over by about the length of one sleep.
    const Clock::time_point start = Clock::now();
    rs.Prepare();
    int handle = KYUT_Workbench::CreateThread(KopFetchThreadProc, &rs, "Select data thread");
    while (KYUT_Workbench::ThreadStatus(handle) == KY_STATUS_RUNNING) Sleep(1);
    Figures f;
    // Taken before DeleteThread, so releasing the thread isn't counted.
    f.totalMs = Millis(Clock::now() - start);
    KYUT_Workbench::DeleteThread(handle);
    // The stamp is a raw tick count of the same steady clock, turned back into a time point so
    // that start can be subtracted.
    f.firstMs = Millis(Clock::time_point(Clock::duration(g_firstRead.load())) - start);
    // Read only after the worker has stopped running, when the count is final.
    f.rows = rs.m_nRowCount;
    return f;
}

// The reference's row: a copy of each column's value.
struct CRow {
    int session, hash, reads, rowCount;
    std::string address;
    double cpu;
};

// The timed span includes translating, opening, preparing, reading and closing, since the view's
// run also starts from nothing. A limit of 0 means all rows. A failed translation returns zero
// figures, which Print turns into a ratio of 0.
Figures FetchThroughSqlite(const std::string& file, const KYST_String& sql, int limit)
{
    Figures f;
    const Clock::time_point start = Clock::now();
    qelsql::Translation t;
    qelsql::Error err;
    if (!qelsql::Translate(sql.Str(), qelsql::Backend::Sqlite, nullptr, &t, &err)) return f;
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, t.sql.c_str(), -1, &st, nullptr);
    std::vector<std::unique_ptr<CRow>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // rows is still empty only at the first row. The time is taken before its values are
        // copied, as StampedInt does.
        if (rows.empty()) f.firstMs = Millis(Clock::now() - start);
        auto row = std::make_unique<CRow>();
        row->session = sqlite3_column_int(st, 0);
        row->hash = sqlite3_column_int(st, 1);
        // SQLite's text pointer holds only until the next step, so the bytes are copied into the
        // row.
        row->address.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        row->cpu = sqlite3_column_double(st, 3);
        row->reads = sqlite3_column_int(st, 4);
        row->rowCount = sqlite3_column_int(st, 5);
        rows.push_back(std::move(row));
        // Stops as soon as the last wanted row is stored: with limit 15 there is no sixteenth
        // step.
        if (limit > 0 && static_cast<int>(rows.size()) >= limit) break;
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    // The rows are freed on return, after this reading, so destroying them isn't part of the
    // total.
    f.totalMs = Millis(Clock::now() - start);
    f.rows = static_cast<int>(rows.size());
    return f;
}

// The best of three runs (the machine is shared): the least first-row and
// the least total time.
template <typename Run> Figures Best(Run run)
{
    Figures best = run();
    for (int i = 0; i < 2; ++i) {
        Figures f = run();
        // The two minima are kept apart and may come from different runs; the row count stays that
        // of the first run.
        if (f.firstMs < best.firstMs) best.firstMs = f.firstMs;
        if (f.totalMs < best.totalMs) best.totalMs = f.totalMs;
    }
    return best;
}

// Holds one opened collection and its view. Members are destroyed in reverse order, so owner goes
// before the collection it was built on. view and exec are plain pointers that this struct doesn't
// delete.
struct Model {
    std::unique_ptr<KopCollection> collection;
    std::unique_ptr<KopMultiView> owner;
    KopDataView* view = nullptr;
    KopEvent* exec = nullptr;
};

// Connects the shared target and repository, then builds the model over them. The connections stay
// open for the later fetches, so main must disconnect before it opens a model on other databases.
bool Open(qeltest::TestDatabase& target, qeltest::TestDatabase& repo, long number, Model* m)
{
    repo.Exec("CREATE TABLE QEL_PRIMARY_ITEMS (ITEM_NUMBER INTEGER, EVENT_NUMBER INTEGER, ITEM_DESC VARCHAR(200))");
    KYDB_Connection::ConnectToTarget(KYST_String(target.Connect()));
    KYDB_Connection::ConnectToRepository(KYST_String(repo.Connect()));
    m->collection = std::make_unique<KopCollection>(KYVA_Int(static_cast<int>(number)), "bench",
                                                    KYST_String(target.Connect()));
    // Facilities are loaded first, then events, and only then can the Execute event be looked up
    // by name.
    m->collection->LoadFacilities();
    m->collection->LoadEvents();
    m->exec = m->collection->FindEventByName("Execute");
    if (!m->exec) return false;
    m->owner = std::make_unique<KopMultiView>(m->collection.get(), 1);
    m->view = new KopDataView(m->owner.get());
    m->owner->AddDataView(m->view);
    m->view->SetEvent(m->exec);
    for (const char* name : kItems) {
        KopItem* item = m->exec->FindItem(name);
        if (!item) return false;
        // Both lists are empty only for the first name, so SESSION_ID_END goes in as the stamping
        // aggregate item and the other five as ordinary event items.
        if (m->view->m_displayEventItems.IsEmpty() && m->view->m_displayAggregateItems.IsEmpty()) {
            auto* stamped = new StampedItem(m->exec, item);
            m->exec->AdoptItem(stamped, true);
            m->view->m_displayAggregateItems.Append(stamped);
        } else {
            m->view->m_displayEventItems.Append(item);
        }
    }
    // The unsorted, unlimited case that is measured first; Sorted changes it later.
    m->view->m_rowLimit.Set(0);
    m->view->m_pSortItem = nullptr;
    return true;
}

// Changes the view in place with no way back here, so the unsorted runs must be finished first.
// The limit of 15 must equal the one main passes to FetchThroughSqlite.
void Sorted(Model& m)
{
    m.view->m_pSortItem = m.exec->FindItem("UCPU_END");
    m.view->m_bSortDescending = 1;
    m.view->m_rowLimit.Set(15);
}

// The two ratios point opposite ways. First-row times of 6 ms against 5 ms give 1.2, the most
// allowed; rates of 800,000 against 1,000,000 give 0.8, the least allowed.
void Print(const char* what, const Figures& layer, const Figures& plain)
{
    const double first = plain.firstMs > 0 ? layer.firstMs / plain.firstMs : 0;
    const double rate = plain.Rate() > 0 ? layer.Rate() / plain.Rate() : 0;
    printf("%-22s first row: view %.2f ms, SQLite C API %.2f ms: %.2fx (goal <= 1.2x)%s\n", what, layer.firstMs,
           plain.firstMs, first, first <= 1.2 ? "" : "  ABOVE GOAL");
    printf("%-22s rows/second: view %.0f (%d rows, %.1f ms), SQLite C API %.0f (%.1f ms): %.2fx (goal >= 0.8x)%s\n",
           "", layer.Rate(), layer.rows, layer.totalMs, plain.Rate(), plain.totalMs, rate,
           rate >= 0.8 ? "" : "  BELOW GOAL");
}

}  // namespace

int main()
{
    // Without buffering, figures appear as soon as they are printed and keep their order with the
    // messages on stderr.
    setvbuf(stdout, nullptr, _IONBF, 0);
    KyfcInit();
    std::string why;
    auto target = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    // Tried only when target exists, so the single test of repo below covers both databases.
    auto repo = target ? qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why) : nullptr;
    long number = 0;
    std::string table;
    // Declared after the databases, so it is destroyed before them.
    Model m;
    // The order is needed: Fill makes the collection and sets number, which Open then loads.
    if (!repo || !Fill(*target, &number, &table) || !Open(*target, *repo, number, &m)) {
        fprintf(stderr, "kopfetch_bench: no SQLite collection: %s\n", why.c_str());
        return 1;
    }
    // Once each to warm the file's pages, then measured.
    FetchThroughSqlite(target->File(), m.view->GetSql(), 0);
    FetchThroughView(m.view);
    Figures layer = Best([&] { return FetchThroughView(m.view); });
    // The reference runs the text held in the view's m_sql, so both sides execute the same
    // generated statement.
    Figures plain = Best([&] { return FetchThroughSqlite(target->File(), m.view->m_sql, 0); });
    Print("unsorted, no limit", layer, plain);
    Sorted(m);
    // The sort and limit have changed, so the SQL is asked for again before measuring; this
    // untimed run also warms the pages it reads.
    FetchThroughSqlite(target->File(), m.view->GetSql(), 15);
    layer = Best([&] { return FetchThroughView(m.view); });
    plain = Best([&] { return FetchThroughSqlite(target->File(), m.view->m_sql, 15); });
    Print("sorted, limit 15", layer, plain);
    // Open will connect the same shared target and repository to PostgreSQL, so the SQLite
    // connections are closed first.
    KYDB_Connection::DisconnectTarget();
    KYDB_Connection::DisconnectRepository();

    auto pgTarget = qeltest::TestDatabase::Make(qelsql::Backend::Postgres, &why);
    auto pgRepo = pgTarget ? qeltest::TestDatabase::Make(qelsql::Backend::Postgres, &why) : nullptr;
    Model pm;
    long pgNumber = 0;
    if (pgRepo && Fill(*pgTarget, &pgNumber, &table) && Open(*pgTarget, *pgRepo, pgNumber, &pm)) {
        // An unmeasured warm-up, as on the SQLite side.
        FetchThroughView(pm.view);
        Figures all = Best([&] { return FetchThroughView(pm.view); });
        Sorted(pm);
        Figures top = Best([&] { return FetchThroughView(pm.view); });
        printf("PostgreSQL             unsorted: first row %.2f ms, %.0f rows/second (%d rows); sorted, limit 15: "
               "first row %.2f ms, %.1f ms in all\n",
               all.firstMs, all.Rate(), all.rows, top.firstMs, top.totalMs);
        KYDB_Connection::DisconnectTarget();
        KYDB_Connection::DisconnectRepository();
    } else {
        // Missing PostgreSQL figures aren't a failure: the program still returns 0.
        fprintf(stderr, "kopfetch_bench: PostgreSQL figures left out: %s\n", why.c_str());
    }
    return 0;
}
