// Statistics pre-processing on both back ends over formatted collections:
// the first and second open, Recompute, the wait and facility cases, a
// failure at each step and a cancel (nothing half stored), names from the
// catalogue that are refused, the shipped shortcuts, and the index check.
#include "kopfixture.h"

#include "kopseamfakes.h"
#include "kopstatcandidate.h"
#include "kydb.h"
#include "kyex.h"

#include "kopdataview.h"
#include "kopdbutil.h"
#include "kopevent.h"
#include "kopitem.h"
#include "kopmultiview.h"
#include "kyut.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {

using namespace kopfix;

// A parse (8), execute (9) or fetch (10) call of statement hash/address that
// took 1.25 s (1 s plus 250 of 1000 parts) with the given logical and disk
// I/O and rows.
std::string Call(int event, int hash, const char* address, int logical, int disk, int rows)
{
    // The end time's 250 is a quarter second only at a granularity of 1000, which a collection
    // without an operating system gets at load. The six calls of Workload then add up to 6 x 1.25
    // = 7.5 seconds.
    std::ostringstream r;
    // Hash and address are written twice because the record holds a start and an end value for
    // each.
    r << "e\t1\t" << event << "\t2026-03-01 10:00:00\t0\t2026-03-01 10:00:01\t250\t1\t1\t" << hash << "\t" << hash
      << "\t" << address << "\t" << address;
    // The statistics in catalogue order, each start then end.
    const char* names[] = {"PHYSICAL_READS", "DB_BLOCK_GETS", "CONSISTENT_GETS", "UCPU", "SCPU", "CURSOR_NUMBER",
                           "SORT_MEMORY", "SORT_DISK", "SORT_ROWS", "T_SCAN_ROWS_GOT", "UGA_MEMORY", "PGA_MEMORY",
                           "REDO_ENTRIES", "REDO_SIZE", "INPUT_IO", "OUTPUT_IO", "PAGEFAULTS", "PAGEFAULT_IO",
                           "MAXRS_SIZE", "MISSED", "CURRENT_UID", "SCHEMA_UID", "ROW_COUNT"};
    // Each statistic starts at 0, so the end value is also the amount used. The position in the
    // record decides which statistic a value belongs to, so names must stay complete and in order.
    for (const char* n : names) {
        std::string s(n);
        std::string end = "0";
        if (s == "PHYSICAL_READS") end = std::to_string(disk);
        else if (s == "DB_BLOCK_GETS") end = std::to_string(logical);
        else if (s == "UCPU") end = "2";
        else if (s == "SORT_ROWS") end = "4";
        else if (s == "MISSED") end = event == 8 ? "1" : "0";
        else if (s == "ROW_COUNT") end = std::to_string(rows);
        r << "\t0\t" << end;
    }
    r << "\tCHOOSE\tCHOOSE";
    return r.str();
}

std::string WaitOf(int time, const char* what)
{
    return "e\t1\t13\t2026-03-01 10:00:01\t0\t1\t" + std::to_string(time) + "\t" + what;
}

// One statement (hash 111, "A1"): 1 parse, 2 executions, 3 fetches; waits of
// two different times.
std::vector<std::string> Workload(bool waits = true, bool distinctWaits = true)
{
    // The totals expected in the first case are worked out from these numbers, so a change here
    // must be carried over there.
    std::vector<std::string> r = {Segment(1), Call(8, 111, "A1", 10, 1, 0), Call(9, 111, "A1", 20, 2, 5),
                                  Call(9, 111, "A1", 20, 2, 5), Call(10, 111, "A1", 4, 1, 10),
                                  Call(10, 111, "A1", 4, 1, 10), Call(10, 111, "A1", 4, 1, 10)};
    if (waits) {
        r.push_back(WaitOf(30, "disk read"));
        // Two equal times make the load ask whether wait times are missing (message 377); 30 and
        // 50 avoid the question.
        r.push_back(WaitOf(distinctWaits ? 50 : 30, "disk read"));
    }
    return r;
}

// Both texts are compared with what the dialog offers and also select catalogue rows through
// PP_DESC, so they must match the catalogue exactly.
const char* const kSqlStat = "Detailed SQL Statistics";
const char* const kWaitStat = "Detailed Wait Statistics";

// A scripts folder of the test's own: the build's scripts, some replaced.
class ScriptsCopy {
public:
    // Rebuilds the OVLO/ADMIN layout under a new temporary root, because DROXHOME names the root
    // and the viewer looks for its scripts below it. Making the copy does not change DROXHOME; Use
    // does that.
    ScriptsCopy()
    {
        char root[] = "/tmp/kopscripts_XXXXXX";
        m_root = mkdtemp(root);
        m_dir = m_root + "/OVLO/ADMIN/";
        mkdir((m_root + "/OVLO").c_str(), 0700);
        mkdir(m_dir.c_str(), 0700);
        std::string from = std::string(QEL_DROXHOME) + "/OVLO/ADMIN/";
        DIR* d = opendir(from.c_str());
        // The condition also covers a folder that could not be opened: e is then null and the loop
        // does not run.
        while (dirent* e = d ? readdir(d) : nullptr) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::ifstream in(from + name, std::ios::binary);
            std::ofstream(m_dir + name, std::ios::binary) << in.rdbuf();
        }
        if (d) closedir(d);
    }
    ~ScriptsCopy()
    {
        // Puts the old DROXHOME back first, so that it never points to a folder already being
        // removed.
        m_home.reset();
        // Written files may lie outside the scripts folder, where the loop below would miss them,
        // and rmdir removes only empty folders. Files inside the folder may already be gone when
        // the loop runs, which does no harm.
        for (const std::string& f : m_written) unlink(f.c_str());
        DIR* d = opendir(m_dir.c_str());
        while (dirent* e = d ? readdir(d) : nullptr) unlink((m_dir + e->d_name).c_str());
        if (d) closedir(d);
        // From the innermost folder outwards, since a folder that still holds another cannot be
        // removed.
        rmdir(m_dir.c_str());
        rmdir((m_root + "/OVLO").c_str());
        rmdir(m_root.c_str());
    }
    // name may climb out of the folder ("..\\..\\x" is the copy's root).
    void Write(const std::string& name, const std::string& text)
    {
        // For "..\\..\\outside.sql" the path becomes OVLO/ADMIN/../../outside.sql, which is a file
        // directly in the root.
        std::string path = m_dir + name;
        for (char& c : path)
            if (c == '\\') c = '/';
        std::ofstream(path) << text;
        m_written.push_back(path);
    }
    void Append(const std::string& name, const std::string& text)
    {
        // Adds to the copied script, so its normal statements still run first. The file is in the
        // scripts folder, where the destructor finds it without an entry in m_written.
        std::ofstream(m_dir + name, std::ios::app) << text;
    }
    // Points DROXHOME here until the object ends.
    void Use() { m_home.reset(new DroxHome("Z:" + m_root)); }

private:
    std::string m_root, m_dir;
    std::vector<std::string> m_written;
    // Set only between Use and the destructor; while it exists, DROXHOME points to the copy.
    std::unique_ptr<DroxHome> m_home;
};

// The helpers read the target database through the fixture's session, apart from the connections
// the viewer code uses, so they see what was really committed.
class KopPre : public KopDbTest {
public:
    // These cases compute the statistics a load offers.
    KopPre() { m_clearChoices = false; }
    std::string One(const std::string& sql)
    {
        std::vector<std::string> rows = RunSql(*m_session, sql);
        // A query without rows gives a visible text instead of an index past the end, so a failed
        // comparison shows what happened.
        return rows.empty() ? "<none>" : rows[0];
    }
    std::string Count(const std::string& table, long n)
    {
        return One("SELECT COUNT(*) FROM " + table + " WHERE COLLECTION_NUMBER = " + std::to_string(n));
    }
    std::string Computed(long n)
    {
        // Counts the statistics noted as computed for the collection: 2 when both the SQL and the
        // wait statistic were stored, 0 when a later open has to offer them again.
        return One("SELECT COUNT(*) FROM QEL_PREPROC_COLLECTIONS WHERE COLLECTION_ID = " + std::to_string(n));
    }
    bool HasIndex(const char* name)
    {
        return One(std::string("SELECT COUNT(*) FROM USER_INDEXES WHERE INDEX_NAME = '") + name + "'") != "0";
    }
    bool Shown(int id)
    {
        // The fake records a progress message as # and its id, so message 349 is looked up as
        // "#349".
        std::vector<std::string> p = kopfake::Progress();
        return std::find(p.begin(), p.end(), "#" + std::to_string(id)) != p.end();
    }
    // The message texts shown (message stacks among them), joined.
    std::string Texts()
    {
        std::string all;
        // A message with an id appears as its number and any other as its text, so a single
        // question 377 gives "#377|".
        for (const kopfake::Message& m : kopfake::Messages())
            all += (m.id ? "#" + std::to_string(m.id) : m.text) + "|";
        return all;
    }
    void Recompute(KopCollection& c)
    {
        // Uses a KopPreProc of its own on the open collection. The flag must be set before the
        // call, as it makes the run replace stored statistics instead of passing over them.
        KopPreProc p(&c);
        p.m_bRecompute = 1;
        p.RecomputeStatistics();
    }
    void Reset()
    {
        // Besides the recorded messages and progress this also takes back a choice set with
        // SetChoose, so the next load computes what it offers again.
        kopfake::Reset();
        KYMM_Message::Purge();
    }
};

// The shipped shortcuts of categories 1 and 15 (the repository script's):
// each is listed for the collection, cannot be deleted, and loads its one
// data view with its statistics, its statement or wait item, its sort and
// its row limit.
void ExpectShippedShortcutsLoad(KopCollection& c)
{
    struct Case {
        int id;
        const char* name;
        const char* event;
        // The first entry is also the statistic the view must be sorted by.
        std::vector<std::string> items;   // aggregate items, then event items
    };
    const Case cases[] = {
        {900001, "Top SQL by Elapsed Time", "SQLSegment", {"ELAPSED_TOTAL", "NUM_EXECUTES", "SQL_TEXT"}},
        {900002, "Top SQL by Logical I/O", "SQLSegment", {"LOG_IO_TOTAL", "NUM_EXECUTES", "SQL_TEXT"}},
        {900003, "Top SQL by Disk I/O", "SQLSegment", {"PHYS_IO_TOTAL", "NUM_EXECUTES", "SQL_TEXT"}},
        {900004, "Top SQL by CPU", "SQLSegment", {"CPU_TOTAL", "NUM_EXECUTES", "SQL_TEXT"}},
        {900005, "Longest Waits", "Wait", {"TOTAL_WAIT_TIME", "TOTAL_WAITS", "AVG_WAIT_TIME", "DESCRIPTION"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KopMultiViewRecord* pRecord = c.FindMultiView(KYVA_Int(k.id));
        ASSERT_NE(nullptr, pRecord);
        EXPECT_FALSE(pRecord->IsDeletable());
        KopMultiView mv(*pRecord, 0);
        ASSERT_EQ(1, mv.LoadDataViews());
        ASSERT_EQ(1, mv.m_dataViews.Count());
        KopDataView* v = static_cast<KopDataView*>(mv.m_dataViews.Lookup(1));
        ASSERT_NE(nullptr, v->m_pEvent);
        EXPECT_STREQ(k.event, v->m_pEvent->GetName().Text());
        std::vector<std::string> items;
        // Walks the aggregate list before the event list, which gives Longest Waits its three
        // statistics first and DESCRIPTION last.
        for (const KYLI_List* list : {&v->m_displayAggregateItems, &v->m_displayEventItems})
            for (int i = 1; i <= list->Count(); ++i)
                items.push_back(static_cast<KopItem*>(list->Lookup(i))->GetName().Text());
        EXPECT_EQ(k.items, items);
        ASSERT_NE(nullptr, v->m_pSortItem);
        EXPECT_EQ(k.items[0], v->m_pSortItem->GetName().Text()) << "sorted by its first statistic";
        EXPECT_EQ(1, v->m_bSortDescending);
        EXPECT_EQ(15, v->m_rowLimit.Get());
    }
}

struct PreCase {
    const char* id;
    // Gets the fixture itself and so can use its helpers. A fatal assertion leaves only this
    // function, and the loop goes on with the next case.
    std::function<void(KopPre&)> run;
};

TEST_P(KopPre, Cases)
{
    const PreCase cases[] = {
        {"first-open-computes-what-is-offered",
         [](KopPre& t) {
             long n = t.Format("first", "8.0", Workload());
             auto c = t.Load(n);
             // Both statistics are offered because the workload has statements as well as waits;
             // the order is part of the check.
             EXPECT_EQ((std::vector<std::string>{kSqlStat, kWaitStat}), kopfake::Offered());
             EXPECT_TRUE(kopfake::Messages().empty()) << t.Texts();
             EXPECT_EQ(KY_STATUS_OK, kopfake::ThreadStatus()) << kopfake::ThreadMessages();
             EXPECT_EQ(1, c->m_bHasSqlDetail);
             EXPECT_EQ(1, c->m_bHasWaitDetail);
             EXPECT_EQ("2", t.One("SELECT COUNT(*) FROM QEL_PHD_HEADER"));
             EXPECT_EQ("1000", t.One("SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = " +
                                     std::to_string(n)));
             // The names carry the version without its dot: 8.0 gives 80, and the 7.3 case below
             // expects SQL_73_01.
             for (const char* index : {"SQL_80_01", "PARSE_80_01", "FETCH_80_01", "EXECUTE_80_01", "WAIT_80_01"})
                 EXPECT_TRUE(t.HasIndex(index)) << index;
             // Logical I/O is 10 for the parse, 2 x 20 = 40 for the executions and 3 x 4 = 12 for
             // the fetches, 62 in all; disk I/O is 1 + 4 + 3 = 8. Rows are 2 x 5 + 3 x 10 = 40.
             // One parse for two executions is 0.5, doubled here to 1, and 30 fetched rows over 3
             // fetches give 10. The last value is 0 + 6 x 4 sort rows = 24.
             EXPECT_EQ("1|2|3|7.5|1.25|1.25|1.25|1.25|10|40|12|62|1|4|3|8|1|2|4|6|40|1|10|24",
                       t.One("SELECT NUM_PARSES, NUM_EXECUTES, NUM_FETCHES, ELAPSED_TOTAL, ELAPSED_AVG_PARSE, "
                             "ELAPSED_AVG_EXEC, ELAPSED_AVG_FETCH, ELAPSED_AVG_TOTAL, LOG_IO_PARSE, "
                             "LOG_IO_EXECUTE, LOG_IO_FETCH, LOG_IO_TOTAL, PHYS_IO_PARSE, PHYS_IO_EXECUTE, "
                             "PHYS_IO_FETCH, PHYS_IO_TOTAL, SQL_CACHE_MISSES, CPU_PARSE, CPU_EXECUTE, CPU_FETCH, "
                             "ROWS_TOTAL, RATIO_PARSE_EXEC * 2, RATIO_FETROW_FETCNT, SORT_MEMORY + SORT_ROWS "
                             "FROM KOP_SQL_DETAIL WHERE SQL_TEXT_HASH = 111 AND COLLECTION_NUMBER = " +
                             std::to_string(n)));
             // The two waits of 30 and 50 share a description and so become one row, with total 80
             // and maximum 50.
             EXPECT_EQ("disk read|2|80|50", t.One("SELECT DESCRIPTION, TOTAL_WAITS, TOTAL_WAIT_TIME, "
                                                 "MAX_WAIT_TIME FROM KOP_WAIT_DETAIL"));
             EXPECT_EQ("2", t.Computed(n));
             EXPECT_NE("0", t.One("SELECT COUNT(*) FROM KOP_AGGR_ITEMS"));
             for (int id : {350, 351, 328, 348, 349, 352, 353, 354, 355, 356, 357, 364, 358, 378})
                 EXPECT_TRUE(t.Shown(id)) << id;
             // Message 361 belongs to a recompute; the recompute case checks that it does appear
             // there.
             EXPECT_FALSE(t.Shown(361));
             ExpectShippedShortcutsLoad(*c);
         }},
        {"second-open-offers-nothing-and-sets-the-flags",
         [](KopPre& t) {
             long n = t.Format("second", "8.0", Workload());
             t.Load(n);
             // Without this the checks below would still see the dialog and the progress of the
             // first load.
             t.Reset();
             auto c = t.Load(n);
             EXPECT_EQ(0, kopfake::ComputeDialogs());
             // The flags must come from the stored statistics, since nothing is computed this
             // time.
             EXPECT_EQ(1, c->m_bHasSqlDetail);
             EXPECT_EQ(1, c->m_bHasWaitDetail);
             EXPECT_FALSE(t.Shown(349));
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ("2", t.One("SELECT COUNT(*) FROM QEL_PHD_HEADER"));
         }},
        {"recompute-replaces-the-rows",
         [](KopPre& t) {
             long n = t.Format("again", "8.0", Workload());
             auto c = t.Load(n);
             t.Reset();
             t.Recompute(*c);
             EXPECT_EQ((std::vector<std::string>{kSqlStat, kWaitStat}), kopfake::Offered());
             EXPECT_TRUE(kopfake::Messages().empty()) << t.Texts();
             // Still one row for the one statement: the old rows are removed before the new ones
             // go in, otherwise there would be two.
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ("1", t.Count("KOP_WAIT_DETAIL", n));
             EXPECT_EQ("2", t.Computed(n));
             EXPECT_TRUE(t.Shown(362));
             EXPECT_TRUE(t.Shown(361));
             EXPECT_FALSE(t.Shown(351));
             EXPECT_FALSE(t.Shown(353));
         }},
        {"wait-times-missing-yes-computes",
         [](KopPre& t) {
             // The question comes up during the load, so the answer has to be set before it.
             kopfake::SetAnswerYes(true);
             long n = t.Format("sameyes", "8.0", Workload(true, false));
             auto c = t.Load(n);
             EXPECT_EQ(std::vector<unsigned>{377}, kopfake::MessageIds());
             EXPECT_EQ(kKopMessageYesNo, kopfake::Messages()[0].buttons);
             EXPECT_EQ("1", t.Count("KOP_WAIT_DETAIL", n));
             EXPECT_EQ(1, c->m_bHasWaitDetail);
         }},
        {"wait-times-missing-no-skips-only-the-wait-statistic",
         [](KopPre& t) {
             kopfake::SetAnswerYes(false);
             long n = t.Format("sameno", "8.0", Workload(true, false));
             auto c = t.Load(n);
             EXPECT_EQ(std::vector<unsigned>{377}, kopfake::MessageIds());
             // Only the SQL statistic is noted as computed. Answering No leaves out the wait
             // statistic and does not stop the rest of the run.
             EXPECT_EQ("1", t.Computed(n));
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ(0, c->m_bHasWaitDetail);
             EXPECT_EQ(1, c->m_bHasSqlDetail);
         }},
        {"no-wait-data-offers-no-wait-statistic",
         [](KopPre& t) {
             long n = t.Format("nowait", "8.0", Workload(false));
             auto c = t.Load(n);
             EXPECT_EQ(std::vector<std::string>{kSqlStat}, kopfake::Offered());
             EXPECT_EQ(0, c->m_bHasWaitDetail);
             // Without wait records there is no wait data to index, while the indexes of the other
             // events are still made.
             EXPECT_FALSE(t.HasIndex("WAIT_80_01"));
             EXPECT_TRUE(t.HasIndex("EXECUTE_80_01"));
         }},
        {"version-7.3",
         [](KopPre& t) {
             long n = t.Format("old", "7.3", Workload());
             auto c = t.Load(n);
             EXPECT_TRUE(kopfake::Messages().empty()) << t.Texts();
             EXPECT_TRUE(t.HasIndex("SQL_73_01"));
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ(1, c->m_bHasWaitDetail);
         }},
        {"another-facility-first-still-loads-the-server-rows",
         [](KopPre& t) {
             // A further facility whose header row the relationship script
             // makes; it comes first, so it is the one that makes the tables.
             ScriptsCopy scripts;
             scripts.Append("phd_cre.sql", "INSERT INTO QEL_PHD_HEADER (HEADER_ID, VENDOR, FACILITY_NUMBER, "
                                           "FACILITY_VERSION) VALUES (9, 77, 3, '1.0');\n");
             // The load runs the relationship script, so the changed copy must be in use before
             // it.
             scripts.Use();
             long n = t.Format("pair", "8.0", Workload());
             t.Target("INSERT INTO QEL_FACILITY (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, FACILITY_NAME) "
                      "VALUES (3, '1.0', 77, 'Queue')");
             t.Target("INSERT INTO QEL_FACILITY_REGISTRATION (COLLECTION_ID, FACILITY_NUMBER, FACILITY_VERSION, "
                      "VENDOR) VALUES (" + std::to_string(n) + ", 3, '1.0', 77)");
             // LoadFacilities and m_preProc.Load are called one by one here instead of Load, so
             // that the list can be rearranged between them.
             KopCollection c(KYVA_Int(static_cast<int>(n)), "koptest", KYST_String(t.m_target->Connect()));
             c.LoadFacilities();
             // The queue facility first, whatever order the database gave.
             ASSERT_EQ(2, c.m_facilities.Count());
             KYEL_Element* first = c.m_facilities.Lookup(1);
             if (static_cast<KopFacility*>(first)->m_bServerFacility) {
                 // Delete only takes the element out of the list; the same object is then
                 // appended, which puts the server facility behind the queue facility.
                 c.m_facilities.Delete(first);
                 c.m_facilities.Append(first);
             }
             c.m_preProc.Load();
             EXPECT_TRUE(kopfake::MessageIds().empty());
             EXPECT_TRUE(t.Shown(352));
             // The two usual header rows and the one the appended statement adds.
             EXPECT_EQ("3", t.One("SELECT COUNT(*) FROM QEL_PHD_HEADER"));
             EXPECT_EQ(1, c.m_bHasSqlDetail);
         }},
        {"a-failing-step-stores-nothing-and-the-next-open-offers-it-again",
         [](KopPre& t) {
             // Each script stands for a different step of the computation, so the run breaks off
             // at a different point each time.
             for (const char* script : {"kop_sql_tbl.sql", "kop_sql_fcn.sql", "kop_aggr.sql"}) {
                 SCOPED_TRACE(script);
                 // The loop needs new databases for each script, because the second load of the
                 // round before has computed the statistic.
                 t.Fresh();
                 long n = 0;
                 {
                     // Ends with this block, so the load after it uses the build's own scripts
                     // again and can succeed.
                     ScriptsCopy scripts;
                     // The unfinished statement replaces the whole script, and the table name in
                     // it makes the error easy to find in the message.
                     scripts.Write(script, "CREATE TABLE KOP_BROKEN (;\n");
                     scripts.Use();
                     // Without waits only one statistic is offered, so exactly one message is
                     // expected.
                     n = t.Format("broken", "8.0", Workload(false));
                     auto c = t.Load(n);
                     ASSERT_EQ(1u, kopfake::Messages().size());
                     EXPECT_EQ(kKopMessageOkCancel, kopfake::Messages()[0].buttons);
                     EXPECT_NE(std::string::npos, t.Texts().find("KOP_BROKEN")) << t.Texts();
                     EXPECT_EQ(0, c->m_bHasSqlDetail);
                     EXPECT_EQ("0", t.Computed(n));
                 }
                 t.Reset();
                 auto c = t.Load(n);
                 // Nothing was noted as computed, so the statistic is offered again and its single
                 // row is stored now.
                 EXPECT_EQ(std::vector<std::string>{kSqlStat}, kopfake::Offered());
                 EXPECT_EQ(1, c->m_bHasSqlDetail);
                 EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             }
         }},
        {"a-failing-recompute-keeps-the-earlier-rows",
         [](KopPre& t) {
             long n = t.Format("keep", "8.0", Workload(false));
             auto c = t.Load(n);
             // Changed only after the first load has stored its rows. The recompute then fails
             // when it calls the routine, and must give back the earlier rows and the note that
             // they were computed.
             t.Target("UPDATE QEL_PHD_PREPROC SET PP_EXEC_FCN_NAME = 'kop_missing_routine' WHERE PP_DESC = '" +
                      std::string(kSqlStat) + "'");
             t.Reset();
             t.Recompute(*c);
             ASSERT_EQ(1u, kopfake::Messages().size()) << t.Texts();
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ("1", t.Computed(n));
         }},
        {"a-cancel-during-the-routine-keeps-the-earlier-rows",
         [](KopPre& t) {
             long n = t.Format("cancel", "8.0", Workload());
             auto c = t.Load(n);
             t.Reset();
             // Set after the first load, so that only the recompute is cancelled.
             kopfake::SetOnProgress([](int id, int) {
                 if (id != 357) return;
                 // The progress message can arrive before the number of the working thread is
                 // known, so the hook waits until it is no longer 0 and then cancels that thread.
                 int thread;
                 while ((thread = kopfake::CurrentThread()) == 0) Sleep(0);
                 KYUT_Workbench::SetCancelled(thread);
             });
             t.Recompute(*c);
             EXPECT_EQ(KY_STATUS_FAILED, kopfake::ThreadStatus());
             // The removal of the old rows must be undone with the cancelled run; both statistics
             // stay as the first load left them.
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ("1", t.Count("KOP_WAIT_DETAIL", n));
             EXPECT_EQ("2", t.Computed(n));
         }},
        {"a-failed-wait-check-ends-the-thread-and-names-what-was-not-computed",
         [](KopPre& t) {
             long n = t.Format("waitgone", "8.0", Workload());
             KopCollection c(KYVA_Int(static_cast<int>(n)), "koptest", KYST_String(t.m_target->Connect()));
             // The wait table disappears after the facility's wait probe.
             kopfake::SetChoose([&t](KYLI_List*) { t.Target("DROP TABLE V_375904118_F_5_E_13_8_0"); });
             c.Load();
             EXPECT_EQ(KY_STATUS_FAILED, kopfake::ThreadStatus());
             // The SQL statistic was finished before the wait check failed, and that failure must
             // not take it back.
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             // The text lists what was not computed, each on a line indented by four spaces. Only
             // the wait statistic may stand there, followed by the thread's messages, which name
             // the dropped table.
             std::string text =
                 KopDescribeFailedRun(&c.m_preProc.m_candidates, kopfake::ThreadMessages()).Str();
             EXPECT_NE(std::string::npos, text.find(std::string("    ") + kWaitStat + "\n")) << text;
             EXPECT_EQ(std::string::npos, text.find(kSqlStat)) << text;
             EXPECT_NE(std::string::npos, text.find("V_375904118_F_5_E_13_8_0")) << text;
         }},
        {"an-index-name-taken-is-logged-and-the-load-goes-on",
         [](KopPre& t) {
             long n = t.Format("taken", "8.0", Workload());
             // Takes the name meant for the SQL index, on another table, so that creating the real
             // one must fail.
             t.Target("CREATE INDEX SQL_80_01 ON V_375904118_F_5_E_13_8_0 (DESCRIPTION)");
             auto c = t.Load(n);
             EXPECT_FALSE(c->m_events.IsEmpty());
             EXPECT_TRUE(t.HasIndex("PARSE_80_01"));
             EXPECT_TRUE(t.HasIndex("WAIT_80_01"));
             bool logged = false;
             // The failure shows up only as a progress line with the index name, not as an end of
             // the load.
             for (const std::string& line : kopfake::Progress())
                 logged = logged || line.find("SQL_80_01") != std::string::npos;
             EXPECT_TRUE(logged);
             EXPECT_EQ(1, c->m_bHasSqlDetail);
         }},
        {"catalogue-names-that-are-not-names-are-refused",
         [](KopPre& t) {
             // A script beside the scripts folder that would drop a table.
             ScriptsCopy scripts;
             scripts.Write("..\\..\\outside.sql", "DROP TABLE QEL_PROCESS;\n");
             scripts.Use();
             long n = t.Format("names", "8.0", Workload());
             // The first load only has to create the catalogue rows that are changed next; with
             // nothing chosen, both statistics remain to be computed.
             kopfake::SetChoose(ClearChoices);
             t.Load(n);
             t.Target("UPDATE QEL_PHD_PREPROC SET PP_CRE_FCN_FILE = '..\\..\\outside.sql' WHERE PP_DESC = '" +
                      std::string(kSqlStat) + "'");
             // The doubled quotes are SQL's way to put one quote into the text. The stored name
             // holds a complete call and a further statement, which would drop QEL_COLLECTION if
             // it were run as it stands.
             t.Target("UPDATE QEL_PHD_PREPROC SET PP_EXEC_FCN_NAME = 'kop_load_sql_detail(1, ''x''); DROP TABLE "
                      "QEL_COLLECTION; --' WHERE PP_DESC = '" + std::string(kWaitStat) + "'");
             // Also ends ClearChoices, so the next load tries both statistics and reaches both
             // changed names.
             t.Reset();
             auto c = t.Load(n);
             // One message for each refused name: refusing the first does not keep the second from
             // being tried.
             ASSERT_EQ(2u, kopfake::Messages().size()) << t.Texts();
             EXPECT_NE(std::string::npos, t.Texts().find("outside.sql")) << t.Texts();
             EXPECT_EQ("1", t.One("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'QEL_COLLECTION'"));
             EXPECT_EQ("1", t.One("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'QEL_PROCESS'"));
             EXPECT_EQ("0", t.Computed(n));
             EXPECT_EQ(0, c->m_bHasSqlDetail);
         }},
        {"a-statistic-table-name-that-is-not-a-name-is-refused",
         [](KopPre& t) {
             long n = t.Format("table", "8.0", Workload(false));
             auto c = t.Load(n);
             // Followed by a comparison with the collection number, this text would form a
             // condition that is true for every row. The unchanged count shows that no such
             // statement was run.
             t.Target("UPDATE QEL_PHD_PREPROC SET PP_TABLE = 'KOP_SQL_DETAIL WHERE 1 = 1 OR COLLECTION_NUMBER'");
             t.Reset();
             t.Recompute(*c);
             ASSERT_EQ(1u, kopfake::Messages().size()) << t.Texts();
             EXPECT_EQ("1", t.Count("KOP_SQL_DETAIL", n));
             EXPECT_EQ("1", t.Computed(n));
         }},
        {"no-work-window-runs-silently",
         [](KopPre& t) {
             kopfake::SetWindowsCanOpen(false);
             long n = t.Format("silent", "8.0", Workload(false));
             auto c = t.Load(n);
             // The statistics are computed even though there is no window to show the progress in.
             EXPECT_TRUE(kopfake::Progress().empty() || !t.Shown(350));
             EXPECT_EQ(1, c->m_bHasSqlDetail);
         }},
        {"granularity-by-operating-system",
         [](KopPre& t) {
             struct {
                 const char* os;
                 // The name is compared with its case: SunOS gives 1000000, while sunos is not
                 // recognised and gets the same 1000 as Linux.
                 const char* want;
             } rows[] = {{"SunOS", "1000000"}, {"sunos", "1000"}, {"DYNIX/ptx", "1"}, {"Linux", "1000"}};
             for (const auto& r : rows) {
                 SCOPED_TRACE(r.os);
                 kopfake::SetChoose(ClearChoices);
                 long n = t.Format("clock", "8.0", {}, r.os);
                 t.Load(n);
                 EXPECT_EQ(r.want, t.One("SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = " +
                                         std::to_string(n)));
             }
             long n = t.Format("preset", "8.0", {}, "SunOS");
             // A value already stored is kept: SunOS alone would give 1000000, but the 7 set
             // before the first load remains.
             t.Target("UPDATE QEL_COLLECTION SET MS_GRANULARITY = 7 WHERE COLLECTION_ID = " + std::to_string(n));
             t.Load(n);
             EXPECT_EQ("7", t.One("SELECT MS_GRANULARITY FROM QEL_COLLECTION WHERE COLLECTION_ID = " +
                                  std::to_string(n)));
         }},
        {"invalid-server-version-gets-no-index",
         [](KopPre& t) {
             EnsureServerEventIndexes("8.1", 1, nullptr);
             ASSERT_EQ(1u, kopfake::Messages().size());
             EXPECT_EQ("Found invalid Ardune Server collection version number:  8.1", kopfake::Messages()[0].text);
         }},
    };
    for (const PreCase& c : cases) {
        SCOPED_TRACE(c.id);
        // New databases for each case, so the order of the table does not matter and a failed case
        // leaves nothing behind for the next.
        Fresh();
        // An exception that leaves one case fails it, not the cases after.
        try {
            c.run(*this);
        } catch (const KYEX_Exception& e) {
            KYST_String stack;
            KYMM_Message::DumpMessages(stack, 1, 80);
            ADD_FAILURE() << "exception " << e.Status() << ": " << stack.Str();
        }
    }
}

// EnsureIndex against indexes already on the table.
TEST_P(KopPre, EnsureIndexAgainstExistingIndexes)
{
    long n = Format("ix", "8.0", {Segment(1)});
    (void)n;
    // The name is made up of vendor 375904118, facility 5, event 7 and version 8.0; event 7 is the
    // SQL segment that Segment writes.
    const char* table = "V_375904118_F_5_E_7_8_0";
    // The lower-case name in the middle checks that columns are compared without regard to case.
    const char* wanted[] = {"COLLECTION_NUMBER", "sql_text_hash", "LIB_CACHE_ADDR"};
    struct {
        const char* id;
        const char* existing;   // columns of an index made first
        // False when the existing index begins with the wanted columns in the wanted order,
        // whatever follows them. Only the first two columns, or the same three in another order,
        // do not serve, and then SQL_80_01 is made.
        bool created;
        const char* name = "OTHER_NAME_01";
    } rows[] = {
        {"longer-index-covers", "COLLECTION_NUMBER, SQL_TEXT_HASH, LIB_CACHE_ADDR, SESSION_ID", false},
        {"index-named-in-lower-case", "collection_number, sql_text_hash, lib_cache_addr", false, "other_lower_01"},
        {"same-columns", "COLLECTION_NUMBER, SQL_TEXT_HASH, LIB_CACHE_ADDR", false},
        {"shorter-index-does-not", "COLLECTION_NUMBER, SQL_TEXT_HASH", true},
        {"other-order-does-not", "SQL_TEXT_HASH, COLLECTION_NUMBER, LIB_CACHE_ADDR", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        // The indexes of the previous row would otherwise still be on the table and could cover
        // the wanted columns.
        Fresh();
        Format("ix", "8.0", {Segment(1)});
        Target(std::string("CREATE INDEX ") + r.name + " ON " + table + " (" + r.existing + ")");
        EnsureIndex("SQL_80_01", table, 3, wanted);
        EXPECT_EQ(r.created, HasIndex("SQL_80_01"));
    }
}

// Two viewer threads of one process whose first loads meet on fresh
// databases: each finds the repository's view tables and the relationship
// tables missing, and neither may fail on the tables the other made first.
// The loads run on threads of their own, each with its own connections, as
// viewer threads do; both start at one signal.
struct FirstLoad {
    // One event shared by both threads; the test creates it and closes it after both have ended.
    HANDLE hGo;
    std::string target, repo;
    long number;
    const char* name;
    // Stays at -1 if the load never gets as far as counting, which tells a failure from a
    // collection without events.
    int events = -1;
    std::string failure;
};

DWORD WINAPI RunFirstLoad(LPVOID arg)
{
    FirstLoad* load = static_cast<FirstLoad*>(arg);
    try {
        // Connecting comes before the wait, so that the time it takes does not keep the two loads
        // from starting together.
        KYDB_Connection::ConnectToTarget(KYST_String(load->target));
        KYDB_Connection::ConnectToRepository(KYST_String(load->repo));
        ::WaitForSingleObject(load->hGo, INFINITE);
        KopCollection c(KYVA_Int(static_cast<int>(load->number)), load->name, KYST_String(load->target));
        c.Load();
        load->events = c.m_events.Count();
    } catch (const KYEX_Exception& e) {
        // An exception must not leave the thread function, so its status and messages are kept as
        // text, and the test checks them after the thread has ended.
        KYST_String stack;
        KYMM_Message::DumpMessages(stack, 1, 80);
        load->failure = "exception " + std::to_string(e.Status()) + ": " + stack.Str();
    }
    // Reached after success and after an exception; the collection is already destroyed by then,
    // as it lives inside the try block.
    KYDB_Connection::DisconnectTarget();
    KYDB_Connection::DisconnectRepository();
    return 0;
}

TEST_P(KopPre, TwoFirstLoadsAtOnceBothLoad)
{
    long a = Format("eta", "8.0", {Segment(1)});
    long b = Format("theta", "8.0", {Segment(2)});
    // With no statistics chosen, the loads meet only where the tables are created.
    kopfake::SetChoose(ClearChoices);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            // The first round has made the tables, so a further round needs new databases to find
            // them missing again. Fresh also clears the choice, which is why it is set anew.
            Fresh();
            kopfake::SetChoose(ClearChoices);
            a = Format("eta", "8.0", {Segment(1)});
            b = Format("theta", "8.0", {Segment(2)});
        }
        // A manual-reset event, not yet signalled: one SetEvent lets both threads go, where an
        // auto-reset event would release only one.
        HANDLE hGo = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // The threads write into this array, so it has to outlive them; the results are read only
        // after the wait for both.
        FirstLoad loads[2] = {{hGo, m_target->Connect(), m_repo->Connect(), a, "eta"},
                              {hGo, m_target->Connect(), m_repo->Connect(), b, "theta"}};
        HANDLE threads[2];
        for (int i = 0; i < 2; ++i) threads[i] = ::CreateThread(nullptr, 0, RunFirstLoad, &loads[i], 0, nullptr);
        ::SetEvent(hGo);
        ::WaitForMultipleObjects(2, threads, TRUE, INFINITE);
        for (HANDLE h : threads) ::CloseHandle(h);
        ::CloseHandle(hGo);
        for (const FirstLoad& load : loads) {
            SCOPED_TRACE(load.name);
            EXPECT_EQ("", load.failure);
            // Each collection was formatted with a single segment record and so has one event.
            EXPECT_EQ(1, load.events);
        }
        EXPECT_EQ("", Texts());
    }
}

TEST(KopScriptNames, OnlyPlainFileNamesPass)
{
    // Two dots within a name are allowed, as in v1..2.sql, but the name .. alone is not. Either
    // slash, a drive colon, a line break and an empty name are refused as well.
    struct {
        const char* name;
        bool ok;
    } rows[] = {{"kop_sql_tbl.sql", true}, {"..", false},           {"..\\x.sql", false}, {"a/b.sql", false},
                {"C:x.sql", false},        {"", false},             {"a\nb", false},      {"v1..2.sql", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.ok, KopIsPlainFileName(r.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, KopPre, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
