// Items, aggregate items and relations of events read from formatted data
// on both back ends: a table of fixtures, each over a fresh collection.
#include "qelgtest.h"

#include "kopevent.h"
#include "kopfixture.h"
#include "kopitem.h"
#include "koprelation.h"
#include "kopseamfakes.h"
#include "koptable.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kopfix::Call;
using kopfix::MessageTexts;
using kopfix::Segment;

class KopEventLoad : public kopfix::KopDbTest {
public:
    // A collection with a statement, its Execute call and a Fetch call.
    long Collection(const char* version = "8.0")
    {
        // The result is the collection number, which the tests hand to Load. Tests that alter the
        // tables first keep it in a variable, so that the change comes between formatting and
        // loading.
        return Format("items", version, {Segment(1), Call(9, 1, 111, "A1", 10, 5), Call(10, 1, 111, "A1", 20, 3, 7)});
    }
    void Header(int id, const char* version)
    {
        Target("INSERT INTO QEL_PHD_HEADER (HEADER_ID, VENDOR, FACILITY_NUMBER, FACILITY_VERSION) VALUES (" +
               std::to_string(id) + ", 375904118, 5, '" + version + "')");
    }
    void Relation(int eventId, int header, const char* event, const char* related)
    {
        // The description is derived from the id, so a test can recognise the relation by it: id
        // 111 gives "rel 111".
        Target("INSERT INTO QEL_PHD_EVENT (EVENT_ID, DESCRIPTION, RELATED_EVENT, HEADER_ID, EVENT) VALUES (" +
               std::to_string(eventId) + ", 'rel " + std::to_string(eventId) + "', '" + related + "', " +
               std::to_string(header) + ", '" + event + "')");
    }
    // The id is that of a row written by Relation(), not an event number such as 9 for Execute.
    void Pair(int eventId, const char* item, const char* related)
    {
        Target(std::string("INSERT INTO QEL_PHD_RELATED_ITEMS (ITEM, RELATED_ITEM, EVENT_ID) VALUES ('") + item +
               "', '" + related + "', " + std::to_string(eventId) + ")");
    }
    void AggregateTable()
    {
        // The column order is fixed by Aggregate(), which inserts its values without naming
        // columns.
        Target("CREATE TABLE KOP_AGGR_ITEMS (FACILITY_NUMBER INTEGER, EVENT_NAME VARCHAR(64), PSEUDO_ITEM_HEADER "
               "VARCHAR(64), PSEUDO_ITEM_COLUMN VARCHAR(64), PSEUDO_ITEM_TABLE VARCHAR(64), ITEM_DATATYPE INTEGER, "
               "PSEUDO_ITEM_DESC VARCHAR(200), VISIBLE INTEGER)");
    }
    void Aggregate(const char* event, const char* column, const char* table, int type, int visible = 1)
    {
        // Header and description are derived from the column name, so TOTAL_CPU can be checked as
        // "Head TOTAL_CPU" and "about TOTAL_CPU".
        Target(std::string("INSERT INTO KOP_AGGR_ITEMS VALUES (5, '") + event + "', 'Head " + column + "', '" + column +
               "', '" + table + "', " + std::to_string(type) + ", 'about " + column + "', " + std::to_string(visible) +
               ")");
    }
};

std::vector<std::string> Names(KYLI_List& items)
{
    std::vector<std::string> names;
    for (int i = 1; i <= items.Count(); ++i) names.push_back(static_cast<KopItem*>(items.Lookup(i))->GetName().Str());
    return names;
}

// The lookup ignores case and gives null for an unknown name. Callers that use the result directly
// need the item to exist.
KopEventItem* ItemOf(KopEvent* e, const char* name) { return static_cast<KopEventItem*>(e->FindItem(name)); }

// The lambdas capture nothing and get the running test as argument, which is why the helpers of
// the fixture are public.
struct EventCase {
    const char* id;
    std::function<void(KopEventLoad&)> run;
};

TEST_P(KopEventLoad, Items)
{
    const EventCase cases[] = {
        {"point-event-items-then-timestamps",
         [](KopEventLoad& t) {
             auto c = t.Load(t.Collection());
             KopEvent* seg = c->FindEventByName("SQLSegment");
             // ASSERT returns from the lambda only, so the loop goes on with the next case after a
             // failure.
             ASSERT_NE(nullptr, seg);
             std::vector<std::string> names = Names(seg->GetItems());
             ASSERT_EQ(6u, names.size());
             // The four items read from the data come first and the two timestamps are appended
             // behind them. Only the first four are sorted before comparison, as their order is
             // not part of the check.
             EXPECT_EQ((std::vector<std::string>{"TIMESTAMP", "TIMESTAMP_NANO"}),
                       std::vector<std::string>(names.begin() + 4, names.end()));
             std::sort(names.begin(), names.begin() + 4);
             EXPECT_EQ((std::vector<std::string>{"LIB_CACHE_ADDR", "SESSION_ID", "SQL_TEXT", "SQL_TEXT_HASH"}),
                       std::vector<std::string>(names.begin(), names.begin() + 4));
             EXPECT_EQ(kKopItemLongText, ItemOf(seg, "sql_text")->GetDataType());
             EXPECT_EQ(kKopItemText, ItemOf(seg, "LIB_CACHE_ADDR")->GetDataType());
             EXPECT_EQ(kKopItemInteger, ItemOf(seg, "SQL_TEXT_HASH")->GetDataType());
             EXPECT_EQ(3, ItemOf(seg, "SQL_TEXT_HASH")->GetItemNumber().Get());
             EXPECT_EQ(4000, ItemOf(seg, "SQL_TEXT")->GetItemWidth().Get());
             KopEventItem* stamp = ItemOf(seg, "TIMESTAMP");
             EXPECT_EQ(kKopItemDate, stamp->GetDataType());
             EXPECT_EQ("Timestamp", stamp->GetHeader().Str());
             EXPECT_EQ("Timestamp for operation", stamp->GetDescription().Str());
             // Timestamps have no row of their own among the event's items, so number and position
             // are -1 while width and size are fixed values.
             EXPECT_EQ(-1, stamp->GetItemNumber().Get());
             EXPECT_EQ(-1, stamp->GetItemPosition().Get());
             EXPECT_EQ(10, stamp->GetItemWidth().Get());
             EXPECT_EQ(4, stamp->GetItemSize().Get());
             EXPECT_EQ("Micro-seconds for current timestamp", ItemOf(seg, "TIMESTAMP_NANO")->GetDescription().Str());
             EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
         }},
        {"duration-event-halves-and-four-timestamps",
         [](KopEventLoad& t) {
             auto c = t.Load(t.Collection());
             KopEvent* exec = c->FindEventByName("execute");
             std::vector<std::string> names = Names(exec->GetItems());
             // Each of the 27 items appears twice, with _START and with _END, and the four
             // timestamps follow: 27 * 2 + 4 = 58.
             ASSERT_EQ(27u * 2 + 4, names.size()) << ::testing::PrintToString(names);
             EXPECT_EQ((std::vector<std::string>{"TIMESTAMP_START", "TIMESTAMP_NANO_START", "TIMESTAMP_END",
                                                 "TIMESTAMP_NANO_END"}),
                       std::vector<std::string>(names.end() - 4, names.end()));
             EXPECT_EQ("Timestamp Nano End", ItemOf(exec, "TIMESTAMP_NANO_END")->GetHeader().Str());
             // The header is made from the name, with underscores turned into spaces and words
             // capitalised, but a _START item is headed Begin.
             EXPECT_EQ("Ucpu Begin", ItemOf(exec, "UCPU_START")->GetHeader().Str());
             EXPECT_EQ(kKopItemFloat, ItemOf(exec, "ucpu_end")->GetDataType());
             EXPECT_TRUE(ItemOf(exec, "ROW_COUNT_END")->IsEndItem());
         }},
        {"description-from-repository-else-empty",
         [](KopEventLoad& t) {
             long n = t.Collection();
             t.PrepareRepository();
             // A description is found by item and event number together: item 3 of event 7 is
             // SQL_TEXT_HASH of SQLSegment. SESSION_ID has no such row and keeps an empty text.
             t.Repo("INSERT INTO QEL_PRIMARY_ITEMS (ITEM_NUMBER, EVENT_NUMBER, ITEM_DESC) VALUES (3, 7, "
                    "'hash of the text')");
             auto c = t.Load(n);
             KopEvent* seg = c->FindEventByName("SQLSegment");
             EXPECT_EQ("hash of the text", ItemOf(seg, "SQL_TEXT_HASH")->GetDescription().Str());
             EXPECT_EQ("", ItemOf(seg, "SESSION_ID")->GetDescription().Str());
         }},
        {"row-without-item-definition-left-out",
         [](KopEventLoad& t) {
             long n = t.Collection();
             // Item 1 is SESSION_ID. Its row in QEL_EVENT_ITEM remains but leads to no definition,
             // so 5 of the 6 items are left and nothing is reported.
             t.Target("DELETE FROM QEL_ITEM WHERE ITEM_NUMBER = 1");
             auto c = t.Load(n);
             KopEvent* seg = c->FindEventByName("SQLSegment");
             EXPECT_EQ(5, seg->GetItems().Count());
             EXPECT_EQ(nullptr, seg->FindItem("SESSION_ID"));
             EXPECT_TRUE(kopfake::Messages().empty());
         }},
        {"name-not-an-identifier-left-out-with-a-message",
         [](KopEventLoad& t) {
             long n = t.Collection();
             // Item names become column names in generated statements, so one that is not a plain
             // identifier is refused. Unlike a missing definition, this is reported, with the name
             // in the message.
             t.Target("UPDATE QEL_ITEM SET ITEM_NAME = 'X FROM Y--' WHERE ITEM_NUMBER = 1");
             auto c = t.Load(n);
             KopEvent* seg = c->FindEventByName("SQLSegment");
             EXPECT_EQ(5, seg->GetItems().Count());
             ASSERT_EQ(1u, kopfake::Messages().size());
             EXPECT_NE(std::string::npos, kopfake::Messages()[0].text.find("X FROM Y--"));
         }},
        {"no-item-rows-no-timestamps-read-once",
         [](KopEventLoad& t) {
             long n = t.Collection();
             t.Target("DELETE FROM QEL_EVENT_ITEM WHERE EVENT_NUMBER = 7");
             auto c = t.Load(n);
             KopEvent* seg = c->FindEventByName("SQLSegment");
             // Timestamps are added only when at least one item was read, so the count is 0 and
             // not 2. This call also marks the items as read, which makes the row inserted next
             // invisible to this event.
             EXPECT_EQ(0, seg->GetItems().Count());
             t.Target("INSERT INTO QEL_EVENT_ITEM (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, EVENT_NUMBER, "
                      "ITEM_NUMBER, ITEM_POSITION, EVENT_TYPE) VALUES (5, '8.0', 375904118, 7, 1, 1, 13)");
             EXPECT_EQ(nullptr, seg->FindItem("SESSION_ID")) << "not read again";
             // The clone does not take over the mark and reads on its first use: one inserted item
             // plus two timestamps makes 3.
             std::unique_ptr<KopEvent> clone(static_cast<KopEvent*>(seg->Clone()));
             EXPECT_NE(nullptr, clone->FindItem("SESSION_ID")) << "a clone reads again";
             EXPECT_EQ(3, clone->GetItems().Count());
         }},
        {"failed-load-keeps-flag-and-shows-the-stack",
         [](KopEventLoad& t) {
             long n = t.Collection();
             auto c = t.Load(n);
             // The table is dropped after the load, which succeeds because items are read only
             // when first asked for.
             t.Target("DROP TABLE QEL_ITEM");
             KopEvent* seg = c->FindEventByName("SQLSegment");
             EXPECT_EQ(0, seg->GetItems().Count());
             ASSERT_EQ(1u, kopfake::Messages().size());
             EXPECT_EQ(kKopMessageOkCancel, kopfake::Messages()[0].buttons);
             EXPECT_EQ(0, seg->GetItems().Count());
             EXPECT_EQ(1u, kopfake::Messages().size()) << "the flag is set, so no second read";
         }},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.id);
        // The cases delete rows and drop tables, so each needs its own fresh start.
        Fresh();
        c.run(*this);
    }
}

TEST_P(KopEventLoad, AggregateItems)
{
    long n = Collection();
    auto c = Load(n);
    KopEvent* exec = c->FindEventByName("Execute");
    // Before any statistic was computed the table is missing: no items, no
    // message, and the next use looks again.
    EXPECT_EQ(0, exec->GetAggregateItems().Count());
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
    // From here on the table exists, and the next call reads it because the first attempt left the
    // items unmarked.
    AggregateTable();
    Aggregate("Execute", "TOTAL_CPU", "PP_EXEC_STATS", kKopItemFloat);
    Aggregate("Execute", "HIDDEN_SUM", "PP_EXEC_STATS", 9, 0);
    // This row is refused for the space in its column name and the next one for its table name,
    // which gives the two messages expected below. The row for Fetch is passed over silently.
    Aggregate("Execute", "BAD NAME", "PP_EXEC_STATS", 1);
    Aggregate("Execute", "GOOD", "PP_X;DROP", 1);
    Aggregate("Fetch", "FETCH_ONLY", "PP_FETCH_STATS", 1);
    std::vector<std::string> names = Names(exec->GetAggregateItems());
    std::sort(names.begin(), names.end());
    // The invisible item is loaded like the other one; visibility is kept as a property of the
    // item and does not filter the list.
    EXPECT_EQ((std::vector<std::string>{"HIDDEN_SUM", "TOTAL_CPU"}), names);
    EXPECT_EQ(2u, kopfake::Messages().size()) << "one message per refused name";
    auto* cpu = static_cast<KopAggregateItem*>(exec->FindAggregateItem("total_cpu"));
    ASSERT_NE(nullptr, cpu);
    EXPECT_EQ("Head TOTAL_CPU", cpu->GetHeader().Str());
    EXPECT_EQ("about TOTAL_CPU", cpu->GetDescription().Str());
    EXPECT_EQ(kKopItemFloat, cpu->GetDataType());
    EXPECT_EQ(0, exec->FindAggregateItem("HIDDEN_SUM")->IsVisible());
    ASSERT_NE(nullptr, cpu->GetTable());
    EXPECT_EQ("PP_EXEC_STATS", cpu->GetTable()->GetName().Str());
    EXPECT_EQ("P", cpu->GetTable()->GetAlias().Str());
    // Looking the table up in lower case gives the very same object, so items of one table share
    // its alias.
    EXPECT_EQ(cpu->GetTable(), c->m_tables.FindOrAdd("pp_exec_stats"));
    Target("DELETE FROM KOP_AGGR_ITEMS");
    EXPECT_EQ(2, exec->GetAggregateItems().Count()) << "read once";
}

TEST_P(KopEventLoad, RelationsByHeaderVersion)
{
    long n = Collection();
    // The pair of relation 112 names the aggregate item TOTAL_CPU, so that item has to be readable
    // when relations are resolved.
    AggregateTable();
    Aggregate("Execute", "TOTAL_CPU", "PP_EXEC_STATS", kKopItemFloat);
    // The load makes the relationship tables with the server facility's
    // shipped rows (headers 1 and 2); relations are read at their first use.
    auto c = Load(n);
    Header(21, "7.3");
    Header(22, "8.0");
    Header(23, "8.0.5");
    // Versions are compared part by part as numbers. As text, 10.0 would sort before 8.0 and
    // relation 114 would wrongly apply.
    Header(24, "10.0");
    Header(25, "7.3");
    Relation(111, 21, "Execute", "sqlsegment");
    // The related name here is a table of aggregate items and not an event, which leads to the
    // null related event checked further down.
    Relation(112, 22, "Execute", "PP_EXEC_STATS");
    Relation(113, 23, "Execute", "Fetch");
    Relation(114, 24, "Execute", "Fetch");
    Relation(115, 25, "Execute", "sqlsegment");
    // This one starts from Fetch, so it must not turn up among the relations of Execute.
    Relation(116, 22, "Fetch", "Execute");
    Pair(111, "sql_text_hash_end", "SQL_TEXT_HASH");
    Pair(111, "LIB_CACHE_ADDR_END", "lib_cache_addr");
    Pair(111, "NO_SUCH_ITEM", "SQL_TEXT_HASH");
    Pair(112, "SQL_TEXT_HASH_END", "TOTAL_CPU");
    KopEvent* exec = c->FindEventByName("Execute");
    KYLI_List& relations = exec->GetRelations();
    std::vector<int> ids;
    for (int i = 1; i <= relations.Count(); ++i) ids.push_back(static_cast<KopRelation*>(relations.Lookup(i))->GetEventId().Get());
    std::sort(ids.begin(), ids.end());
    // 7.3 (twice, as two headers) and 8.0 apply; 8.0.5 and 10.0 are above
    // 8.0. The shipped 7.3 and 8.0 headers relate Execute to the statement
    // statistics (5 and 12).
    EXPECT_EQ((std::vector<int>{5, 12, 111, 112, 115}), ids);
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();

    KopRelation* segment = nullptr;
    KopRelation* stats = nullptr;
    for (int i = 1; i <= relations.Count(); ++i) {
        auto* r = static_cast<KopRelation*>(relations.Lookup(i));
        if (r->GetEventId().Get() == 111) segment = r;
        if (r->GetEventId().Get() == 112) stats = r;
    }
    ASSERT_TRUE(segment && stats);
    EXPECT_EQ(c->FindEventByName("SQLSegment"), segment->GetRelatedEvent());
    EXPECT_EQ("rel 111", segment->GetDescription().Str());
    KYLI_List* items = nullptr;
    KYLI_List* related = nullptr;
    // The call points both variables at parallel lists, in which entries at the same position form
    // a pair. Dropping a pair therefore has to shorten both, from 3 to 2 here.
    segment->GetItemPairs(items, related);
    ASSERT_EQ(2, items->Count()) << "the pair naming no item is dropped";
    ASSERT_EQ(2, related->Count());
    EXPECT_EQ(2, Names(*items).size());
    // Sorting is done on a copy of the names, so the order that ties the two lists together is
    // left alone.
    std::vector<std::string> own = Names(*items);
    std::sort(own.begin(), own.end());
    EXPECT_EQ((std::vector<std::string>{"LIB_CACHE_ADDR_END", "SQL_TEXT_HASH_END"}), own);
    for (int i = 1; i <= related->Count(); ++i)
        EXPECT_EQ(c->FindEventByName("SQLSegment"), static_cast<KopItem*>(related->Lookup(i))->GetEvent());

    EXPECT_EQ(nullptr, stats->GetRelatedEvent());
    stats->GetItemPairs(items, related);
    ASSERT_EQ(1, related->Count());
    EXPECT_EQ(exec->FindAggregateItem("TOTAL_CPU"), related->Lookup(1)) << "an aggregate item of the owner";

    // Read once; an event without relations keeps an empty list.
    Target("DELETE FROM QEL_PHD_EVENT");
    // The rows are gone, but the five relations read earlier are still held by the event.
    EXPECT_EQ(5, exec->GetRelations().Count());
    EXPECT_EQ(0, c->FindEventByName("Wait") ? 1 : 0);
    EXPECT_EQ(0, c->FindEventByName("SQLSegment")->GetRelations().Count());
}

TEST_P(KopEventLoad, RelationsWithoutTablesShowTheStackAndReadAgain)
{
    auto c = Load(Collection());
    // Tables lost after the load made them: the first read fails.
    DropRelationTables();
    KopEvent* exec = c->FindEventByName("Execute");
    EXPECT_EQ(0, exec->GetRelations().Count());
    EXPECT_EQ(1u, kopfake::Messages().size());
    // Once the tables exist again the next call succeeds. A failed read of relations can be
    // repeated, whereas a failed read of items is final for that event object.
    RelationTables();
    Header(1, "8.0");
    Relation(11, 1, "Execute", "Fetch");
    EXPECT_EQ(1, exec->GetRelations().Count()) << "the flag stayed clear";
}

// Parameterised tests run only when instantiated, so without this line none of the cases above
// would be executed on either back end.
INSTANTIATE_TEST_SUITE_P(Backends, KopEventLoad, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
