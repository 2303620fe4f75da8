// The collection load on both back ends, over formatted data that the node's
// formatter writes and a repository whose view tables the load makes: a
// table of fixtures, each in fresh databases, and the delete of a stored
// data view.
#include "kopfixture.h"

#include "kopcollection.h"
#include "kopdbutil.h"
#include "kopevent.h"
#include "kopseamfakes.h"
#include "formatter.h"
#include "kydb.h"
#include "kyex.h"
#include "kysm.h"

#include <windows.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kopfix;
using qeltest::RunSql;

// These cases are about the load: the statistics offered are left
// uncomputed, as the fixture does by default (koppreproc_test computes them).
class KopLoad : public KopDbTest {};

// The table of the wait event (number 13) of facility 5 at version 8.0. The dot of the version
// becomes an underscore in the name, and the two-events-share-a-table case depends on this exact
// spelling.
const char* const kWait80 = "V_375904118_F_5_E_13_8_0";


// Positions in these lists start at 1, not 0. The cast is unchecked, so the helper fits only a
// list that holds facilities.
KopFacility* FacilityAt(KopCollection& c, int pos) { return static_cast<KopFacility*>(c.m_facilities.Lookup(pos)); }
KopEvent* EventAt(KopCollection& c, int pos) { return static_cast<KopEvent*>(c.m_events.Lookup(pos)); }

// The names come in list order, so a comparison with a literal vector checks the order and the
// number of events as well as their names.
std::vector<std::string> EventNames(KopCollection& c)
{
    std::vector<std::string> names;
    for (int i = 1; i <= c.m_events.Count(); ++i) names.push_back(EventAt(c, i)->GetName().Str());
    return names;
}

// Serves both lists of view records: the collection's own m_multiViews and the drill-down views of
// one event.
std::vector<std::string> ViewNames(const KYLI_List& list)
{
    std::vector<std::string> names;
    for (int i = 1; i <= list.Count(); ++i)
        names.push_back(static_cast<KopMultiViewRecord*>(list.Lookup(i))->m_viewName.Str());
    return names;
}

// Builds the insert of one view row. A drill-down has the number of its event as parent and view
// type 1; a view of the collection itself has 0 for both. The texts go between the quotes
// unchanged, so they must not hold a single quote.
std::string InsertView(int id, int vendor, int facility, const char* minVersion, int parent, const char* name,
                       int viewType, const char* fullDesc = "")
{
    return "INSERT INTO QEL_MULTI_VIEWS (MULTI_VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, "
           "PARENT_EVENT_NUM, VIEW_NAME, VIEW_DESCRIPTION, FULL_VIEW_DESC, STATE_MASK, VIEW_TYPE) VALUES (" +
           std::to_string(id) + ", " + std::to_string(vendor) + ", " + std::to_string(facility) + ", '" +
           minVersion + "', " + std::to_string(parent) + ", '" + name + "', 'd', '" + fullDesc + "', 0, " +
           std::to_string(viewType) + ")";
}

struct LoadCase {
    const char* id;
    // The fixture comes in as a parameter because the cases are lambdas without captures, written
    // outside any member function of KopLoad.
    std::function<void(KopLoad&)> run;   // arranges, loads and checks
};

// The shortcuts that the repository script ships (ids from 900001), for
// the cases that list every standard view of the collection.
const char kDropShipped[] = "DELETE FROM QEL_MULTI_VIEWS WHERE MULTI_VIEW_ID >= 900000";

// One test runs the whole table, once per back end. A case that fails is named through the trace
// that the loop at the end sets.
TEST_P(KopLoad, Fixtures)
{
    const LoadCase cases[] = {
        {"no-events-fresh-repository",
         [](KopLoad& t) {
             // An empty event list still gives a collection with its facility registered, so the
             // load finds one facility and no events.
             long n = t.Format("quiet", "8.0", {});
             auto c = t.Load(n);
             // This is an ASSERT because the next lines dereference the first facility. It leaves
             // the lambda only; the loop over the cases finds the failure afterwards.
             ASSERT_EQ(1, c->m_facilities.Count());
             EXPECT_EQ(1, FacilityAt(*c, 1)->m_bServerFacility);
             EXPECT_EQ(0, FacilityAt(*c, 1)->m_bHasWaitData);
             EXPECT_EQ(0, c->m_events.Count());
             // The streamed text is evaluated only when the check fails, so Messages()[0] is not
             // read while the list is empty.
             EXPECT_TRUE(kopfake::Messages().empty()) << kopfake::Messages()[0].text;
             // The first load made the view tables with their rows.
             EXPECT_EQ(std::vector<std::string>{"15|1|1|0"},
                       t.RepoRows("SELECT MAX_ROWS_RETRIEVED, SORT_ORDER, SHOW_WELCOME, "
                                  "DISCARD_CHANGES_WITHOUTPROMPT FROM QEL_VIEW_PREFERENCES"));
             EXPECT_EQ((std::vector<std::string>{"1|0", "15|0", "100|0"}),
                       t.RepoRows("SELECT VIEW_CAT_ID, PARENT_CAT_ID FROM QEL_VIEW_CATEGORY ORDER BY VIEW_CAT_ID"));
             // Reading NEXTVAL uses the value up. This takes 1, which is why the check at the end
             // of the case expects 2; a sequence made anew in between would give 1 again.
             EXPECT_EQ(std::vector<std::string>{"1"}, t.RepoRows("SELECT QEL_MVIEW_ID.NEXTVAL FROM DUAL"));
             EXPECT_EQ(std::vector<std::string>{"1"}, t.RepoRows("SELECT QEL_VIEW_ID.NEXTVAL FROM DUAL"));
             EXPECT_EQ(std::vector<std::string>{"0"}, t.RepoRows("SELECT COUNT(*) FROM QEL_PRIMARY_ITEMS"));
             // A second load finds them and runs nothing again.
             auto again = t.Load(n);
             EXPECT_TRUE(kopfake::Messages().empty());
             EXPECT_EQ(std::vector<std::string>{"3"}, t.RepoRows("SELECT COUNT(*) FROM QEL_VIEW_CATEGORY"));
             // The shipped views, and the script run once more: it stops at
             // its first table, so no shipped row is there twice.
             const char* const shipped =
                 "SELECT (SELECT COUNT(*) FROM QEL_MULTI_VIEWS), (SELECT COUNT(*) FROM QEL_MULTI_VIEW_MAP), "
                 "(SELECT COUNT(*) FROM QEL_VIEW), (SELECT COUNT(*) FROM QEL_VIEW_ITEMS), "
                 "(SELECT COUNT(*) FROM QEL_MVIEW_CATEGORY_MAP)";
             // The five numbers follow the order of the subselects: 6 views, 8 map rows, 8 single
             // views, 31 items and 5 category rows. The same text is expected after the script has
             // run again, so both a doubled and a lost row would show.
             EXPECT_EQ(std::vector<std::string>{"6|8|8|31|5"}, t.RepoRows(shipped));
             KYST_String script;
             GetKopScriptsDir(script);
             script.Concatenate("qel_view.sql");
             // The flag makes a second run that throws nothing a failure of its own, apart from
             // the row counts.
             bool bRefused = false;
             try {
                 std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
                 // ExecuteFile is expected to throw here. Commit is then passed over, and the
                 // transaction object is destroyed on the way to the handler.
                 KYSM_Sql::ExecuteFile(*txn, script);
                 txn->Commit();
             } catch (KYEX_Exception&) {
                 bRefused = true;
             }
             EXPECT_TRUE(bRefused);
             // The exception is caught here and not by the model, so the test itself clears the
             // messages and the cases that follow start without them.
             KYMM_Message::Purge();
             EXPECT_EQ(std::vector<std::string>{"6|8|8|31|5"}, t.RepoRows(shipped));
             EXPECT_EQ(std::vector<std::string>{"2"}, t.RepoRows("SELECT QEL_MVIEW_ID.NEXTVAL FROM DUAL"))
                 << "the sequence goes on from the value it gave above";
         }},
        {"registered-facility-without-definition",
         [](KopLoad& t) {
             long n = t.Format("one", "8.0", {Segment(1)});
             // Registers facility 9 of vendor 77 for the collection without a row in QEL_FACILITY.
             // The load has to leave it out quietly and keep facility 5.
             t.Target("INSERT INTO QEL_FACILITY_REGISTRATION (COLLECTION_ID, FACILITY_NUMBER, FACILITY_VERSION, "
                      "VENDOR) VALUES (" + std::to_string(n) + ", 9, '1.0', 77)");
             auto c = t.Load(n);
             ASSERT_EQ(1, c->m_facilities.Count());
             EXPECT_EQ(5, FacilityAt(*c, 1)->m_facilityNumber.Get());
             EXPECT_EQ(std::vector<std::string>{"SQLSegment"}, EventNames(*c));
             EXPECT_TRUE(kopfake::Messages().empty());
         }},
        {"event-table-of-other-collections-only",
         [](KopLoad& t) {
             // This first collection is there for its segment: the segment event and its table
             // then exist in the target, but the collection that is loaded has no rows in that
             // table.
             t.Format("both", "8.0", {Segment(1), Wait()});
             long n = t.Format("waits", "8.0", {Wait()});
             t.PrepareRepository();
             t.Repo(kDropShipped);
             // The parent, event 7, is not loaded for this collection. The view must therefore
             // turn up neither under the wait event nor in the collection's own list, which is
             // checked to be empty below.
             t.Repo(InsertView(1, 375904118, 5, "8.0", 7, "segment drill", 1));
             // The description is stored with a backslash and the letter n, two characters. The
             // load turns them into a carriage return and a line feed, as the check of
             // m_fullViewDesc shows.
             t.Repo(InsertView(2, 375904118, 5, "8.0", 13, "wait drill", 1, "line\\nnext"));
             auto c = t.Load(n);
             EXPECT_EQ(std::vector<std::string>{"Wait"}, EventNames(*c));
             EXPECT_EQ(nullptr, c->FindEventByName("sqlsegment"));
             // The event is called Wait, so finding it in lower case shows that the search ignores
             // case. The null answer for sqlsegment above therefore means that the event is
             // absent, not that its spelling differs.
             KopEvent* wait = c->FindEventByName("wait");
             ASSERT_NE(nullptr, wait);
             EXPECT_EQ(std::vector<std::string>{"wait drill"}, ViewNames(wait->GetDrilldownViews()));
             auto* drill = static_cast<KopMultiViewRecord*>(wait->GetDrilldownViews().Lookup(1));
             EXPECT_EQ("line\r\nnext", drill->m_fullViewDesc.Str());
             EXPECT_EQ(13, drill->m_parentEventNum.Get());
             EXPECT_EQ(1, drill->m_viewType.Get());
             EXPECT_TRUE(c->m_multiViews.IsEmpty());
             EXPECT_EQ(1, FacilityAt(*c, 1)->m_bHasWaitData);
         }},
        {"wait-probe-two-versions",
         [](KopLoad& t) {
             // All three collections share one target, so wait tables exist for both versions. The
             // probe has to pick the table of the facility's own version and count only the rows
             // of its own collection: the 8.0 table has rows, but none of them belong to noWait.
             long old = t.Format("old", "7.3", {Wait()});
             long current = t.Format("current", "8.0", {Segment(1), Wait()});
             long noWait = t.Format("nowait", "8.0", {Segment(2)});
             // The loaded collection is a temporary that lives until the end of the full
             // expression, so the facility pointer may be used here but must not be kept.
             EXPECT_EQ(1, FacilityAt(*t.Load(current), 1)->m_bHasWaitData) << "8.0 with waits";
             EXPECT_EQ(1, FacilityAt(*t.Load(old), 1)->m_bHasWaitData) << "7.3 with waits";
             EXPECT_EQ(0, FacilityAt(*t.Load(noWait), 1)->m_bHasWaitData) << "8.0 without waits";
         }},
        {"minimum-versions",
         [](KopLoad& t) {
             long n = t.Format("versions", "8.0", {Segment(1)});
             // The second facility has a two-digit major version. Compared as text, 10.0 would
             // sort before 8.0, so it shows whether versions are compared by their numbers.
             t.Target("INSERT INTO QEL_FACILITY (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, FACILITY_NAME) "
                      "VALUES (9, '10.0', 77, 'Queue')");
             t.Target("INSERT INTO QEL_FACILITY_REGISTRATION (COLLECTION_ID, FACILITY_NUMBER, FACILITY_VERSION, "
                      "VENDOR) VALUES (" + std::to_string(n) + ", 9, '10.0', 77)");
             t.PrepareRepository();
             t.Repo(kDropShipped);
             int id = 10;
             // The server facility is at 8.0, so the minimums 7.3 and 8.0 pass, while 8.0.4 and
             // 10.0 are too new.
             for (const char* v : {"7.3", "8.0", "8.0.4", "10.0"})
                 t.Repo(InsertView(id++, 375904118, 5, v, 0, (std::string("server ") + v).c_str(), 0));
             // The queue facility is at 10.0, so 8.0, 9.1 and 10.0 pass and 10.1 does not. The
             // minimum itself is included.
             for (const char* v : {"8.0", "9.1", "10.0", "10.1"})
                 t.Repo(InsertView(id++, 77, 9, v, 0, (std::string("queue ") + v).c_str(), 0));
             // Vendor 77 is registered with facility 9 only. A view of facility 8 must not come in
             // on the vendor alone, however low its minimum version.
             t.Repo(InsertView(id++, 77, 8, "1.0", 0, "other facility", 0));
             auto c = t.Load(n);
             std::vector<std::string> names = ViewNames(c->m_multiViews);
             // Sorting makes the check independent of the load order. It is a text sort, which is
             // why queue 10.0 stands before queue 8.0 in the expected list.
             std::sort(names.begin(), names.end());
             EXPECT_EQ((std::vector<std::string>{"queue 10.0", "queue 8.0", "queue 9.1", "server 7.3",
                                                 "server 8.0"}),
                       names);
             // The queue facility has no relationship rows: pre-processing
             // says so once and the load goes on.
             EXPECT_EQ(std::vector<unsigned>{368}, kopfake::MessageIds());
         }},
        {"preferences-row-read",
         [](KopLoad& t) {
             long n = t.Format("prefs", "8.0", {});
             t.PrepareRepository();
             // Three of these values differ from the 15, 1 and 1 that a load without a row gives,
             // so a row that was not read would show.
             t.Repo("UPDATE QEL_VIEW_PREFERENCES SET MAX_ROWS_RETRIEVED = 25, SORT_ORDER = 2, SHOW_WELCOME = 0, "
                    "DISCARD_CHANGES_WITHOUTPROMPT = 1");
             auto c = t.Load(n);
             EXPECT_EQ(25, c->m_maxRowsRetrieved.Get());
             // The sort order is not copied as stored: a 2 in the row arrives as 0.
             EXPECT_EQ(0, c->m_nSortOrder);
             EXPECT_EQ(0, c->m_bShowWelcome);
             EXPECT_EQ(1, c->m_bDiscardChanges);
         }},
        {"no-preference-row",
         [](KopLoad& t) {
             long n = t.Format("noprefs", "8.0", {});
             t.PrepareRepository();
             t.Repo("DELETE FROM QEL_VIEW_PREFERENCES");
             auto c = t.Load(n);
             // Without a row the load falls back on the same values that the repository script
             // puts into its row: 15 rows, sort order 1, welcome shown.
             EXPECT_EQ(15, c->m_maxRowsRetrieved.Get());
             EXPECT_EQ(1, c->m_nSortOrder);
             EXPECT_EQ(1, c->m_bShowWelcome);
             // The save makes the missing row, so the values come back.
             c->m_maxRowsRetrieved.Set(40);
             c->m_nSortOrder = 0;
             c->m_bShowWelcome = 0;
             c->m_bDiscardChanges = 1;
             c->SavePreferences();
             EXPECT_TRUE(kopfake::Messages().empty());
             EXPECT_EQ(std::vector<std::string>{"40|0|0|1"},
                       t.RepoRows("SELECT MAX_ROWS_RETRIEVED, SORT_ORDER, SHOW_WELCOME, "
                                  "DISCARD_CHANGES_WITHOUTPROMPT FROM QEL_VIEW_PREFERENCES"));
             // A new collection object reads the row from the repository, so 40 cannot be left
             // over from the object that saved it.
             auto back = t.Load(n);
             EXPECT_EQ(40, back->m_maxRowsRetrieved.Get());
             // A second save updates the one row.
             back->m_maxRowsRetrieved.Set(41);
             back->SavePreferences();
             // The expected vector has one element, so a save that inserted a second row would
             // fail here too.
             EXPECT_EQ(std::vector<std::string>{"41"}, t.RepoRows("SELECT MAX_ROWS_RETRIEVED FROM QEL_VIEW_PREFERENCES"));
         }},
        {"two-events-share-a-table",
         [](KopLoad& t) {
             long n = t.Format("shared", "8.0", {Segment(1), Wait()});
             // Event 99 points at the table of the wait event. The wait row that the formatter
             // wrote there gives it data in this collection, so both events are loaded.
             t.Target(std::string("INSERT INTO QEL_EVENT (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, EVENT_NUMBER, "
                                  "EVENT_NAME, EVENT_HEADER, EVENT_TABLE_NAME) VALUES (5, '8.0', 375904118, 99, "
                                  "'WaitAgain', 'Wait Again', '") + kWait80 + "')");
             auto c = t.Load(n);
             KopEvent* wait = c->FindEventByName("Wait");
             KopEvent* again = c->FindEventByName("waitagain");
             ASSERT_NE(nullptr, wait);
             ASSERT_NE(nullptr, again);
             // This compares pointers: the two events must share one table object, not hold two
             // objects of the same name.
             EXPECT_EQ(wait->GetTable(), again->GetTable());
             EXPECT_EQ(99, again->GetEventNumber().Get());
             EXPECT_EQ("Wait Again", again->GetHeader().Str());
             EXPECT_EQ(2, c->m_tables.Count());   // the segment table and the shared one
             EXPECT_EQ(kWait80, wait->GetTable()->GetName().Str());
             // Different tables need different aliases, or a statement that joins them could not
             // tell their columns apart.
             EXPECT_NE(wait->GetTable()->GetAlias().Str(), c->FindEventByName("SQLSegment")->GetTable()->GetAlias().Str());
             // The event number alone is not enough for a match: the same number and vendor with
             // facility 6 find nothing.
             EXPECT_EQ(again, c->FindEvent(KYVA_Int(99), KYVA_Int(375904118), KYVA_Int(5)));
             EXPECT_EQ(nullptr, c->FindEvent(KYVA_Int(99), KYVA_Int(375904118), KYVA_Int(6)));
         }},
        {"event-table-name-not-an-identifier",
         [](KopLoad& t) {
             long n = t.Format("broken", "8.0", {Wait()});
             // One name carries a second SQL statement and the other a space. Neither may reach
             // the database as a table name.
             for (const char* bad : {"V_X; DELETE FROM QEL_EVENT", "two words"})
                 t.Target(std::string("INSERT INTO QEL_EVENT (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, EVENT_NUMBER, "
                                      "EVENT_NAME, EVENT_HEADER, EVENT_TABLE_NAME) VALUES (5, '8.0', 375904118, 90, "
                                      "'Bad', 'Bad', '") + bad + "')");
             auto c = t.Load(n);
             EXPECT_EQ(std::vector<std::string>{"Wait"}, EventNames(*c));
             // Both names are reported in one box, not in a box for each event.
             ASSERT_EQ(1u, kopfake::Messages().size());
             const std::string& text = kopfake::Messages()[0].text;
             EXPECT_NE(std::string::npos, text.find("Bad (V_X; DELETE FROM QEL_EVENT)")) << text;
             EXPECT_NE(std::string::npos, text.find("Bad (two words)")) << text;
             EXPECT_EQ(kKopMessageOk, kopfake::Messages()[0].buttons);
             std::unique_ptr<qelsql::Session> s = t.m_target->Logon();
             // The 7 rows are the two inserted above and the five that the formatter made for this
             // version. A smaller number would mean that the DELETE inside the table name had run.
             EXPECT_EQ(std::vector<std::string>{"7"}, RunSql(*s, "SELECT COUNT(*) FROM QEL_EVENT WHERE VENDOR = 375904118 "
                                                                 "AND FACILITY_VERSION = '8.0'"));
         }},
        {"event-table-missing-fails-the-step-only",
         [](KopLoad& t) {
             long n = t.Format("gone", "8.0", {Wait()});
             // V_NO_SUCH_TABLE is a well-formed identifier, so unlike the names in the case before
             // it gets as far as the database and fails there.
             t.Target("INSERT INTO QEL_EVENT (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, EVENT_NUMBER, EVENT_NAME, "
                      "EVENT_HEADER, EVENT_TABLE_NAME) VALUES (5, '8.0', 375904118, 95, 'Gone', 'Gone', "
                      "'V_NO_SUCH_TABLE')");
             t.PrepareRepository();
             // The 33 differs from the default of 15, so finding it after the load proves that the
             // preferences were read although the step for the events had failed.
             t.Repo("UPDATE QEL_VIEW_PREFERENCES SET MAX_ROWS_RETRIEVED = 33");
             auto c = t.Load(n);
             // One box with the message stack; the later steps still ran.
             ASSERT_EQ(1u, kopfake::Messages().size());
             EXPECT_EQ(kKopMessageOkCancel, kopfake::Messages()[0].buttons);
             EXPECT_NE(std::string::npos, kopfake::Messages()[0].text.find("V_NO_SUCH_TABLE"))
                 << kopfake::Messages()[0].text;
             EXPECT_EQ(nullptr, c->FindEventByName("Gone"));
             EXPECT_EQ(33, c->m_maxRowsRetrieved.Get());
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.id);
        // SetUp has already made databases for the test; this replaces them, so that no case sees
        // the rows or messages of the one before.
        Fresh();
        // A skip or a fatal failure inside Fresh returns from Fresh only, so it is tested here
        // before the case touches the databases. HasFatalFailure covers the whole test, so a
        // failed ASSERT in one case also ends the table at this point in the next round.
        if (IsSkipped() || HasFatalFailure()) return;
        c.run(*this);
    }
}

// Two views of the same shape are stored and one is deleted, so the other shows whether the delete
// keeps to its own rows.
TEST_P(KopLoad, DeleteRemovesTheViewWithItsDependentRows)
{
    long n = Format("delete", "8.0", {Segment(1)});
    PrepareRepository();
    for (int id : {5, 6}) {
        // The single view's id is ten times that of its data view: 5 gives 50 and 6 gives 60. The
        // queries below divide by 10 to get back to the data view.
        std::string mv = std::to_string(id), view = std::to_string(id * 10);
        // Parent 0 and type 0 put the view into the collection's own list, not under an event.
        Repo(InsertView(id, 375904118, 5, "8.0", 0, ("view " + mv).c_str(), 0));
        Repo("INSERT INTO QEL_MULTI_VIEW_MAP (MULTI_VIEW_ID, QEL_VIEW_ID) VALUES (" + mv + ", " + view + ")");
        Repo("INSERT INTO QEL_VIEW (VIEW_ID, VENDOR, FACILITY_NUMBER, MIN_FACILITY_VERSION, VIEW_NAME, EVENT_NUM, "
             "SORT_ITEM_NUM, SORT_ITEM_NAME, SORT_ORDER, NUM_ROWS) VALUES (" + view + ", 375904118, 5, '8.0', 'v', 7, "
             "-1, '', 0, 0)");
        Repo("INSERT INTO QEL_VIEW_ITEMS (VIEW_ID, ITEM_NUMBER, ITEM_NAME, ITEM_ORDER) VALUES (" + view +
             ", 1, 'SESSION_ID', 1)");
        Repo("INSERT INTO QEL_MVIEW_CATEGORY_MAP (VIEW_CAT_ID, MULTI_VIEW_ID) VALUES (100, " + mv + ")");
    }
    auto c = Load(n);
    KopMultiViewRecord* five = c->FindMultiView(KYVA_Int(5));
    ASSERT_NE(nullptr, five);
    EXPECT_TRUE(c->DeleteMultiView(five));
    // The record has to leave the loaded collection as well as the database; a new load is not
    // needed to see the change.
    EXPECT_EQ(nullptr, c->FindMultiView(KYVA_Int(5)));
    EXPECT_NE(nullptr, c->FindMultiView(KYVA_Int(6)));
    EXPECT_TRUE(kopfake::Messages().empty());
    // The rows of this test's views; the shipped shortcuts (ids from 900001)
    // are not touched.
    const char* const counts[] = {
        "SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEWS WHERE MULTI_VIEW_ID < 900000",
        "SELECT MULTI_VIEW_ID FROM QEL_MULTI_VIEW_MAP WHERE MULTI_VIEW_ID < 900000",
        "SELECT VIEW_ID / 10 FROM QEL_VIEW WHERE VIEW_ID < 900000",
        "SELECT VIEW_ID / 10 FROM QEL_VIEW_ITEMS WHERE VIEW_ID < 900000",
        "SELECT MULTI_VIEW_ID FROM QEL_MVIEW_CATEGORY_MAP WHERE MULTI_VIEW_ID < 900000"};
    // Each of the five tables must answer exactly one row, 6. A row left over from view 5 and a
    // lost row of view 6 both fail, and the statement in the message tells which table it was.
    for (const char* sql : counts) EXPECT_EQ(std::vector<std::string>{"6"}, RepoRows(sql)) << sql;

    // A failed delete keeps the record and every row.
    Repo("DROP TABLE QEL_MVIEW_CATEGORY_MAP");
    // With the category table gone, one of the statements that the delete needs must fail.
    KopMultiViewRecord* six = c->FindMultiView(KYVA_Int(6));
    EXPECT_FALSE(c->DeleteMultiView(six));
    // The same pointer must come back: the record stays in the collection and is not replaced by a
    // new one.
    EXPECT_EQ(six, c->FindMultiView(KYVA_Int(6)));
    // No message had been recorded up to the first delete, so this one belongs to the failed
    // delete.
    ASSERT_EQ(1u, kopfake::Messages().size());
    EXPECT_EQ(kKopMessageOkCancel, kopfake::Messages()[0].buttons);
    // The item row of view 60 must still be there, whether the delete stopped before it or had to
    // be undone.
    EXPECT_EQ(std::vector<std::string>{"6"},
              RepoRows("SELECT VIEW_ID / 10 FROM QEL_VIEW_ITEMS WHERE VIEW_ID < 900000"));
}

// Runs both tests once for each back end, with the back end's name as part of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, KopLoad, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
