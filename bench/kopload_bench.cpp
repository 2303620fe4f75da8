// The data viewer's collection load over an event table crowded by other
// collections: KopCollection::Load of a collection with 10,000 rows in a
// database whose event table also holds 1,000,000 rows of other
// collections, against the same load in a database that holds only its own
// rows, in the same run.  Goal: at most 1.2 times the reference, since each
// event probe stops at the collection's first row.
#include "formatter.h"
#include "kopcollection.h"
#include "kopmessage.h"
#include "kydb.h"
#include "kyfc.h"
#include "testdb.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The load's messages and pre-processing windows are the model tests'
// recording fakes (kopseamfakes.cpp).

namespace {

using Clock = std::chrono::steady_clock;
const char* const kSegments = "V_375904118_F_5_E_7_8_0";

// Formats a collection of `rows` SQL segments into db; answers its number.
long FormatRows(qeltest::TestDatabase& db, const char* name, int rows)
{
    char path[] = "/tmp/kopload-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return -1;
    std::string text = std::string("QELDAT 1\nc\t") + name + "\t2026-03-01 10:00:00\tbench\nf\t1\t375904118\t5\t8.0\n";
    for (int i = 0; i < rows; ++i)
        text += "e\t1\t7\t2026-03-01 10:00:00\t0\t" + std::to_string(i % 97) + "\tselect " + std::to_string(i) +
                "\t111\tA1\n";
    text += "z\t2026-03-01 10:05:00\n";
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    std::unique_ptr<qelsql::Session> session = db.Logon();
    std::string why;
    int64_t number = -1;
    nodeformat::FormatRequest request;
    request.dataFile = path;
    bool ok = written && nodeformat::EnsureSchema(*session, &why) &&
              nodeformat::FormatCollection(*session, request, &number, &why);
    unlink(path);
    if (!ok) fprintf(stderr, "format failed: %s\n", why.c_str());
    return ok ? static_cast<long>(number) : -1;
}

// Copies the collection's rows 100 times under other collection numbers
// placed before and after it, through SQLite itself.
bool Crowd(qeltest::TestDatabase& db, long number)
{
    sqlite3* h = nullptr;
    if (sqlite3_open(db.File().c_str(), &h) != SQLITE_OK) return false;
    std::vector<std::string> columns;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, (std::string("PRAGMA table_info(") + kSegments + ")").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    std::string list, select;
    for (const std::string& c : columns) {
        list += (list.empty() ? "" : ", ") + c;
        bool isNumber = c == "COLLECTION_NUMBER" || c == "collection_number";
        select += (select.empty() ? "" : ", ") +
                  (isNumber ? "CASE WHEN x % 2 = 0 THEN " + std::to_string(number) + " + x ELSE " +
                                  std::to_string(number) + " - x END"
                            : "t." + c);
    }
    std::string sql = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100) INSERT INTO " +
                      std::string(kSegments) + " (" + list + ") SELECT " + select + " FROM " + kSegments +
                      " t CROSS JOIN n WHERE t.COLLECTION_NUMBER = " + std::to_string(number);
    char* err = nullptr;
    bool ok = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok) fprintf(stderr, "crowding failed: %s\n", err ? err : "?");
    sqlite3_free(err);
    sqlite3_prepare_v2(h, (std::string("SELECT COUNT(*) FROM ") + kSegments).c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) printf("event table rows: %lld\n", (long long)sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return ok;
}

// The median of `runs` loads of the collection, in seconds.
double MedianLoad(qeltest::TestDatabase& target, qeltest::TestDatabase& repository, long number, int runs,
                  int* events)
{
    KYDB_Connection::ConnectToTarget(KYST_String(target.Connect()));
    KYDB_Connection::ConnectToRepository(KYST_String(repository.Connect()));
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        KopCollection c(KYVA_Int(static_cast<int>(number)), "bench", KYST_String(target.Connect()));
        Clock::time_point t0 = Clock::now();
        c.Load();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        *events = c.m_events.Count();
        if (i > 0) times.push_back(s);   // the first load makes the view tables
    }
    KYDB_Connection::DisconnectTarget();
    KYDB_Connection::DisconnectRepository();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    KyfcInit();
    std::string why;
    auto crowded = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    auto alone = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    auto repoA = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    auto repoB = qeltest::TestDatabase::Make(qelsql::Backend::Sqlite, &why);
    if (!crowded || !alone || !repoA || !repoB) {
        fprintf(stderr, "no SQLite database: %s\n", why.c_str());
        return 1;
    }
    long a = FormatRows(*crowded, "crowded", 10000), b = FormatRows(*alone, "alone", 10000);
    if (a < 0 || b < 0 || !Crowd(*crowded, a)) return 1;
    int eventsA = 0, eventsB = 0;
    double tCrowded = MedianLoad(*crowded, *repoA, a, 201, &eventsA);
    double tAlone = MedianLoad(*alone, *repoB, b, 201, &eventsB);
    const double ratio = tCrowded / tAlone;
    printf("collection load, 10,000 rows (median of 201): %.3f ms beside 1,000,000 rows of other collections, %.3f ms alone: "
           "%.2fx (goal <= 1.2x)%s; events %d and %d\n",
           tCrowded * 1000, tAlone * 1000, ratio, ratio <= 1.2 ? "" : "  ABOVE GOAL", eventsA, eventsB);
    return 0;
}
