// The chart document's two archive layouts: hand-built old-layout
// documents read and written back in the new layout, byte for byte, and
// damaged or foreign documents refused.
#include "gvrarchivebytes.h"
#include "gvrdocfixture.h"
#include "qelfuzz.h"

#include "gvrchobj.h"
#include "gvrqueryobject.h"
#include "gvrsqlqueryobject.h"
#include "gvrwndobj.h"

namespace {

using gvrtest::Archive;
using gvrtest::Chart;
using gvrtest::Hex;
using gvrtest::Op;
using gvrtest::Query;
using gvrtest::Window;

// Feeds archives built by hand in the old layout to the reader and compares what the document
// stores with archives built by hand in the new one. The expected bytes come from
// gvrtest::Archive, so an error in the document's own Serialize cannot hide in both sides. Load
// reports an empty string for a whole read, a cause for a refusal or the position where reading
// stopped, and the tests tell the outcomes apart by that text. Since a load adds to the document,
// tests with several inputs call Build before each one.
class Layout : public gvrtest::DocFixture {};

// Gives a query that differs from the Query defaults in kind and switch3. Callers pass ids from 70
// up, because the built-in queries take 0 to 69.
Query UserQuery(int id, const std::string& title, std::vector<Op> ops)
{
    Query q;
    q.id = id;
    q.title = title;
    q.sql = "select value from v$sysstat where name = 'user calls'";
    q.ops = std::move(ops);
    q.kind = 2;
    q.switch3 = 1;
    return q;
}

// The second of the five values is the column number; the first is 0 and the others are -1.
Op MakeOp(const std::string& name, int column)
{
    return Op{name, {{0, column, -1, -1, -1}}, ""};
}

// Each case is read in the old layout and stored in the new one. The expected bytes hold the user
// entries alone, so a built-in entry that slipped into the output would fail the comparison.
TEST_F(Layout, ConversionsWriteTheSameEntriesInTheNewLayout)
{
    Query calls = UserQuery(70, "Calls", {MakeOp("Calls", 0), MakeOp("Recursive calls", 1)});
    calls.preQuery = "begin dap_monitor.session; end;";
    calls.detail = 4;
    Query commits = UserQuery(71, "Commits", {MakeOp("Commits", 0)});
    // Goes in as the second body after each query record. Its title and operation must leave no
    // trace in the stored bytes.
    Query scratch = UserQuery(70, "scratch copy", {MakeOp("ignored", 0)});

    // 65535 is the largest value a W can hold, and it must come back as 65535 and not as -1.
    Query wide = UserQuery(72, "Wide", {});
    wide.refresh = 65535;
    wide.switch1 = 65535;
    // 65535 operations is the smallest count that no longer fits the short form. Count writes
    // 65534 as a plain W, but 65535 as the W 0xFFFF followed by a D with the real number.
    Query many = UserQuery(73, "Many", {});
    for (int i = 0; i < 65535; ++i) many.ops.push_back(MakeOp("c", i));

    Query first80 = UserQuery(80, "First of two", {});
    Query second80 = UserQuery(80, "Second of two", {});

    auto chart = [](int id, const std::string& title, int queryId) {
        Chart c;
        c.id = id;
        c.title = title;
        c.queryId = queryId;
        return c;
    };
    auto window = [](int id, const std::string& title, std::vector<int> charts) {
        Window w;
        w.id = id;
        w.title = title;
        w.chartIds = std::move(charts);
        return w;
    };

    // The charts have a separate expected list because loading replaces a chart's title with that
    // of its query. Where seconds is empty, Archive::Old repeats the query's own body as the
    // second one.
    const struct {
        const char* id;
        std::vector<Query> queries, seconds;
        std::vector<Chart> charts, expectedCharts;
        std::vector<Window> windows;
    } cases[] = {
        {"empty", {}, {}, {}, {}, {}},
        {"queries-charts-window",
         {calls, commits},
         {scratch, scratch},
         // A chart takes its query's title; a chart on built-in 4 the
         // library cache's title (message 3031).
         {chart(75, "stale title", 70), chart(76, "stale", 4)},
         {chart(75, "Calls", 70), chart(76, "Library Cache", 4)},
         {window(58, "My window", {3, 61, 75})}},
        {"w-65535", {wide}, {}, {}, {}, {}},
        {"65535-operations", {many}, {}, {}, {}, {}},
        // Names that match nothing stay as they were read.
        {"unresolved-ids", {}, {}, {chart(77, "orphan", 999)}, {chart(77, "orphan", 999)},
         {window(58, "orphans", {888, 77})}},
        // Lookups answer the first of two queries with one id.
        {"two-queries-one-id", {first80, second80}, {}, {chart(78, "x", 80)}, {chart(78, "First of two", 80)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Without a new document, the entries of the case before would still be in the lists and
        // be stored too.
        Build();
        ASSERT_EQ("", Load(Archive::Old(c.queries, c.seconds, c.charts, c.windows)));
        EXPECT_EQ(int(c.queries.size()), doc_->m_nUserQueries);
        const std::string expected = Archive::New(c.queries, c.expectedCharts, c.windows);
        const std::string got = Store();
        EXPECT_EQ(expected, got) << "expected " << Hex(expected) << "\ngot      " << Hex(got);
    }
}

TEST_F(Layout, TheNewLayoutStartsWithTheWorkedRecordBytes)
{
    Query q = UserQuery(70, "Calls", {MakeOp("Calls", 0), MakeOp("Recursive calls", 1)});
    ASSERT_EQ("", Load(Archive::Old({q, UserQuery(71, "Two", {})}, {}, {}, {})));
    const std::string got = Store();
    // After the W count of 2 queries comes 0xFFFF for a new class, schema 1 and the name length
    // 0x11, which is 17. The query body then opens with its 2 operations and a class record whose
    // name has 0x12, or 18, letters. The explicit length 8 is needed because the literals contain
    // zero bytes.
    const std::string head = std::string("\x02\x00\xFF\xFF\x01\x00\x11\x00", 8) + "GVRSqlQueryObject" +
                             std::string("\x02\x00\xFF\xFF\x01\x00\x12\x00", 8) + "GVROperationObject";
    ASSERT_GE(got.size(), head.size());
    EXPECT_EQ(head, got.substr(0, head.size())) << Hex(got);
    // The second operation refers to class 3; the query body ends with the
    // flag 01 00; the second query record refers to class 1.
    const std::string firstOp = Archive().OpBody(q.ops[0]).Bytes();
    // Classes and objects share one index sequence: the query class is 1, the query 2, the
    // operation class 3. A reference to class 3 is 0x8003, stored low byte first as 03 80.
    EXPECT_EQ(std::string("\x03\x80", 2), got.substr(head.size() + firstOp.size(), 2));
    const std::string wholeFirst = Archive().Record("GVRSqlQueryObject").QueryBody(q, true).Bytes();
    // The added 2 skips the query count at the front of the archive, which wholeFirst does not
    // include.
    EXPECT_EQ(std::string("\x01\x00", 2), got.substr(2 + wholeFirst.size() - 2, 2));
    EXPECT_EQ(std::string("\x01\x80", 2), got.substr(2 + wholeFirst.size(), 2));
}

TEST_F(Layout, WValuesKeepTheirLow16BitsAndReadBackUnsigned)
{
    Query wide = UserQuery(70, "Wide", {});
    wide.refresh = 65535;
    ASSERT_EQ("", Load(Archive::Old({wide}, {}, {}, {})));
    // Position 70 is the first one after the 70 built-in queries.
    GVRQueryObject* q = doc_->GetQueryAt(70);
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(65535, q->m_nRefreshInterval);
    q->m_nRefreshInterval = 70000;   // 0x11170
    // 70000 less 65536 leaves 4464, or 0x1170, which is what the stored W must hold.
    wide.refresh = 70000 & 0xFFFF;
    EXPECT_EQ(Archive::New({wide}, {}, {}), Store());
}

TEST_F(Layout, DamagedAndForeignDocumentsAreRefused)
{
    const Query q = UserQuery(70, "Calls", {MakeOp("Calls", 0)});
    const std::string good = Archive::Old({q}, {}, {}, {});
    std::string badSchema = good;
    // Offset 4 is past the W count and the W 0xFFFF, so this is the low byte of the schema number.
    badSchema[4] = 2;   // the query class's schema
    std::string badName = good;
    // Count, new-class mark, schema and name length take 8 bytes, so offset 8 is the first letter
    // of the class name.
    badName[8] = 'X';   // "XVRSqlQueryObject"
    Archive nullRecord;
    // One query is announced, but its record is the tag 0, a null object. The last two zeros are
    // empty chart and window lists.
    nullRecord.W(1).W(0).W(0).W(0);
    // Two entries, the second a reference to the first query (index 2).
    Archive backRef;
    backRef.W(2).Record("GVRSqlQueryObject").QueryBody(q, false).QueryBody(q, false).W(2).W(0).W(0);
    Archive opInQueryList;
    // The class is a known one and its record is well formed, but an operation is not a query, so
    // the type check has to refuse it.
    opInQueryList.W(1).Record("GVROperationObject").OpBody(q.ops[0]).W(0).W(0);
    Archive queryAsOperation;
    // Announces one operation inside the query and puts a chart object in its place.
    queryAsOperation.W(1).Record("GVRSqlQueryObject").Count(1).Record("GVRChObj").ChartBody(Chart(), false);
    queryAsOperation.QueryBody(q, false).QueryBody(q, false).W(0).W(0);

    const struct {
        const char* id;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3)},
        {"cut-in-record", good.substr(0, 10)},
        {"bad-schema", badSchema},
        {"unknown-class", badName},
        {"null-query-record", nullRecord.Bytes()},
        {"back-reference-in-query-list", backRef.Bytes()},
        {"operation-in-query-list", opInQueryList.Bytes()},
        {"foreign-object-in-operations", queryAsOperation.Bytes()},
        {"no-bytes", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Build();
        const std::string why = Load(c.bytes);
        // The text must begin with "cause", which means an archive exception. An empty result, a
        // "stopped at" or any other exception fails here.
        EXPECT_EQ(0u, why.rfind("cause", 0)) << why;
    }
    // Trailing bytes are read as nothing and noticed by the caller.
    Build();
    // The two extra bytes raise no exception; the read ends at the length of the good document,
    // and comparing that with the full size is what reveals them.
    EXPECT_EQ("stopped at " + std::to_string(good.size()), Load(good + std::string("\x01\x00", 2)));
}

// Both layouts, mutated, through the reader: it reads a document wholly,
// or stops, or refuses it with an archive exception; whatever it does, the
// built-in entries stay the first ones of their lists, each user counter
// counts the entries after them, and a document read wholly stores the
// same bytes twice.
TEST_F(Layout, MutatedDocumentsOfBothLayoutsLeaveTheCatalogueWhole)
{
    Query calls = UserQuery(70, "Calls", {MakeOp("Calls", 0), MakeOp("Recursive calls", 1)});
    calls.preQuery = "begin dap_monitor.session; end;";
    Query commits = UserQuery(71, "Commits", {MakeOp("Commits", 0)});
    Chart chart;
    chart.id = 75;
    chart.title = "Calls chart";
    chart.queryId = 70;
    Window window;
    window.id = 58;
    window.title = "My window";
    window.chartIds = {3, 61, 75};
    // Starting points in both layouts, so that new-layout bytes also go through the old-layout
    // reader.
    std::vector<std::string> corpus = {
        Archive::Old({calls, commits}, {calls, commits}, {chart}, {window}),
        Archive::Old({commits}, {}, {}, {}),
        Archive::New({calls, commits}, {chart}, {window}),
        Archive::New({commits}, {}, {}),
    };
    // Pieces likely to reach deep into the record reader: class names, and W values that can open
    // an object record. 0xFFFF starts a class record, 0x8001 refers to class 1, 0x8000 is a class
    // reference with index 0, and 0x7FFF is the framework's mark for a 32-bit index.
    const std::vector<std::string> tokens = {"GVRSqlQueryObject", "GVROperationObject", "GVRChObj", "GVRWndObj",
                                             std::string("\xFF\xFF", 2), std::string("\x01\x80", 2),
                                             std::string("\x00\x80", 2), std::string("\xFF\x7F", 2)};
    int whole = 0;
    int checked = qelfuzz::Run(corpus, tokens, qelfuzz::Rounds(3000), [&](const std::string& bytes) {
        Build();
        const int queries = doc_->GetQueryCount(), charts = doc_->GetChartCount(), windows = doc_->GetWindowCount();
        // Addresses are kept rather than ids, so a built-in entry replaced by an equal one would
        // be noticed as well.
        std::vector<const void*> builtIns;
        for (int i = 0; i < queries; ++i) builtIns.push_back(doc_->GetQueryAt(i));
        for (int i = 0; i < charts; ++i) builtIns.push_back(doc_->GetChartAt(i));
        for (int i = 0; i < windows; ++i) builtIns.push_back(doc_->GetWindowAt(i));

        const std::string why = Load(bytes);
        // Load answers "exception" for anything other than an archive exception, and that text
        // fails this check.
        EXPECT_TRUE(why.empty() || why.rfind("cause ", 0) == 0 || why.rfind("stopped at ", 0) == 0) << why;
        // These stop the round before the loops below ask for positions that might no longer
        // exist.
        ASSERT_GE(doc_->GetQueryCount(), queries);
        ASSERT_GE(doc_->GetChartCount(), charts);
        ASSERT_GE(doc_->GetWindowCount(), windows);
        std::vector<const void*> after;
        for (int i = 0; i < queries; ++i) after.push_back(doc_->GetQueryAt(i));
        for (int i = 0; i < charts; ++i) after.push_back(doc_->GetChartAt(i));
        for (int i = 0; i < windows; ++i) after.push_back(doc_->GetWindowAt(i));
        EXPECT_EQ(builtIns, after) << "the built-in entries moved";
        // Must hold after a refused read too, when some user entries may already have been added.
        EXPECT_EQ(doc_->GetQueryCount() - queries, doc_->m_nUserQueries);
        EXPECT_EQ(doc_->GetChartCount() - charts, doc_->m_nUserCharts);
        EXPECT_EQ(doc_->GetWindowCount() - windows, doc_->m_nUserWindows);
        if (why.empty()) {
            ++whole;
            const std::string stored = Store();
            // Storing must not change the document, or the second pass would give other bytes.
            EXPECT_EQ(stored, Store());
        }
    });
    // Guards against a run that proves nothing: more than two inputs have to be read wholly, and
    // at least one must not be.
    EXPECT_GT(whole, 2);
    EXPECT_LT(whole, checked);
}

}  // namespace
