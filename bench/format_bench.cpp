// The node's formatter against SQLite itself: a data file of the
// collector's form (1,000,000 events of the server facility: statements,
// parse, execute and fetch calls, waits) formatted into a SQLite file, beside
// SQLite's own bulk insert of the same rows in the same run: the same file
// read and split line by line, prepared INSERTs into the same tables and
// indexes (made by the formatter beforehand), one transaction per commit
// interval.  Goals: at least 0.8 times the reference's rate, and the same
// peak memory formatting 100,000 and 1,000,000 events.  The PostgreSQL time
// (when the tests' cluster runs) is printed beside, with no goal.
#include "formatter.h"
#include "catalogue.h"
#include "testdb.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Handed to the formatter as commitAfter and used by Reference as its own commit interval, so both
// sides change together.
const int64_t kCommitAfter = 1000;

// Converts whatever tick the steady clock has into fractional seconds.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The process's peak resident memory, kB.
long PeakKb()
{
    // VmHWM is a high-water mark that doesn't fall when memory is freed, so readings can only be
    // compared in the order they were taken. The result stays -1 when the file can't be opened or
    // has no such line.
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
    if (f) fclose(f);
    return kb;
}

// A data file of `events` events in the collector's form.
std::string WriteDataFile(const std::string& path, long events)
{
    // The number 5 and version 8.0 here must agree with the f record written below and with the
    // lookup in Reference, since the columns of each event line come from this definition.
    const nodeformat::FacilityDef& f = *nodeformat::FindFacility(nodeformat::kServerVendor, 5, "8.0");
    FILE* out = fopen(path.c_str(), "w");
    fprintf(out, "QELDAT 1\nc\tbench\t2026-01-05 10:00:00\tbench\np\tLinux\nf\t1\t375904118\t5\t8.0\n");
    // Events cycle through these six entries, with 10 listed twice: of 1,000,000 events, 333,333
    // are event 10.
    const int order[] = {7, 8, 9, 10, 10, 13};
    // A fixed seed makes the files the same from run to run, and makes the event lines of a
    // shorter file the beginning of a longer one's.
    unsigned long state = 1;
    for (long i = 0; i < events; ++i) {
        const nodeformat::EventDef& e = *f.FindEvent(order[i % 6]);
        fprintf(out, "e\t1\t%d", e.number);
        for (const nodeformat::ColumnDef& c : nodeformat::EventColumns(f, e)) {
            state = state * 1103515245 + 12345;
            // The low bits of such a generator repeat quickly, so the lowest 8 are dropped. The
            // first state is 1103527590, which gives 4310654 after the shift and r = 10654.
            unsigned long r = (state >> 8) % 100000;
            switch (c.type) {
            // The time follows the event index: i = 3725 gives 10:02:05. It wraps after 3,600
            // events, so it stays before the closing record's 11:00:00.
            case nodeformat::ItemType::Date: fprintf(out, "\t2026-01-05 10:%02ld:%02ld", (i / 60) % 60, i % 60); break;
            // The fraction is padded to three digits, so r = 5007 becomes 5.007 and not 5.7.
            case nodeformat::ItemType::Float: fprintf(out, "\t%lu.%03lu", r / 1000, r % 1000); break;
            case nodeformat::ItemType::Integer: fprintf(out, "\t%lu", r); break;
            case nodeformat::ItemType::LongText: fprintf(out, "\tSELECT COL_%lu FROM DEMO_TABLE WHERE KEY_ID = :1", r); break;
            // Other types get eight hex digits: r = 10654 is written as 0000299E.
            default: fprintf(out, "\t%08lX", r); break;
            }
        }
        fputc('\n', out);
    }
    // Written for zero events too, so the empty file still has its header and closing record.
    fprintf(out, "z\t2026-01-05 11:00:00\n");
    fclose(out);
    return path;
}

// Formats one file in a new session and times FormatCollection alone: the logon comes before the
// clock starts. The time is stored on failure as well, so callers must look at the result first.
bool Format(qeltest::TestDatabase& db, const std::string& file, double* seconds)
{
    std::unique_ptr<qelsql::Session> s = db.Logon();
    nodeformat::FormatRequest request;
    request.dataFile = file;
    request.commitAfter = kCommitAfter;
    int64_t number = 0;
    std::string why;
    Clock::time_point t0 = Clock::now();
    // The session is tested first, so a failed logon is never dereferenced; it is reported with an
    // empty reason.
    bool ok = s && nodeformat::FormatCollection(*s, request, &number, &why);
    *seconds = Seconds(Clock::now() - t0);
    if (!ok) fprintf(stderr, "format failed: %s\n", why.c_str());
    return ok;
}

// SQLite's own bulk insert of the file's rows into the tables that the
// formatter made (an empty format makes them).
bool Reference(qeltest::TestDatabase& db, const std::string& file, double* seconds)
{
    const nodeformat::FacilityDef& f = *nodeformat::FindFacility(nodeformat::kServerVendor, 5, "8.0");
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.File().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    // SQLite can't switch to or from WAL inside a transaction, so this comes before the first
    // BEGIN.
    sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    struct Table {
        // One statement per event number, prepared before the clock starts, reset after each row
        // and finalized after the clock stops.
        sqlite3_stmt* insert = nullptr;
        // In the order of the fields on an event line, which is also the order of the parameters
        // after the first.
        std::vector<nodeformat::ColumnDef> columns;
    };
    std::map<int, Table> tables;
    for (const nodeformat::EventDef& e : f.events) {
        Table& t = tables[e.number];
        t.columns = nodeformat::EventColumns(f, e);
        // For columns A and B the text becomes INSERT INTO T (COLLECTION_NUMBER, A, B) VALUES (?,
        // ?, ?).
        std::string sql = "INSERT INTO " + nodeformat::EventTableName(f, e) + " (COLLECTION_NUMBER";
        std::string values = "?";
        for (const auto& c : t.columns) {
            sql += ", " + c.name;
            values += ", ?";
        }
        sql += ") VALUES (" + values + ")";
        // Preparing fails if the table doesn't exist, which is why main formats the empty file
        // into this database first.
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &t.insert, nullptr) != SQLITE_OK) return false;
    }
    // Preparing is left out of the time, while reading and splitting the file is counted, as the
    // formatter has to do that work too.
    Clock::time_point t0 = Clock::now();
    std::ifstream in(file);
    std::string line;
    int64_t rows = 0;
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    while (std::getline(in, line)) {
        // Header and closing records are passed over; only event lines become rows.
        if (line.compare(0, 2, "e\t") != 0) continue;
        // In "e\t1\t10\t..." the event number starts at index 4, which holds because the facility
        // field is the single digit 1. Here b is 6, the tab that ends the number.
        size_t a = 4, b = line.find('\t', a);
        Table& t = tables[atoi(line.c_str() + a)];
        sqlite3_bind_int64(t.insert, 1, 1);
        for (size_t i = 0; i < t.columns.size(); ++i) {
            // Steps over the tab that ended the previous field. After the last field find returns
            // npos, and the length is then taken from the end of the line.
            a = b + 1;
            b = line.find('\t', a);
            const char* v = line.c_str() + a;
            int n = static_cast<int>((b == std::string::npos ? line.size() : b) - a);
            switch (t.columns[i].type) {
            // Parameters count from 1 and the first is the collection number, so column 0 binds to
            // parameter 2. atoll and atof stop at the tab, so these two need no length.
            case nodeformat::ItemType::Integer: sqlite3_bind_int64(t.insert, int(i) + 2, atoll(v)); break;
            case nodeformat::ItemType::Float: sqlite3_bind_double(t.insert, int(i) + 2, atof(v)); break;
            // The field isn't null-terminated, so its length is passed; SQLite must copy it
            // because the next getline overwrites the buffer.
            default: sqlite3_bind_text(t.insert, int(i) + 2, v, n, SQLITE_TRANSIENT); break;
            }
        }
        if (sqlite3_step(t.insert) != SQLITE_DONE) return false;
        sqlite3_reset(t.insert);
        // Rows of all tables share one counter, so a transaction spans tables: with 1000, row 1000
        // closes the first and row 1001 falls in the second.
        if (++rows % kCommitAfter == 0) {
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        }
    }
    // Commits the rows after the last full interval: 500 of them for 1,500 rows, none for
    // 1,000,000.
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    *seconds = Seconds(Clock::now() - t0);
    for (auto& t : tables) sqlite3_finalize(t.second.insert);
    sqlite3_close(h);
    return true;
}

// Reports why a database couldn't be made and leaves the decision to the caller: main stops
// without SQLite but merely skips PostgreSQL.
std::unique_ptr<qeltest::TestDatabase> Make(qelsql::Backend backend)
{
    std::string why;
    std::unique_ptr<qeltest::TestDatabase> db = qeltest::TestDatabase::Make(backend, &why);
    if (!db) fprintf(stderr, "no %s database: %s\n", backend == qelsql::Backend::Sqlite ? "SQLite" : "PostgreSQL",
                     why.c_str());
    return db;
}

}  // namespace

int main(int argc, char** argv)
{
    const long full = argc > 1 ? atol(argv[1]) : 1000000, modest = full / 10;
    // mkdtemp writes the final name over the X characters, so this must be a writable array, and
    // it is copied into base only afterwards.
    char dir[] = "/tmp/qelfmt-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string base = dir;
    const std::string smallFile = WriteDataFile(base + "/modest.dat", modest);
    const std::string largeFile = WriteDataFile(base + "/full.dat", full);
    const std::string emptyFile = WriteDataFile(base + "/empty.dat", 0);

    double tSmall = 0, tLarge = 0, tRef = 0, tEmpty = 0;
    // Each timed format starts in a database of its own. The third takes the empty format, then
    // the reference's rows.
    auto a = Make(qelsql::Backend::Sqlite), b = Make(qelsql::Backend::Sqlite), c = Make(qelsql::Backend::Sqlite);
    if (!a || !b || !c) return 1;
    // The order matters because the peak only rises: the small file must come before the large
    // one, and the reference runs after the last reading so its memory isn't counted.
    long before = PeakKb();
    if (!Format(*a, smallFile, &tSmall)) return 1;
    long peakSmall = PeakKb();
    if (!Format(*b, largeFile, &tLarge)) return 1;
    long peakLarge = PeakKb();
    if (!Format(*c, emptyFile, &tEmpty) || !Reference(*c, largeFile, &tRef)) return 1;

    // Both sides handle the same rows, so the ratio of rates is the inverse ratio of times: 4 s
    // for the reference and 5 s for the formatter give 0.8.
    const double ratio = tRef / tLarge;
    printf("events %ld: formatter %.2f s (%.0f events/s), SQLite bulk insert %.2f s: %.2fx (goal >= 0.8x)%s\n",
           full, tLarge, full / tLarge, tRef, ratio, ratio >= 0.8 ? "" : "  BELOW GOAL");
    // Growth up to a twentieth of the smaller peak passes as the same memory: 40,000 kB allows
    // 2,000 kB more.
    printf("peak memory: %ld kB before, %ld kB after %ld events, %ld kB after %ld events%s\n", before, peakSmall,
           modest, peakLarge, full, peakLarge - peakSmall <= peakSmall / 20 ? "" : "  GROWS");
    if (auto pg = Make(qelsql::Backend::Postgres)) {
        double tPg = 0;
        if (Format(*pg, largeFile, &tPg))
            printf("PostgreSQL: formatter %.2f s (%.0f events/s)\n", tPg, full / tPg);
    }
    // rmdir removes only an empty directory, so the three files go first.
    for (const std::string& f : {smallFile, largeFile, emptyFile}) remove(f.c_str());
    rmdir(dir);
    return 0;
}
