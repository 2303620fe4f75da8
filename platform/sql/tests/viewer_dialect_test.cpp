// The data viewer's statements on both back ends: ROWNUM before DISTINCT and
// COUNT, NVL, TO_CHAR and TO_DATE with afternoon times, SELECT ... INTO, a
// block calling a stored routine, the catalogue views of the user's own
// tables and indexes, and elapsed.  Each case runs the viewer's own text and
// compares the rows, which are the same on both back ends.
#include "testdb.h"

#include <algorithm>

namespace {

using qeltest::RunSql;
using qeltest::Value;
using qelsql::Backend;
using qelsql::Error;
using Rows = std::vector<std::string>;

class ViewerDialect : public qeltest::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!db_) return;
        // SQLite has no date type and keeps the times as text; on PostgreSQL TIMESTAMP(0) holds
        // whole seconds, so both give back the same values.
        const std::string date = GetParam() == Backend::Sqlite ? "TEXT" : "TIMESTAMP(0)";
        // Later expectations are worked out from these rows. Event 701 has an afternoon time, nano
        // parts 250 and 750 and null redo sizes; 702 falls just after midnight, where a 12-hour
        // clock must say 12; 703 has no start or end. The fetch counts 5, 5, 7, 9, 11 are inserted
        // in that order, and the ROWNUM cases without ORDER BY rely on the rows being read back in
        // it.
        db_->Exec("CREATE TABLE QEL_COLLECTION (COLLECTION_ID INTEGER, COLLECTION_NAME VARCHAR(40), START_TIME " +
                  date + ", END_TIME " + date + ", SCHEDULED_BY VARCHAR(30), MS_GRANULARITY INTEGER);"
                  "INSERT INTO QEL_COLLECTION VALUES (12, 'night''s run', '2026-03-04 14:30:05', "
                  "'2026-03-04 23:59:58', 'ops', 1000);"
                  "CREATE TABLE EXEC_EVENTS (COLLECTION_NUMBER INTEGER, SQL_TEXT_HASH INTEGER, TIMESTAMP " +
                  date + ", TIMESTAMP_START " + date + ", TIMESTAMP_NANO_START INTEGER, TIMESTAMP_END " + date +
                  ", TIMESTAMP_NANO_END INTEGER, SORT_ROWS_START INTEGER, SORT_ROWS_END INTEGER, "
                  "REDO_SIZE_START INTEGER, REDO_SIZE_END INTEGER, LIB_CACHE_ADDR_END INTEGER);"
                  "INSERT INTO EXEC_EVENTS VALUES (12, 701, '2026-03-04 14:30:05', '2026-03-04 14:00:00', 250, "
                  "'2026-03-04 14:00:02', 750, 10, 25, NULL, NULL, 5);"
                  "INSERT INTO EXEC_EVENTS VALUES (12, 702, '2026-03-04 00:15:00', '2026-03-04 00:00:00', 0, "
                  "'2026-03-04 00:01:00', 0, 1, 2, 100, 160, 6);"
                  "INSERT INTO EXEC_EVENTS VALUES (12, 703, '2026-03-04 12:00:00', NULL, 0, NULL, 0, 0, 0, 0, 0, 7);"
                  "CREATE TABLE FETCH_EVENTS (COLLECTION_NUMBER INTEGER, SQL_TEXT_HASH INTEGER, ROW_COUNT INTEGER);"
                  "INSERT INTO FETCH_EVENTS VALUES (12, 701, 5);"
                  "INSERT INTO FETCH_EVENTS VALUES (12, 701, 5);"
                  "INSERT INTO FETCH_EVENTS VALUES (12, 701, 7);"
                  "INSERT INTO FETCH_EVENTS VALUES (12, 701, 9);"
                  "INSERT INTO FETCH_EVENTS VALUES (12, 701, 11);"
                  "CREATE TABLE QEL_PREPROC_COLLECTIONS (HEADER_ID INTEGER, VENDOR INTEGER, FACILITY_NUMBER INTEGER, "
                  "FACILITY_VERSION INTEGER, PP_DESC VARCHAR(40), COLLECTION_ID INTEGER, COLLECTION_NAME "
                  "VARCHAR(40), PP_FORMAT_DATE " + date + ")");
        s_ = db_->Logon();
        ASSERT_TRUE(s_);
    }

    // A member of the derived class, so the session is destroyed before the base class's database.
    std::unique_ptr<qelsql::Session> s_;
};

// The binds stand in the order of the marker numbers. A row is its columns joined by a bar, with a
// null written as nothing, so "703|" holds a null elapsed.
struct Case {
    const char* id;
    const char* sql;
    std::vector<Value> binds;
    Rows rows;
    bool sorted;   // rows compared in sorted order (no ORDER BY in the text)
};

TEST_P(ViewerDialect, TheViewersQueriesAnswerAlikeOnBothBackEnds)
{
    // ROWNUM < 4 takes 5, 5, 7 and DISTINCT leaves 5 and 7; a limit after DISTINCT would have
    // added 9. COUNT with ROWNUM=1 answers 1 although three events match, and 0 where there are
    // none. The redo difference is 160 - 100 = 60 for 702 and null, made 0, for 701. elapsed for
    // 701 is 2 seconds plus (750 - 250) / 1000, the collection's granularity, which gives 2.5.
    const Case cases[] = {
        {"count-rownum-finds-one-of-many",
         "SELECT COUNT (*) FROM EXEC_EVENTS WHERE COLLECTION_NUMBER=:1 AND ROWNUM=1", {Value::Int(12)}, {"1"}, false},
        {"count-rownum-finds-none",
         "SELECT COUNT (*) FROM EXEC_EVENTS WHERE COLLECTION_NUMBER=:1 AND ROWNUM=1", {Value::Int(99)}, {"0"}, false},
        {"rownum-takes-rows-before-distinct",
         "SELECT DISTINCT F.ROW_COUNT FROM FETCH_EVENTS F WHERE  COLLECTION_NUMBER=12 AND F.SQL_TEXT_HASH=:1 "
         "AND ROWNUM < 4",
         {Value::Int(701)}, {"5", "7"}, true},
        {"rownum-limits-a-plain-select-with-12-hour-dates",
         "SELECT E.SQL_TEXT_HASH, TO_CHAR(E.TIMESTAMP, 'MM/DD/YY HH:MI:SS') FROM EXEC_EVENTS E WHERE  "
         "COLLECTION_NUMBER=12 AND ROWNUM < 3",
         {}, {"701|03/04/26 02:30:05", "702|03/04/26 12:15:00"}, true},
        {"rownum-larger-than-the-rows",
         "SELECT DISTINCT F.ROW_COUNT FROM FETCH_EVENTS F WHERE  COLLECTION_NUMBER=12 AND ROWNUM < 16", {},
         {"11", "5", "7", "9"}, true},
        {"nvl-in-select-and-order-by",
         "SELECT SQL_TEXT_HASH, NVL((REDO_SIZE_END - REDO_SIZE_START), 0) FROM EXEC_EVENTS "
         "ORDER BY NVL((REDO_SIZE_END - REDO_SIZE_START), 0) DESC, SQL_TEXT_HASH",
         {}, {"702|60", "701|0", "703|0"}, false},
        {"to-char-24-hour-four-digit-year",
         "SELECT TO_CHAR(START_TIME, 'MM/DD/YYYY HH24:MI:SS') FROM QEL_COLLECTION WHERE COLLECTION_ID = :1",
         {Value::Int(12)}, {"03/04/2026 14:30:05"}, false},
        {"to-char-with-month-language",
         "SELECT COLLECTION_ID, COLLECTION_NAME, TO_CHAR(START_TIME, 'MM/DD/YY HH24:MI:SS', "
         "'NLS_DATE_LANGUAGE=American'), TO_CHAR(END_TIME, 'MM/DD/YY HH24:MI:SS', 'NLS_DATE_LANGUAGE=American'),  "
         "SCHEDULED_BY FROM QEL_COLLECTION",
         {}, {"12|night's run|03/04/26 14:30:05|03/04/26 23:59:58|ops"}, false},
        {"into-list-beside-three-binds",
         "SELECT NVL((sort_rows_end - sort_rows_start), 0),NVL((redo_size_end - redo_size_start), 0) INTO "
         ":SortRows,:RedoSize FROM EXEC_EVENTS WHERE collection_number = :1 and sql_text_hash_end = :2 and "
         "lib_cache_addr_end = :3 AND ROWNUM < 16",
         {}, {}, false},
        {"elapsed-scales-nano-parts-by-the-granularity",
         "SELECT SQL_TEXT_HASH, elapsed('night''s run', 12, timestamp_start, timestamp_nano_start, timestamp_end, "
         "timestamp_nano_end) FROM EXEC_EVENTS ORDER BY SQL_TEXT_HASH",
         {}, {"701|2.5", "702|60", "703|"}, false},
    };
    // The INTO case names columns the fixture lacks under those names; give
    // it a table of its own.
    db_->Exec("ALTER TABLE EXEC_EVENTS ADD SQL_TEXT_HASH_END INTEGER;"
              "UPDATE EXEC_EVENTS SET SQL_TEXT_HASH_END = SQL_TEXT_HASH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<Value> binds = c.binds;
        Rows expected = c.rows;
        if (std::string(c.id) == "into-list-beside-three-binds") {
            // The named INTO targets take no value, so three binds are enough. They pick event
            // 702, whose differences are 2 - 1 = 1 for the sort rows and 160 - 100 = 60 for the
            // redo size.
            binds = {Value::Int(12), Value::Int(702), Value::Int(6)};
            expected = {"1|60"};
        }
        Rows rows = RunSql(*s_, c.sql, binds);
        // The sort is by text, which is why the expected rows list 11 before 5.
        if (c.sorted) std::sort(rows.begin(), rows.end());
        EXPECT_EQ(expected, rows);
    }
}

// The time 14:30:05 must come back whole in both the 24-hour and the 12-hour form. A conversion
// that kept the date alone would read back as midnight.
TEST_P(ViewerDialect, ToDateKeepsTheAfternoonTimeThroughARoundTrip)
{
    RunSql(*s_,
           "INSERT INTO QEL_PREPROC_COLLECTIONS (HEADER_ID, VENDOR, FACILITY_NUMBER, FACILITY_VERSION, PP_DESC, "
           "COLLECTION_ID, COLLECTION_NAME, PP_FORMAT_DATE) VALUES (:1,:2,:3,:4,:5,:6,:7, "
           "TO_DATE(:8,'MM/DD/YYYY HH24:MI:SS'))",
           {Value::Int(3), Value::Int(1), Value::Int(2), Value::Int(80), Value::Text("Wait times"), Value::Int(12),
            Value::Text("night's run"), Value::Text("03/04/2026 14:30:05")});
    Error err;
    ASSERT_TRUE(s_->Commit(&err)) << err.detail;
    EXPECT_EQ(Rows{"03/04/2026 14:30:05|03/04/26 02:30:05"},
              RunSql(*s_, "SELECT TO_CHAR(PP_FORMAT_DATE, 'MM/DD/YYYY HH24:MI:SS'), "
                          "TO_CHAR(PP_FORMAT_DATE, 'MM/DD/YY HH:MI:SS') FROM QEL_PREPROC_COLLECTIONS"));
    // A text that does not match the format fails the statement.
    RunSql(*s_, "SELECT TO_DATE(:1,'MM/DD/YYYY HH24:MI:SS') FROM DUAL", {Value::Text("14:30 on the 4th")}, &err);
    EXPECT_NE(qelsql::kOk, err.code);
    // The registered function says why (the server names the element it failed at).
    if (GetParam() == Backend::Sqlite) {
        EXPECT_NE(std::string::npos, err.detail.find("does not match the date format")) << err.detail;
    }
}

// PostgreSQL runs a stored function for the block, SQLite a C++ function registered under the
// name. Both insert through the caller's session, so the row belongs to the caller's open
// transaction and goes with its rollback.
TEST_P(ViewerDialect, ABlockCallsTheStoredRoutineInTheCallersTransaction)
{
    db_->Exec("CREATE TABLE STAT_RESULTS (COLLECTION_ID INTEGER, COLLECTION_NAME VARCHAR(40))");
    if (GetParam() == Backend::Postgres) {
        db_->Exec("CREATE FUNCTION compute_waits(n numeric, name text) RETURNS void LANGUAGE plpgsql AS "
                  "$$ BEGIN INSERT INTO stat_results VALUES (n, name); END $$");
    } else {
        // Registered in mixed case and called in lower case: the name is matched without regard to
        // case. The routine gets the calling session as an argument instead of capturing one, so
        // its insert lands in that session's transaction.
        qelsql::RegisterSqliteRoutine("Compute_Waits", [](qelsql::Session& session,
                                                          const std::vector<qelsql::RoutineArg>& args, Error* e) {
            if (args.size() != 2 || args[0].isText || !args[1].isText) {
                e->Set(qelsql::kInvalidSql, "compute_waits(number, name)");
                return false;
            }
            auto st = session.Prepare("INSERT INTO STAT_RESULTS VALUES (:1, :2)", e);
            // The chain stops at the first step that fails. The number is bound as a double, and
            // SQLite's INTEGER column stores 12.0 as 12, which is what the query below expects.
            return st && st->BindDouble(1, args[0].number, e) && st->BindText(2, args[1].text, e) && st->Execute(e);
        });
    }
    Error err;
    auto st = s_->Prepare("BEGIN\ncompute_waits(12, 'night''s run');\nEND;", &err);
    ASSERT_TRUE(st) << err.detail;
    ASSERT_TRUE(st->Execute(&err)) << err.detail;
    st.reset();
    // The block commits nothing: the caller's roll back undoes it.
    EXPECT_TRUE(s_->InTransaction());
    EXPECT_EQ(Rows{"12|night's run"}, RunSql(*s_, "SELECT COLLECTION_ID, COLLECTION_NAME FROM STAT_RESULTS"));
    ASSERT_TRUE(s_->Rollback(&err));
    EXPECT_EQ(Rows{}, RunSql(*s_, "SELECT COLLECTION_ID FROM STAT_RESULTS"));

    // An unknown routine fails at prepare or at execute, named.
    st = s_->Prepare("BEGIN\nno_such_routine(1);\nEND;", &err);
    // A back end may miss the routine at prepare, giving no statement, or only at execute. Both
    // calls write to the same err, so the check on the name serves either way.
    if (st) {
        EXPECT_FALSE(st->Execute(&err));
    }
    EXPECT_NE(std::string::npos, err.detail.find("no_such_routine")) << err.detail;
}

// Tables created with unquoted lower-case names are listed in upper case on both back ends, and
// the comparison is exact, so asking for the lower-case name finds nothing.
TEST_P(ViewerDialect, CatalogueViewsListTheUsersTablesAndIndexColumnsInOrder)
{
    db_->Exec("CREATE TABLE wait_events (collection_number INTEGER, wait_time INTEGER, sql_text_hash INTEGER);"
              "CREATE INDEX wait_events_ix ON wait_events (sql_text_hash, collection_number)");
    const std::string exists = "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME= :1";
    EXPECT_EQ(Rows{"1"}, RunSql(*s_, exists, {Value::Text("WAIT_EVENTS")}));
    EXPECT_EQ(Rows{"0"}, RunSql(*s_, exists, {Value::Text("wait_events")}));
    EXPECT_EQ(Rows{"0"}, RunSql(*s_, exists, {Value::Text("NO_SUCH_TABLE")}));
    EXPECT_EQ(Rows{"WAIT_EVENTS_IX"},
              RunSql(*s_, "SELECT INDEX_NAME FROM USER_INDEXES WHERE TABLE_NAME = :1", {Value::Text("WAIT_EVENTS")}));
    // The index order differs from the table's order and from the alphabet, both of which put
    // COLLECTION_NUMBER first, so a wrong COLUMN_POSITION would show here.
    EXPECT_EQ((Rows{"SQL_TEXT_HASH", "COLLECTION_NUMBER"}),
              RunSql(*s_, "SELECT COLUMN_NAME FROM USER_IND_COLUMNS WHERE INDEX_NAME = :1 ORDER BY COLUMN_POSITION ASC",
                     {Value::Text("WAIT_EVENTS_IX")}));
}

// ROWNUM cuts rows before the ORDER BY and before an aggregate, while a LIMIT at the end would cut
// after them: SUM would cover the whole table. Such texts are refused at prepare, before a row is
// read, instead of being answered differently.
TEST_P(ViewerDialect, ConstructsOutsideTheDialectFailAtPrepareNamed)
{
    const struct {
        const char* id;
        const char* sql;
        const char* named;
    } cases[] = {
        {"rownum-not-ending-the-where", "SELECT SQL_TEXT_HASH FROM EXEC_EVENTS WHERE ROWNUM < 3 AND COLLECTION_NUMBER = 12", "ROWNUM"},
        {"rownum-before-order-by", "SELECT SQL_TEXT_HASH FROM EXEC_EVENTS WHERE ROWNUM < 3 ORDER BY 1", "ROWNUM"},
        {"rownum-beside-sum", "SELECT SUM(SQL_TEXT_HASH) FROM EXEC_EVENTS WHERE ROWNUM < 3", "aggregate"},
        {"named-marker-outside-into", "SELECT SQL_TEXT_HASH FROM EXEC_EVENTS WHERE COLLECTION_NUMBER = :coll", ":coll"},
        {"block-with-a-bind", "BEGIN\ncompute_waits(:1, 'x');\nEND;", "block"},
        {"to-char-without-format", "SELECT TO_CHAR(START_TIME) FROM QEL_COLLECTION", "TO_CHAR"},
        {"elapsed-with-too-few-arguments", "SELECT elapsed('x', 12) FROM QEL_COLLECTION", "elapsed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Error err;
        EXPECT_FALSE(s_->Prepare(c.sql, &err));
        EXPECT_NE(std::string::npos, err.detail.find(c.named)) << err.detail;
    }
}

TEST_P(ViewerDialect, RowsReadInBatchesBesideOtherStatementsOfTheSession)
{
    // The same 5000 is written out in both SQL texts below; change them together.
    const int kRows = 5000;
    db_->Exec(GetParam() == Backend::Sqlite
                  ? "CREATE TABLE many (id INTEGER); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 5000) INSERT INTO many SELECT i FROM n"
                  : "CREATE TABLE many (id INTEGER); INSERT INTO many SELECT g FROM generate_series(1, 5000) g");
    Error err;
    auto stream = s_->Prepare("SELECT id FROM many WHERE id > :1 ORDER BY id", &err);
    ASSERT_TRUE(stream) << err.detail;
    ASSERT_TRUE(stream->BindInt(1, 0, &err));
    ASSERT_TRUE(stream->ExecuteInBatches(&err)) << err.detail;
    int64_t sum = 0;
    int rows = 0, r;
    // Fetch gives 1 for a row and 0 at the end. Another value ends the loop as well, which is why
    // r is checked after it.
    while ((r = stream->Fetch(&err)) == 1) {
        double v = 0;
        ASSERT_TRUE(stream->GetNumber(0, &v, &err));
        sum += static_cast<int64_t>(v);
        // True once, with 4850 rows still to come. The count and the insert run on the session the
        // stream is reading from, and neither may disturb it.
        if (++rows == 150) {
            // Another query and a change while the stream is open.
            EXPECT_EQ(Rows{"5000"}, RunSql(*s_, "SELECT COUNT(*) FROM many"));
            RunSql(*s_, "INSERT INTO EXEC_EVENTS (COLLECTION_NUMBER) VALUES (99)");
        }
    }
    ASSERT_EQ(0, r) << err.detail;
    EXPECT_EQ(kRows, rows);
    // The count alone would miss one row lost and another repeated; the sum 5000 * 5001 / 2 =
    // 12502500 catches that too.
    EXPECT_EQ(int64_t{kRows} * (kRows + 1) / 2, sum);
    ASSERT_TRUE(s_->Commit(&err)) << err.detail;
    EXPECT_EQ(Rows{"1"}, RunSql(*s_, "SELECT COUNT(*) FROM EXEC_EVENTS WHERE COLLECTION_NUMBER = 99"));

    // A stream left unfinished is closed with its statement; the session goes on.
    ASSERT_TRUE(stream->ExecuteInBatches(&err)) << err.detail;
    // The statement runs again with the bind it was given before; a lost value would make the
    // comparison null and return no row.
    ASSERT_EQ(1, stream->Fetch(&err));
    stream.reset();
    ASSERT_TRUE(s_->Commit(&err)) << err.detail;
    EXPECT_EQ(Rows{"5000"}, RunSql(*s_, "SELECT COUNT(*) FROM many"));
}

// A stream over SELECT DISTINCT answers the rows the whole query answers,
// each once, whether the server or the stream leaves out the repeats: a
// numeric value given with another scale, a padded text, a zero with a
// sign and a null repeat their rows; repeats also come in later batches.
TEST_P(ViewerDialect, ADistinctStreamAnswersTheRowsOfTheWholeQuery)
{
    const bool pg = GetParam() == Backend::Postgres;
    // REAL is four bytes wide on PostgreSQL and eight on SQLite. The narrow type would merge 0.3
    // and 0.30000000000000004, which must stay two rows.
    db_->Exec(std::string("CREATE TABLE reps (k INTEGER, n NUMERIC, f ") + (pg ? "DOUBLE PRECISION" : "REAL") +
              ", c CHAR(4), t VARCHAR(8));"
              "INSERT INTO reps VALUES (1, 1.5, 0, 'ab', 'x');"
              "INSERT INTO reps VALUES (1, 1.50, '-0', 'ab  ', 'x');"
              "INSERT INTO reps VALUES (1, 1.5, 0, 'ab', NULL);"
              "INSERT INTO reps VALUES (1, 1.5, 0, 'ab', NULL);"
              "INSERT INTO reps VALUES (2, 2, 0.1, 'ab', '');"
              "INSERT INTO reps VALUES (2, 2.000, 0.1, 'ab', '');"
              "INSERT INTO reps VALUES (2, 20, 0.1, 'ab', '');"
              "INSERT INTO reps VALUES (2, 2, 0.30000000000000004, 'ab', '');"
              "INSERT INTO reps VALUES (2, 2, 0.3, 'ab', '');" +
              (pg ? "CREATE TABLE many7 (id INTEGER); INSERT INTO many7 SELECT g % 7 FROM generate_series(1, 12000) g"
                  : "CREATE TABLE many7 (id INTEGER); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 12000) INSERT INTO many7 SELECT i % 7 FROM n"));
    // A row as text: numbers by value (-0 as 0), texts as read.  Padded
    // texts are equal on PostgreSQL only.
    auto read = [&](const std::string& sql, bool batches, Rows* rows) {
        Error err;
        auto st = s_->Prepare(sql, &err);
        ASSERT_TRUE(st) << err.detail;
        ASSERT_TRUE(batches ? st->ExecuteInBatches(&err) : st->Execute(&err)) << err.detail;
        int r;
        while ((r = st->Fetch(&err)) == 1) {
            std::string row;
            for (int c = 0; c < st->ColumnCount(); ++c) {
                if (st->IsNull(c)) {
                    // Spelled out so that a null differs from an empty text, which gives a bare
                    // bar; the column t of reps holds both.
                    row += "|null";
                } else if (st->Column(c).kind == qelsql::Kind::Number) {
                    double v = 0;
                    ASSERT_TRUE(st->GetNumber(c, &v, &err));
                    char text[40];
                    // Seventeen digits tell 0.30000000000000004 from 0.3, and adding 0.0 turns a
                    // negative zero positive, which would otherwise print as -0.
                    snprintf(text, sizeof text, "|%.17g", v + 0.0);
                    row += text;
                } else {
                    row += "|" + st->GetText(c);
                }
            }
            rows->push_back(row);
        }
        ASSERT_EQ(0, r) << err.detail;
        // Repeats that were left out must not be counted: the number reported is that of the rows
        // handed out.
        EXPECT_EQ(static_cast<int64_t>(rows->size()), st->RowsAffected());
    };
    // The nine rows of reps come down to six on PostgreSQL: 1.50 equals 1.5, -0 equals 0, the
    // padded text equals the plain one and the two rows with a null are one. SQLite keeps the
    // padded text apart, hence seven. ROWNUM <= 4 sees four rows with k = 1 and gives one value,
    // whereas LIMIT 2 after DISTINCT gives both 1 and 2. many7 holds the remainders 0 to 6.
    const struct {
        const char* id;
        const char* sql;
        size_t rows;
        bool ordered;
    } cases[] = {
        {"every-kind-of-repeat", "SELECT DISTINCT k, n, f, c, t FROM reps", pg ? 6u : 7u, false},
        {"one-column", "SELECT DISTINCT k FROM reps WHERE k > 0", 2, false},
        {"repeats-in-later-batches", "SELECT DISTINCT id FROM many7", 7, false},
        {"ordered-inside-a-subquery", "SELECT DISTINCT k FROM (SELECT k FROM reps ORDER BY n) q", 2, false},
        {"count", "SELECT DISTINCT COUNT(*) FROM reps", 1, false},
        {"rownum-before-distinct", "SELECT DISTINCT k FROM reps WHERE ROWNUM <= 4", 1, false},
        {"limit-after-distinct", "SELECT DISTINCT k FROM reps LIMIT 2", 2, false},
        {"order-by-after-distinct", "SELECT DISTINCT k, n FROM reps ORDER BY k DESC, n", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Rows whole, streamed;
        read(c.sql, false, &whole);
        read(c.sql, true, &streamed);
        EXPECT_EQ(c.rows, streamed.size());
        // Without an outer ORDER BY the two ways may return the rows in different orders, so those
        // are compared as sorted lists; the ordered case must match in sequence.
        if (!c.ordered) {
            std::sort(whole.begin(), whole.end());
            std::sort(streamed.begin(), streamed.end());
        }
        EXPECT_EQ(whole, streamed);
        Error err;
        ASSERT_TRUE(s_->Commit(&err)) << err.detail;
    }
}

// The TEST_P bodies run only through this instantiation, once for each back end it is given, and
// BackendName supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, ViewerDialect, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
