// Storage of multi-views and their data views in the repository on both
// back ends: round trips, what loading skips, the order of the views, and
// saves that fail at each of their statements.
#include "qelgtest.h"

#include "kopdataview.h"
#include "kopevent.h"
#include "kopfixture.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "kopseamfakes.h"
#include "kopsqlstatsview.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using kopfix::Call;
using kopfix::MessageTexts;
using kopfix::Segment;

// The failing-save tests break each of these tables in turn and count the rows in the others, so a
// table left out of this list would be neither broken nor checked.
const char* const kViewTables[] = {"QEL_MULTI_VIEWS", "QEL_MVIEW_CATEGORY_MAP", "QEL_VIEW", "QEL_MULTI_VIEW_MAP",
                                   "QEL_VIEW_ITEMS"};

// Open has to run before Example or Reopen, since both work on m_c and Example takes its items
// from m_exec. A multi-view keeps a pointer to the collection, so the tests let their multi-views
// go before m_c is replaced or destroyed.
class KopStorage : public kopfix::KopDbTest {
public:
    // A loaded collection with Execute rows and one aggregate item ELAPSED.
    void Open()
    {
        // The execute record gives the collection its event number 9, which the view rows later
        // carry as EVENT_NUM.
        long n = Format("stored", "8.0", {Segment(1), Call(9, 1, 111, "A1", 10, 5)});
        // The test makes this table itself because nothing computes statistics here. Table and row
        // must be there before Load, which builds the event's aggregate items from them. The 5
        // that starts the row is the facility number the formatted collection carries.
        Target("CREATE TABLE KOP_AGGR_ITEMS (FACILITY_NUMBER INTEGER, EVENT_NAME VARCHAR(64), PSEUDO_ITEM_HEADER "
               "VARCHAR(64), PSEUDO_ITEM_COLUMN VARCHAR(64), PSEUDO_ITEM_TABLE VARCHAR(64), ITEM_DATATYPE INTEGER, "
               "PSEUDO_ITEM_DESC VARCHAR(200), VISIBLE INTEGER)");
        Target("INSERT INTO KOP_AGGR_ITEMS VALUES (5, 'Execute', 'Elapsed', 'ELAPSED', 'PP_EXEC_STATS', 5, 'e', 1)");
        m_c = Load(n);
        m_exec = m_c->FindEventByName("Execute");
        ASSERT_NE(nullptr, m_exec);
        // Drops whatever the load recorded, so that a later check for no message, or for exactly
        // one, counts only what the saves and loads of the test itself brought.
        kopfake::Reset();
    }
    // The example: a standard multi-view with one data view of an aggregate
    // and an event item, sorted descending by the aggregate item.
    std::unique_ptr<KopMultiView> Example()
    {
        // Nothing is written yet: the ids stay 0 until Save. The data view is made with its owner
        // and then added to it, and the tests do not delete it afterwards.
        auto mv = std::make_unique<KopMultiView>(m_c.get(), 1);
        auto* v = new KopDataView(mv.get());
        mv->AddDataView(v);
        v->SetEvent(m_exec);
        v->m_name.Copy("Executes");
        v->m_displayAggregateItems.Append(m_exec->FindAggregateItem("ELAPSED"));
        v->m_displayEventItems.Append(m_exec->FindItem("SQL_TEXT_HASH_END"));
        v->m_pSortItem = m_exec->FindAggregateItem("ELAPSED");
        v->m_bSortDescending = 1;
        v->m_rowLimit.Set(15);
        // Follows SetEvent, so the view already knows its event when the multi-view takes over its
        // identity; the saved row is later expected to hold vendor 375904118, facility 5 and
        // version 8.0.
        mv->CopyIdentity(v);
        mv->m_viewName.Copy("Slow statements");
        mv->m_viewDescription.Copy("The slowest executes");
        // The line break is there to test the stored form, which must not contain a real one.
        mv->m_fullViewDesc.Copy("Two\r\nlines");
        return mv;
    }
    // Builds a second multi-view from the record listed in m_c, so it works only for ids that Save
    // or a load has listed. The result has no data views until LoadDataViews is called, and a new
    // object is needed for each reading because one object reads them once.
    std::unique_ptr<KopMultiView> Reopen(int id)
    {
        KopMultiViewRecord* record = m_c->FindMultiView(KYVA_Int(id));
        EXPECT_NE(nullptr, record);
        return std::make_unique<KopMultiView>(*record, 0);
    }
    // Rows of the views the test saved; the shipped shortcuts (ids from
    // 900001) aside.
    std::string Count(const char* table)
    {
        std::string t(table);
        // The views and their items are keyed by the data view's id, the other three tables by the
        // multi-view's. The same limit of 900000 fits both kinds of id.
        const char* id = (t == "QEL_VIEW" || t == "QEL_VIEW_ITEMS") ? "VIEW_ID" : "MULTI_VIEW_ID";
        return RepoRows("SELECT COUNT(*) FROM " + t + " WHERE " + id + " < 900000")[0];
    }

    std::unique_ptr<KopCollection> m_c;
    // Belongs to m_c and is valid only as long as that collection; Open sets both together.
    KopEvent* m_exec = nullptr;
};

// Lists aggregate items before event items, the order in which Save numbers them, so the result
// can be compared directly with ITEM_ORDER. For the example it gives ELAPSED, then
// SQL_TEXT_HASH_END.
std::vector<std::string> ItemNames(const KopDataView* v)
{
    std::vector<std::string> names;
    for (const KYLI_List* list : {&v->m_displayAggregateItems, &v->m_displayEventItems})
        for (int i = 1; i <= list->Count(); ++i) names.push_back(static_cast<KopItem*>(list->Lookup(i))->GetName().Str());
    return names;
}

// Follows one multi-view through each form it takes: the rows in the five tables, the record Save
// adds to the open collection, the record a new load reads, and the object built from it. A second
// save at the end shows that saving never updates in place.
TEST_P(KopStorage, ExampleRoundTrip)
{
    Open();
    auto mv = Example();
    ASSERT_TRUE(mv->Save()) << MessageTexts();
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
    int id = mv->m_multiViewId.Get();
    int viewId = static_cast<KopDataView*>(mv->m_dataViews.Lookup(1))->m_viewId.Get();
    EXPECT_GT(id, 0);
    EXPECT_GT(viewId, 0);
    const std::string ids = std::to_string(id), vids = std::to_string(viewId);
    // The CR LF of the description is stored as the two characters backslash and n. Parent event
    // and view type are both 0 for a multi-view that is not a drilldown.
    EXPECT_EQ(std::vector<std::string>{"375904118|5|8.0|0|Slow statements|The slowest executes|Two\\nlines|0|0"},
              RepoRows("SELECT VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, PARENT_EVENT_NUM, VIEW_NAME, "
                       "VIEW_DESCRIPTION, FULL_VIEW_DESC, STATE_MASK, VIEW_TYPE FROM QEL_MULTI_VIEWS WHERE "
                       "MULTI_VIEW_ID = " + ids));
    EXPECT_EQ(std::vector<std::string>{"100"},
              RepoRows("SELECT VIEW_CAT_ID FROM QEL_MVIEW_CATEGORY_MAP WHERE MULTI_VIEW_ID = " + ids));
    // An aggregate item has the number 0, so SORT_ITEM_NUM does not identify it and the load has
    // to go by SORT_ITEM_NAME. Without a sort item the number would be -1.
    EXPECT_EQ(std::vector<std::string>{"375904118|5|8.0|Executes|9|0|ELAPSED|1|15"},
              RepoRows("SELECT VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, VIEW_NAME, EVENT_NUM, SORT_ITEM_NUM, "
                       "SORT_ITEM_NAME, SORT_ORDER, NUM_ROWS FROM QEL_VIEW WHERE VIEW_ID = " + vids));
    EXPECT_EQ(std::vector<std::string>{vids},
              RepoRows("SELECT QEL_VIEW_ID FROM QEL_MULTI_VIEW_MAP WHERE MULTI_VIEW_ID = " + ids));
    // ITEM_ORDER starts at 1 and runs on over both lists: the aggregate item gets 1, the event
    // item 2. The event item keeps its own number 3, while the aggregate again shows 0.
    EXPECT_EQ((std::vector<std::string>{"0|ELAPSED|1", "3|SQL_TEXT_HASH_END|2"}),
              RepoRows("SELECT ITEM_NUMBER, ITEM_NAME, ITEM_ORDER FROM QEL_VIEW_ITEMS WHERE VIEW_ID = " + vids +
                       " ORDER BY ITEM_ORDER"));

    // The collection lists it as a later load would.
    KopMultiViewRecord* record = m_c->FindMultiView(KYVA_Int(id));
    // Save has put this record into m_c without a reload. It must equal the one that a fresh
    // collection reads from the repository, including the description turned back into CR LF.
    ASSERT_NE(nullptr, record);
    EXPECT_EQ("Two\r\nlines", record->m_fullViewDesc.Str());
    auto reloaded = Load(m_c->m_collectionNumber.Get());
    KopMultiViewRecord* fromLoad = reloaded->FindMultiView(KYVA_Int(id));
    ASSERT_NE(nullptr, fromLoad);
    EXPECT_EQ(record->m_fullViewDesc, fromLoad->m_fullViewDesc);
    EXPECT_EQ(record->m_viewName, fromLoad->m_viewName);

    auto opened = Reopen(id);
    EXPECT_EQ(1, opened->LoadDataViews());
    ASSERT_EQ(1, opened->m_dataViews.Count());
    auto* v = static_cast<KopDataView*>(opened->m_dataViews.Lookup(1));
    // View type 0 has to give plain data views; type 1 gives statistics views, as the drilldown
    // test shows.
    EXPECT_EQ(nullptr, dynamic_cast<KopSqlStatsView*>(v));
    EXPECT_EQ("Executes", v->m_name.Str());
    // Compares addresses, not names: loading must find the event and the items in the open
    // collection instead of making its own.
    EXPECT_EQ(m_exec, v->m_pEvent);
    EXPECT_EQ((std::vector<std::string>{"ELAPSED", "SQL_TEXT_HASH_END"}), ItemNames(v));
    EXPECT_EQ(m_exec->FindAggregateItem("ELAPSED"), v->m_pSortItem);
    EXPECT_EQ(1, v->m_bSortDescending);
    EXPECT_EQ(15, v->m_rowLimit.Get());
    EXPECT_EQ(viewId, v->m_viewId.Get());
    EXPECT_EQ(opened.get(), v->m_pOwner);
    EXPECT_EQ(1, opened->LoadDataViews()) << "read once";
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();

    // Saving again stores new rows under new ids.
    ASSERT_TRUE(mv->Save());
    // The object now carries the new id, while the rows of the first save stay. That makes two
    // multi-views and, with two items each, four item rows.
    EXPECT_NE(id, mv->m_multiViewId.Get());
    EXPECT_EQ("2", Count("QEL_MULTI_VIEWS"));
    EXPECT_EQ(std::vector<std::string>{"2"},
              RepoRows("SELECT COUNT(*) FROM QEL_MVIEW_CATEGORY_MAP WHERE VIEW_CAT_ID = 100"));
    EXPECT_EQ("4", Count("QEL_VIEW_ITEMS"));
}

TEST_P(KopStorage, WhatLoadingSkips)
{
    Open();
    auto mv = Example();
    auto* v = static_cast<KopDataView*>(mv->m_dataViews.Lookup(1));
    // With no sort item the view is stored with number -1 and an empty name, and each load below
    // must then leave m_pSortItem null.
    v->m_pSortItem = nullptr;
    v->m_displayEventItems.Append(m_exec->FindItem("UCPU_END"));
    v->m_displayEventItems.Append(m_exec->FindItem("SCPU_END"));
    // These are a typed backslash and n, not a line break. They look the same as the stored form
    // of a break, so the load turns them into CR LF; the test pins this down.
    mv->m_fullViewDesc.Copy("typed \\n here");
    ASSERT_TRUE(mv->Save()) << MessageTexts();
    // Save assigns the view id, so this text and the statements built from it must come after the
    // save.
    const std::string vid = std::to_string(v->m_viewId.Get());
    EXPECT_EQ(std::vector<std::string>{"-1|"},
              RepoRows("SELECT SORT_ITEM_NUM, SORT_ITEM_NAME FROM QEL_VIEW WHERE VIEW_ID = " + vid));
    EXPECT_EQ("typed \r\n here", Load(m_c->m_collectionNumber.Get())
                                     ->FindMultiView(mv->m_multiViewId)
                                     ->m_fullViewDesc.Str());

    // The changes add up, because nothing is restored between the cases, so their order matters.
    // Deleting order 3 also loses SCPU_END at order 4, since reading stops at the gap. The rename
    // then takes away order 2 and leaves ELAPSED alone; it differs only in case, so names are
    // compared exactly.
    struct Case {
        const char* id;
        std::string change;   // a repository change before the load
        std::vector<std::string> items;
    } const cases[] = {
        {"all-four", "", {"ELAPSED", "SQL_TEXT_HASH_END", "UCPU_END", "SCPU_END"}},
        {"order-gap-ends-the-items", "DELETE FROM QEL_VIEW_ITEMS WHERE ITEM_ORDER = 3 AND VIEW_ID = " + vid,
         {"ELAPSED", "SQL_TEXT_HASH_END"}},
        {"renamed-item-skipped",
         "UPDATE QEL_VIEW_ITEMS SET ITEM_NAME = 'sql_text_hash_end' WHERE ITEM_ORDER = 2 AND VIEW_ID = " + vid,
         {"ELAPSED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (!c.change.empty()) Repo(c.change);
        auto opened = Reopen(mv->m_multiViewId.Get());
        ASSERT_EQ(1, opened->LoadDataViews());
        auto* loaded = static_cast<KopDataView*>(opened->m_dataViews.Lookup(1));
        EXPECT_EQ(c.items, ItemNames(loaded));
        EXPECT_EQ(nullptr, loaded->m_pSortItem);
    }

    // A view of an event the collection does not have is dropped.
    Repo("UPDATE QEL_VIEW SET EVENT_NUM = 99");
    // A view whose event number 99 finds no event makes LoadDataViews return 0 and leaves the list
    // empty, but the user gets no message.
    auto opened = Reopen(mv->m_multiViewId.Get());
    EXPECT_EQ(0, opened->LoadDataViews());
    EXPECT_EQ(0, opened->m_dataViews.Count());
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
}

TEST_P(KopStorage, ViewsComeBackInTheOrderTheyWereSaved)
{
    Open();
    PrepareRepository();
    // Map rows written in another order than the views' ids.
    for (int id : {30, 10, 20}) {
        std::string s = std::to_string(id);
        Repo("INSERT INTO QEL_VIEW (VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, VIEW_NAME, EVENT_NUM, "
             "SORT_ITEM_NUM, SORT_ITEM_NAME, SORT_ORDER, NUM_ROWS) VALUES (" + s + ", 375904118, 5, '8.0', 'view " +
             s + "', 9, -1, '', 0, 15)");
        Repo("INSERT INTO QEL_MULTI_VIEW_MAP (MULTI_VIEW_ID, QEL_VIEW_ID) VALUES (7, " + s + ")");
    }
    // The record is made by hand and no row for id 7 exists in QEL_MULTI_VIEWS: loading the data
    // views needs only the map and the view rows.
    KopMultiViewRecord record(KYVA_Int(7), "m", "", "", KYVA_Int(0), KYVA_Int(0), KYVA_Int(0), m_c.get(),
                              KYVA_Int(5), KYVA_Int(375904118), "8.0");
    KopMultiView mv(record, 0);
    ASSERT_EQ(1, mv.LoadDataViews());
    std::vector<std::string> names;
    for (int i = 1; i <= mv.m_dataViews.Count(); ++i)
        names.push_back(static_cast<KopDataView*>(mv.m_dataViews.Lookup(i))->m_name.Str());
    // The order comes from the view ids, not from the map rows, which were written as 30, 10, 20.
    EXPECT_EQ((std::vector<std::string>{"view 10", "view 20", "view 30"}), names);
}

TEST_P(KopStorage, AFailedSaveLeavesNothing)
{
    for (const char* table : kViewTables) {
        SCOPED_TRACE(table);
        // The previous round dropped a table, so each round needs new databases, and Open must
        // follow to load a collection from them.
        Fresh();
        Open();
        auto mv = Example();
        // With a second view, a save has more rows to take back when a later statement fails.
        auto* second = new KopDataView(mv.get());
        mv->AddDataView(second);
        second->SetEvent(m_exec);
        second->m_displayEventItems.Append(m_exec->FindItem("UCPU_END"));
        // Dropped only after Open, because loading the collection uses the repository too. Save
        // then fails at its statement on this table.
        Repo(std::string("DROP TABLE ") + table);
        int records = m_c->m_multiViews.Count();
        EXPECT_FALSE(mv->Save());
        ASSERT_EQ(1u, kopfake::Messages().size());
        EXPECT_EQ(kKopMessageOkCancel, kopfake::Messages()[0].buttons);
        EXPECT_FALSE(kopfake::Messages()[0].text.empty());
        // A failed save must not leave an id in the objects, since it would point to rows that
        // were rolled back. The collection's list must not have grown either.
        EXPECT_EQ(0, mv->m_multiViewId.Get());
        EXPECT_EQ(0, second->m_viewId.Get());
        EXPECT_EQ(records, m_c->m_multiViews.Count());
        // The dropped table cannot be queried, so only the other four are counted.
        for (const char* other : kViewTables)
            if (std::string(other) != table) EXPECT_EQ("0", Count(other)) << other;
    }
}

// The repository's server process ends in the middle of a save, at each of
// its statements (as a dropped connection or a restarted server ends it):
// the repository keeps what it held, the user is told once, and the next
// save works on a new session without anyone reconnecting.  Only a server
// back end can lose its session.
TEST_P(KopStorage, ASaveThatLosesTheRepositorySessionLeavesNothingAndTheNextWorks)
{
    if (!IsPostgres()) GTEST_SKIP() << "an embedded database has no session to lose";
    for (const char* table : kViewTables) {
        SCOPED_TRACE(table);
        Fresh();
        Open();
        auto mv = Example();
        const int records = m_c->m_multiViews.Count();
        qeltest::LoseContactOnInsert(*m_repo, table);
        EXPECT_FALSE(mv->Save());
        // Has to come before the counts and the second save, or the next insert into this table
        // would end the session again.
        qeltest::KeepContact(*m_repo, table);
        ASSERT_EQ(1u, kopfake::Messages().size()) << MessageTexts();
        EXPECT_NE(std::string::npos, kopfake::Messages()[0].text.find("3113")) << MessageTexts();
        EXPECT_EQ(0, mv->m_multiViewId.Get());
        EXPECT_EQ(records, m_c->m_multiViews.Count());
        // The table itself still exists here, so all five can be counted, unlike after a drop.
        for (const char* other : kViewTables) EXPECT_EQ("0", Count(other)) << other;

        kopfake::Reset();
        // Saves the same object again with no reconnect in between, so Save must get itself a new
        // session and must not be confused by the failed attempt.
        ASSERT_TRUE(mv->Save()) << MessageTexts();
        EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
        EXPECT_GT(mv->m_multiViewId.Get(), 0);
        EXPECT_EQ(records + 1, m_c->m_multiViews.Count());
        // The example has one data view with two items, hence two rows in QEL_VIEW_ITEMS and one
        // in each other table.
        for (const char* other : kViewTables)
            EXPECT_EQ(std::string(other) == "QEL_VIEW_ITEMS" ? "2" : "1", Count(other)) << other;
    }
}

TEST_P(KopStorage, DrilldownMultiViewLoadsStatisticsViews)
{
    Open();
    auto mv = std::make_unique<KopMultiView>(m_c.get(), 1);
    // View type 1 marks a drilldown: Save does not list it in the collection, and LoadDataViews
    // builds KopSqlStatsView objects for it.
    mv->m_viewType.Set(1);
    mv->m_parentEventNum.Set(9);
    auto* v = new KopSqlStatsView(mv.get());
    mv->AddDataView(v);
    v->SetEvent(m_exec);
    v->m_name.Copy("Statement statistics");
    // The items belong to the event's own list, so the loaded view's sort item can be compared by
    // address further down.
    KopStatItemList* stats = m_exec->GetStatItems();
    v->m_displayEventItems.Append(FindKopItemByName(*stats, "SortRows"));
    v->m_displayEventItems.Append(FindKopItemByName(*stats, "elapsed"));
    v->m_pSortItem = FindKopItemByName(*stats, "elapsed");
    mv->CopyIdentity(v);
    int records = m_c->m_multiViews.Count();
    ASSERT_TRUE(mv->Save()) << MessageTexts();
    EXPECT_EQ(records, m_c->m_multiViews.Count()) << "a drilldown multi-view is not listed";
    const std::string vid = std::to_string(v->m_viewId.Get());
    EXPECT_EQ((std::vector<std::string>{"0|SortRows|1", "0|elapsed|2"}),
              RepoRows("SELECT ITEM_NUMBER, ITEM_NAME, ITEM_ORDER FROM QEL_VIEW_ITEMS WHERE VIEW_ID = " + vid +
                       " ORDER BY ITEM_ORDER"));
    // A plain data view saved under the same multi-view loads as a
    // statistics view too; its event item is ignored there.
    KopDataView plain(mv.get());
    // Lives on the stack and is not added to mv; it is saved directly under the multi-view's id,
    // so only the repository knows that it belongs there.
    plain.SetEvent(m_exec);
    plain.m_displayEventItems.Append(m_exec->FindItem("UCPU_END"));
    ASSERT_TRUE(plain.Save(mv->m_multiViewId));

    // Built from mv itself, since a drilldown has no record in the collection for Reopen to find.
    KopMultiView opened(*mv, 0);
    EXPECT_EQ(1, opened.LoadDataViews());
    ASSERT_EQ(2, opened.m_dataViews.Count());
    auto* first = dynamic_cast<KopSqlStatsView*>(static_cast<KopDataView*>(opened.m_dataViews.Lookup(1)));
    auto* other = dynamic_cast<KopSqlStatsView*>(static_cast<KopDataView*>(opened.m_dataViews.Lookup(2)));
    ASSERT_TRUE(first && other);
    EXPECT_EQ((std::vector<std::string>{"SortRows", "elapsed"}), ItemNames(first));
    EXPECT_EQ(FindKopItemByName(*stats, "elapsed"), first->m_pSortItem);
    // UCPU_END is an event item and not one of the event's statistics, so the second view loads
    // without items but is still counted.
    EXPECT_TRUE(ItemNames(other).empty());
    EXPECT_TRUE(kopfake::Messages().empty()) << MessageTexts();
}

INSTANTIATE_TEST_SUITE_P(Backends, KopStorage, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
