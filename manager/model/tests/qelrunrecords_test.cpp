// Format runs, job rows, progress rows and limit lists over real
// repositories and a traced-database stand-in.
#include "repositoryfixture.h"

#include "qeldb.h"
#include "qeldbsession.h"
#include "qelformat.h"
#include "qeljob.h"
#include "qellimitlist.h"
#include "qelprogress.h"
#include "qelstatements.h"
#include "qelsqladmin.h"

namespace qeltest {
namespace {

using namespace QELSql;

// Checks how run, job, progress and limit rows are stored in the repository and read back, on each
// database backend. Every RunRecords test starts from the rows that SetUp seeds, calls the model's
// inserts, updates and loaders, and uses direct SQL through Query or Exec to confirm the stored
// rows or to prepare a special state. Expected ids, counts and list orders rest on that seed, so
// changing it shifts them. The messages recorded by QELSeam show whether an operation told the
// user anything.
class RunRecords : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here; otherwise Seed would run without a usable repository behind it.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A fatal failure inside Seed returns only from Seed. The macro turns it into a fatal
        // failure of SetUp, after which the test body is not run.
        ASSERT_NO_FATAL_FAILURE(Seed());
    }
};

// The insert takes the collection by name and hands back the new id through its last argument.
// Loading by that id and listing by collection are separate ways to the row, and both must return
// the password in plain text.
TEST_P(RunRecords, FormatRunStoresPasswordEncipheredAndReadsItBack)
{
    struct Case {
        const char* id;
        const char* user;
        const char* password;
    } cases[] = {{"password", "scowl", "tapir"}, {"empty-password", "adams", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int id = -1;
        PimoResult r = QELFormat::RepositoryInsert("col_b", "05-Mar-1998 02.07.09 PM", c.user, c.password, "onyx",
                                                   1, QELFORMAT_SUBMITTED, id);
        ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        Rows row = Query("SELECT format_password, format_status, collection_id FROM qel_cli_format WHERE format_id=:1",
                         {I(id)}, "RII");
        ASSERT_EQ(1u, row.size());
        if (*c.password)
            EXPECT_EQ(std::string::npos, row[0][0].find("7469676572")) << "not in clear";
        else
            EXPECT_EQ("x'00'", row[0][0]);
        EXPECT_EQ("1", row[0][1]);
        // The name col_b went in and its id, 2, was stored.
        EXPECT_EQ("2", row[0][2]);

        QELFormat run;
        ASSERT_TRUE(run.Create(id).Succeeded());
        EXPECT_EQ(c.password, std::string(run.GetPassword().GetString()));
        EXPECT_EQ("col_b", std::string(run.GetCollectionName().GetString()));
        EXPECT_TRUE(run.IsPartial());
    }
    QELFormatMgr list;
    ASSERT_TRUE(list.GetFormats("col_b").Succeeded());
    ASSERT_EQ(2, list.GetCount());
    // Both runs use the service onyx, so the user decides the order: adams comes before scowl
    // although it was inserted second. The tail is therefore scowl's run, with password tapir.
    auto* first = static_cast<QELFormat*>(list.GetHead());
    EXPECT_EQ("adams", std::string(first->GetUsername().GetString())) << "ordered by service, then user";
    EXPECT_EQ("tapir", std::string(static_cast<QELFormat*>(list.GetTail())->GetPassword().GetString()));
    EXPECT_TRUE(QELSeam::Messages().empty());
}

TEST_P(RunRecords, FormatRunOfUnknownCollectionWritesNothing)
{
    // A marker value: finding -5 again after the call shows that the failed insert left the output
    // alone.
    int id = -5;
    PimoResult r = QELFormat::RepositoryInsert("nope", "t", "u", "p", "s", 0, 1, id);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(-5, id) << "no id was drawn";
    // These two rows are the seed's.
    EXPECT_EQ(2u, Query("SELECT format_id FROM qel_cli_format", {}, "I").size());
}

TEST_P(RunRecords, FormatRunUpdatesListsAndSameness)
{
    // Run 2 is the seed's run at the tail of col_a's list, so the status 4 expected there is the
    // value written here.
    ASSERT_TRUE(QELFormat::SetStatus(2, QELFORMAT_FAILED).Succeeded());
    ASSERT_TRUE(QELFormat::SetFormatColID(2, "17").Succeeded());
    QELFormatMgr list;
    ASSERT_TRUE(list.GetFormats("col_a").Succeeded());
    ASSERT_EQ(2, list.GetCount());
    auto* onyx = static_cast<QELFormat*>(list.GetHead());
    auto* test = static_cast<QELFormat*>(list.GetTail());
    EXPECT_EQ("onyx", std::string(onyx->GetService().GetString()));
    EXPECT_EQ(4, test->GetStatus());
    EXPECT_FALSE(onyx->IsSame(*test)) << "other service and user";
    // a and b differ in their first, fifth, sixth and last arguments and still count as the same.
    // c repeats a except for the eighth argument, "9" against an empty text, and that alone makes
    // it different.
    QELFormat a("t1", "u", "", "s", 0, 1, "c", "", 1), b("t2", "u", "", "s", 1, 3, "c", "", 2),
        c("t1", "u", "", "s", 0, 1, "c", "9", 1);
    EXPECT_TRUE(a.IsSame(b));
    EXPECT_FALSE(a.IsSame(c));

    LythString name;
    ASSERT_TRUE(QELFormat::GetCollectionNameOf(2, name).Succeeded());
    EXPECT_EQ("col_a", std::string(name.GetString()));
    // Once the row is gone, the same lookup that just gave col_a must answer cause 98, which these
    // tests expect wherever a row is not found.
    ASSERT_TRUE(QELFormat::RepositoryDelete(2).Succeeded());
    EXPECT_EQ(98, QELFormat::GetCollectionNameOf(2, name).GetCause());

    // The index is the status number: 1 to 4 have texts, and 0 and 5, just outside that range,
    // give an empty one.
    const char* texts[] = {"", "Submitted", "Started", "Completed", "Failed", ""};
    for (int s = 0; s <= 5; ++s)
        EXPECT_EQ(texts[s], std::string(QELFormat::GetStatusText(s).GetString())) << s;
}

TEST_P(RunRecords, JobRowsAndTheirCollections)
{
    ASSERT_TRUE(QELJob::RepositoryInsert(300, 2, "fmt.inp", QELJOB_FORMAT).Succeeded());
    struct Case {
        int job;
        int record, type;
        const char* file;
        const char* collection;
    } cases[] = {
        {100, 1, 1, "start.inp", "col_a"},
        {200, 0, 6, "", ""},                // discovery: no collection
        {300, 2, 3, "fmt.inp", "col_a"},    // format run 2 belongs to col_a, not collection 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        // The outputs start with values that no case expects, so one that GetJobInfo leaves
        // untouched shows up. Job 200, for example, has to replace both "?" texts with empty ones.
        int record = -1, type = -1, status = -1;
        LythString file("?"), collection("?");
        PimoResult r = QELJob::GetJobInfo(c.job, record, file, type, status, collection);
        ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        EXPECT_EQ(c.record, record);
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(0, status);
        EXPECT_EQ(c.file, std::string(file.GetString()));
        EXPECT_EQ(c.collection, std::string(collection.GetString()));
    }
    int job = 0;
    ASSERT_TRUE(QELJob::GetStartedJobIDFromCollectionID(1, job).Succeeded());
    EXPECT_EQ(100, job);
    // Job 300 still leads to col_a through format run 2, yet the next lookup must fail: it does
    // not count a format job as the collection's started job.
    ASSERT_TRUE(QELJob::RepositoryDelete(100).Succeeded());
    EXPECT_EQ(98, QELJob::GetStartedJobIDFromCollectionID(1, job).GetCause());
    // The failed lookup must leave the caller's record number at 8.
    int record = 8;
    LythString file, collection;
    int type = 3, status = 0;
    EXPECT_EQ(98, QELJob::GetJobInfo(100, record, file, type, status, collection).GetCause());
    EXPECT_EQ(8, record);
    EXPECT_TRUE(QELSeam::Messages().empty());
}

TEST_P(RunRecords, ProgressRowsInOrderOfTheirTimes)
{
    int first = 0, second = 0;
    ASSERT_TRUE(QELProgress::RepositoryInsert(2, "01-Jan-2020 01.00.00 AM", 6, 8, first, "a").Succeeded());
    // This row gets the higher id but the earlier time, day 00 against day 01. Sorting by id would
    // put a before b, so the expected b, a shows that time decides.
    ASSERT_TRUE(QELProgress::RepositoryInsert(2, "00-Jan-2020 01.00.00 AM", 2, 6, second, "b").Succeeded());
    EXPECT_LT(first, second);
    QELProgress row;
    ASSERT_TRUE(row.Create(second).Succeeded());
    EXPECT_EQ("b", std::string(row.GetText().GetString()));
    EXPECT_EQ(2, row.m_nType);
    EXPECT_EQ(6, row.GetStatus());
    EXPECT_EQ(2, row.m_nCollectionID);
    EXPECT_EQ(98, row.Create(9999).GetCause());

    QELProgressMgr list;
    ASSERT_TRUE(list.GetProgress("col_b").Succeeded());
    std::vector<std::string> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        texts.push_back(static_cast<QELProgress*>(list.GetNext(pos))->GetText().GetString());
    // "Other" is not inserted here; it is the seed's row for col_b.
    EXPECT_EQ((std::vector<std::string>{"b", "a", "Other"}), texts);
    EXPECT_TRUE(QELSeam::Messages().empty());
}

// Needs no repository, so it is a plain TEST and does not repeat for each backend.
TEST(ProgressTexts, TypesAndTwelveHourTimes)
{
    const char* types[] = {" <Unknown>", " Trace", " Stop Tracing", " Format Trace Data", " Delete Trace Data",
                           " Delete Formatted Data", " <Unknown>"};
    for (int t = 0; t <= 6; ++t)
        EXPECT_EQ(types[t], std::string(QELProgress::GetTypeText(t).GetString())) << t;
    struct Case {
        int hour, minute;
        // Hour 0 is written as 12 AM, hour 12 stays 12 but turns to PM, and 14 becomes 02 PM.
        const char* text;
    } cases[] = {{0, 5, "05-Mar-1998 12.05.09 AM"}, {12, 5, "05-Mar-1998 12.05.09 PM"},
                 {14, 7, "05-Mar-1998 02.07.09 PM"}, {11, 59, "05-Mar-1998 11.59.09 AM"}};
    for (const Case& c : cases) {
        struct tm t = {};
        // struct tm counts years from 1900 and months from 0, so 98 and 2 give Mar-1998.
        t.tm_year = 98;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = 9;
        EXPECT_EQ(c.text, std::string(QELProgress::MakeTimeText(t).GetString()));
    }
}

TEST_P(RunRecords, LimitListsFromTheTracedDatabaseAndTheRepository)
{
    // A traced database: the dictionary stand-ins of its own database.
    QELDbSession* pTraced = nullptr;
    {
        auto session = db_->Logon();
        qelsql::Error err;
        ASSERT_TRUE(qelsql::admin::InstallDictionary(*session, &err));
    }
    db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('SYS', 0)");
    db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('SCOWL', 42)");
    db_->Exec("INSERT INTO qel_dict_event_name (name, \"event#\") VALUES ('latch free', 7)");
    ASSERT_TRUE(QELDb::OpenSession(&pTraced, db_->User().c_str(), db_->Password().c_str(),
                                   db_->Service().c_str()).Succeeded());
    QELUserLimitList users;
    QELEventLimitList events;
    // A null session counts as success and adds nothing.
    EXPECT_TRUE(users.LoadFromService(nullptr).Succeeded());
    EXPECT_EQ(0, users.GetCount());
    ASSERT_TRUE(users.LoadFromService(pTraced).Succeeded());
    ASSERT_TRUE(users.LoadFromService(pTraced).Succeeded());
    EXPECT_EQ(4, users.GetCount()) << "a second load appends every entry again";
    EXPECT_TRUE(users.ContainsID(42));
    ASSERT_TRUE(events.LoadFromService(pTraced).Succeeded());
    ASSERT_EQ(1, events.GetCount());
    LythString name;
    events.GetNameAt(0, name);
    EXPECT_EQ("latch free", std::string(name.GetString()));
    EXPECT_EQ(7u, events.GetIDAt(0));

    // Without its table the event query fails. Exactly one recorded message afterwards also shows
    // that the loads before it were silent.
    db_->Exec("DROP TABLE qel_dict_event_name");
    EXPECT_TRUE(events.LoadFromService(pTraced).Failed());
    ASSERT_EQ(1u, QELSeam::Messages().size());
    EXPECT_EQ(QELSeamMessage::Text, QELSeam::Messages()[0].kind);
    EXPECT_EQ(0u, QELSeam::Messages()[0].text.find("Error retrieving data from service."));
    // A failed load must not leave its query counted as work on the session.
    EXPECT_EQ(0, pTraced->GetQueryWork());
    QELDb::CloseSession(&pTraced);

    // Stored rows: the seed's two users of col_a.
    QELSeam::Reset();
    QELUserLimitList stored;
    ASSERT_TRUE(stored.RepositoryLoad(1).Succeeded());
    ASSERT_EQ(2, stored.GetCount());
    EXPECT_TRUE(stored.ContainsID(43));
    EXPECT_TRUE(QELSeam::Messages().empty());
}

// Entries kept in parallel arrays; a list whose arrays differ is broken.
class BrokenUserLimits : public QELUserLimitList {
public:
    // Adds an id without a name, so the two arrays no longer have the same length.
    void Break() { m_ids.Add(9); }
};

TEST_P(RunRecords, LimitRowsInsertOneByOne)
{
    // The second row repeats the first user's key: it alone fails.
    db_->Exec("CREATE UNIQUE INDEX qel_test_one_user ON qel_cli_collect_by_userid (collection_id, user_id)");
    QELUserLimitList users;
    users.Add("A", 1);
    users.Add("B", 1);
    users.Add("C", 3);
    PimoResult first;
    // A and C are stored while B collides with A on user 1. The failure goes into first and raises
    // message 35, but the loop carries on, so r holds C's success.
    PimoResult r = users.RepositoryInsert(3, &first);
    EXPECT_TRUE(r.Succeeded()) << "the last row's result is the answer";
    EXPECT_TRUE(first.Failed()) << "the failed row is handed to the caller";
    EXPECT_EQ(std::vector<unsigned>{35}, QELSeam::MessageNumbers());
    EXPECT_EQ((Rows{{"A", "1"}, {"C", "3"}}), Query(UserLimitRepositoryLoad, {I(3)}, "TI"));

    BrokenUserLimits broken;
    broken.Add("X", 5);
    broken.Break();
    // With one name and two ids the count is -1, further entries are refused, and the insert
    // succeeds without writing a row.
    EXPECT_EQ(-1, broken.GetCount());
    EXPECT_EQ(-1, broken.Add("Y", 6));
    EXPECT_TRUE(broken.RepositoryInsert(2).Succeeded());
    EXPECT_TRUE(Query(UserLimitRepositoryLoad, {I(2)}, "TI").empty());
}

// TEST_P bodies run only through an instantiation like this one, once for each backend that
// AllBackends() supplies.
INSTANTIATE_TEST_SUITE_P(Backends, RunRecords, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
