// Collection records over real repositories: the insert as one unit with its
// usage and limit rows, the load with the deciphered password and limits,
// the status texts and images, the counts, the list orders, and the id
// lookups that must not go on with an id that was never found.
#include "repositoryfixture.h"

#include "qelcollection.h"
#include "qeleventset.h"
#include "qelstatements.h"

#include <functional>

namespace qeltest {
namespace {

using namespace QELSql;

// The records a test builds through Wizard are handed the addresses of the three lists kept here,
// so the lists must live as long as those records. They do: a record is a local of the test body
// and is gone before TearDown empties choices_. Every test in the class runs once per backend
// named at the end of the file.
class CollectionRecords : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, not from
        // this one. Without this check Seed would run against a repository that was never opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(Seed());
    }
    // A wizard record on alpha's first home with one plain product and one
    // database product, limited to one user and one event.
    std::unique_ptr<QELCollection> Wizard(const char* name, const char* mode, const char* password)
    {
        // Both limit lists are emptied first, so that repeated calls in one test do not pile up
        // limits. choices_ is left as it is: the products come from the AddChoice calls the test
        // made before.
        users_.RemoveAll();
        events_.RemoveAll();
        users_.Add("SCOWL", 42);
        events_.Add("db file scattered read", 121);
        return std::make_unique<QELCollection>(name, "ALPHA", "/opt/ardune", "desc", "new.cdf", "10", "fmtuser",
                                               password, "onyx", "/R=I", mode, "500", "3600", &choices_,
                                               &users_, &events_);
    }
    void TearDown() override
    {
        // CObList holds bare pointers and does not delete what they point to, so each choice made
        // by AddChoice is deleted here. The emptiness check must come first, since RemoveHead
        // needs a non-empty list.
        while (!choices_.IsEmpty())
            delete choices_.RemoveHead();
        RepositoryTest::TearDown();
    }
    void AddChoice(const char* product, const char* set, int facility)
    {
        choices_.AddTail(new QELEventSetChoice(product, set, "x.fdf", "1", facility, "7.3"));
    }

    CObList choices_;
    QELUserLimitList users_;
    QELEventLimitList events_;
};

// Three choices give three usage rows, but limits are written only for the two of facility 5, onyx
// and test. One user and one event in the lists thus become two user rows and two event rows, the
// same pair stored twice.
TEST_P(CollectionRecords, InsertStoresRowUsageAndLimitsOncePerDatabaseChoice)
{
    AddChoice("kernel", "base", 1);
    AddChoice("onyx", "sql", 5);
    AddChoice("test", "sql", 5);
    auto col = Wizard("col_new", "Partial", "secret");
    PimoResult r = col->RepositoryInsert();
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    EXPECT_TRUE(QELSeam::Messages().empty());

    // The type string has one letter for each selected column, nine here, and must change along
    // with the column list. The first eight values are compared as text, the password separately.
    // The node was given as ALPHA and is expected in the table as alpha.
    Rows row = Query("SELECT collection_status, environment_id, results_filemax, format_flags, commit_interval, "
                     "partial_format, node_name, duration_seconds, format_password FROM qel_cli_collection "
                     "WHERE collection_name=:1", {T("col_new")}, "IIIIIHTIR", &r);
    ASSERT_EQ(1u, row.size());
    EXPECT_EQ((std::vector<std::string>{"0", "1", "10", "1", "500", "1", "alpha", "3600"}),
              std::vector<std::string>(row[0].begin(), row[0].begin() + 8));
    // A raw column is read as hex digits, so the search is for the hex form of the password's
    // characters and not for the word itself.
    EXPECT_EQ(std::string::npos, row[0][8].find("736563726574")) << "the password is not stored in clear";

    int id = -1;
    ASSERT_TRUE(QELCollection::GetID("col_new", id).Succeeded());
    EXPECT_EQ(3u, Query(EventSetMgrGetUsage, {T("col_new")}, "TT").size());
    EXPECT_EQ((Rows{{"SCOWL", "42"}, {"SCOWL", "42"}}), Query(UserLimitRepositoryLoad, {I(id)}, "TI"));
    EXPECT_EQ(2u, Query(EventLimitRepositoryLoad, {I(id)}, "TI").size());

    // A fresh object filled by id alone shows that the stored form can be turned back: the
    // password comes out deciphered, and both user rows are loaded without being merged into one.
    QELCollection loaded;
    r = loaded.Create(id);
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    EXPECT_EQ("secret", std::string(loaded.GetFormatPassword().GetString()));
    EXPECT_EQ("/opt/ardune", std::string(loaded.GetArduneHome().GetString()));
    EXPECT_EQ("10", std::string(loaded.GetResultsFileMax().GetString()));
    EXPECT_EQ("3600", std::string(loaded.GetDurationSeconds().GetString()));
    EXPECT_TRUE(loaded.IsPartialFormat());
    ASSERT_NE(nullptr, loaded.GetUserLimits());
    EXPECT_EQ(2, loaded.GetUserLimits()->GetCount());
    EXPECT_EQ(id, loaded.GetCollectionID());
}

// The mode is spread over two columns: No gives 0 and 0, Partial 1 and 1, Full 1 and 0. A change
// to either column's rule must keep the three pairs distinct. No choices are added, so a record
// without products is stored as well.
TEST_P(CollectionRecords, FormatModeAndEmptyPasswordAreStoredAsGiven)
{
    struct Case {
        const char* id;
        const char* mode;
        const char* password;
        const char* flags;
        const char* partial;
    } cases[] = {
        {"mode-no", "No", "pw", "0", "0"},
        {"mode-partial", "Partial", "pw", "1", "1"},
        {"mode-full", "Full", "", "1", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each round needs a name of its own, because a name already taken makes the insert fail.
        std::string name = "col_mode" + std::to_string(n++);
        ASSERT_TRUE(Wizard(name.c_str(), c.mode, c.password)->RepositoryInsert().Succeeded());
        Rows row = Query("SELECT format_flags, partial_format, format_password FROM qel_cli_collection "
                         "WHERE collection_name=:1", {T(name)}, "IHR");
        ASSERT_EQ(1u, row.size());
        EXPECT_EQ(c.flags, row[0][0]);
        EXPECT_EQ(c.partial, row[0][1]);
        if (!*c.password) {
            EXPECT_EQ("x'00'", row[0][2]) << "an empty password is one zero byte";
        }
        // The password is checked a second time through the list load, a different way in than
        // Create. The zero byte stored for an empty password must come back as an empty string.
        QELCollectionMgr list;
        ASSERT_TRUE(list.GetCollections("Alpha").Succeeded());
        bool found = false;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* col = static_cast<QELCollection*>(list.GetNext(pos));
            if (name == col->GetName().GetString()) {
                found = true;
                EXPECT_EQ(c.password, std::string(col->GetFormatPassword().GetString()));
            }
        }
        EXPECT_TRUE(found);
    }
}

// Each case makes one step of the insert fail and then expects neither the collection row nor a
// limit row. A failing statement is reported with message 35, while a home that is not found shows
// no message and is told only by cause 98.
TEST_P(CollectionRecords, FailedStepRollsBackTheWholeInsert)
{
    struct Case {
        const char* id;
        const char* home;
        const char* drop;       // table dropped before the insert
        unsigned message;       // 0: none (the failure is a missing home)
        bool badFirstUser = false;  // the first of two user limit rows cannot be stored
    } cases[] = {
        {"unknown-home", "/opt/none", nullptr, 0},
        // The later rows succeed: the first failure still fails the whole.
        {"first-of-two-user-limit-rows-fails", "/opt/ardune", nullptr, 35, true},
        {"event-limit-row-fails", "/opt/ardune", "qel_cli_collect_by_eventid", 35},
        {"usage-row-fails", "/opt/ardune", "qel_cli_usage", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELSeam::Reset();
        // Nothing in the loop puts a dropped table back, so the cases that need all tables stand
        // first. Postgres refuses to drop a table that other objects depend on unless CASCADE is
        // given.
        if (c.drop)
            db_->Exec(std::string("DROP TABLE ") + c.drop + (GetParam() == qelsql::Backend::Postgres ? " CASCADE" : ""));
        while (!choices_.IsEmpty())
            delete choices_.RemoveHead();
        AddChoice("onyx", "sql", 5);
        users_.RemoveAll();
        // The bad row comes before a good one on purpose of the check: if the insert kept only the
        // result of its last row, SCOWL's success would hide this failure and the transaction
        // would be committed.
        if (c.badFirstUser)
            users_.Add(std::string(200, 'U').c_str(), 41);     // wider than its column
        users_.Add("SCOWL", 42);
        events_.RemoveAll();
        events_.Add("latch free", 7);
        QELCollection col("col_fail", "alpha", c.home, "", "f.cdf", "1", "", "", "", "", "Full", "1", "1",
                          &choices_, &users_, &events_);
        PimoResult r = col.RepositoryInsert();
        EXPECT_TRUE(r.Failed());
        if (c.message)
            EXPECT_EQ(std::vector<unsigned>{c.message}, QELSeam::MessageNumbers());
        else
            EXPECT_EQ(98, r.GetCause());
        // The statement is run directly, since QELCollection::GetID would put up message 38 for a
        // name it does not find.
        EXPECT_TRUE(Query(CollectionGetID, {T("col_fail")}, "I").empty()) << "no collection was committed";
        EXPECT_TRUE(Query("SELECT user_name FROM qel_cli_collect_by_userid WHERE user_id=42 AND collection_id<>1",
                          {}, "T").empty()) << "no limit row of the failed insert stayed";
    }
}

TEST_P(CollectionRecords, ATakenNameFailsTheInsertAndStoresNothingOfIt)
{
    // Installations sharing one repository may pick the same name at once;
    // the second insert fails like any failed insert.
    AddChoice("kernel", "base", 1);
    AddChoice("onyx", "sql", 5);
    ASSERT_TRUE(Wizard("col_taken", "Partial", "first")->RepositoryInsert().Succeeded());
    // Counts the rows of the four tables an insert writes to. Comparing the whole vector before
    // and after catches a leftover row in any of them, whatever collection id it carries.
    auto countAll = [] {
        std::vector<std::string> counts;
        for (const char* table : {"qel_cli_collection", "qel_cli_usage", "qel_cli_collect_by_userid",
                                  "qel_cli_collect_by_eventid"})
            counts.push_back(Query((std::string("SELECT COUNT(*) FROM ") + table).c_str(), {}, "I")[0][0]);
        return counts;
    };
    const std::vector<std::string> before = countAll();
    QELSeam::Reset();

    // With the third choice the second insert would add three usage rows and two of each limit. It
    // also asks for mode No, so format_flags would turn from 1 to 0 if it overwrote the first
    // record.
    AddChoice("test", "sql", 5);
    PimoResult r = Wizard("col_taken", "No", "second")->RepositoryInsert();
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(std::vector<unsigned>{35}, QELSeam::MessageNumbers()) << "reported once, as a failed insert";
    EXPECT_EQ(before, countAll()) << "no row of the second collection stays";
    EXPECT_EQ((Rows{{"1"}}), Query("SELECT format_flags FROM qel_cli_collection WHERE collection_name=:1",
                                   {T("col_taken")}, "I"))
        << "the first collection is as it was";
    EXPECT_EQ(2u, Query(EventSetMgrGetUsage, {T("col_taken")}, "TT").size());
}

// The text and the image are chosen separately: 7 and 11 are both Unknown but have images 2 and 9,
// while 2, 10 and 12 share both text and image.
TEST_P(CollectionRecords, StatusTextsAndImages)
{
    struct Case {
        int status;
        const char* text;
        int image;
    } cases[] = {
        {0, "Created", 1}, {1, "Running", 1}, {2, "Completed", 2}, {3, "Stopping", 2}, {4, "Stopped", 2},
        {5, "Deleting Files", 2}, {6, "Deleted Files", 12}, {10, "Completed", 2}, {11, "Unknown", 9},
        {12, "Completed", 2}, {7, "Unknown", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(QELCollection::SetStatus("col_b", c.status).Succeeded());
        // A new list is loaded in every round, so that the status is read from the repository and
        // not from an object loaded earlier.
        QELCollectionMgr list;
        ASSERT_TRUE(list.GetCollections("alpha").Succeeded());
        auto* col = static_cast<QELCollection*>(list.GetTail());
        ASSERT_EQ("col_b", std::string(col->GetName().GetString()));
        EXPECT_EQ(c.text, std::string(col->GetStatusText().GetString()));
        EXPECT_EQ(c.image, col->GetImageIndex());
    }
    // col_a traces kernel/base, whose file rows are active, and onyx; with
    // the file made inactive a running collection shows a product gone.
    ASSERT_TRUE(Change(FdfFileSetActive, {T("alpha"), T("/opt/ardune"), T("kernel"), T("base"), I(0)}).Succeeded());
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 1).Succeeded());
    QELCollectionMgr list;
    ASSERT_TRUE(list.GetCollections("alpha").Succeeded());
    // Status 1 alone gives image 1, as in the cases above. The inactive file of a traced product
    // turns it into 11.
    EXPECT_EQ(11, static_cast<QELCollection*>(list.GetHead())->GetImageIndex());
    EXPECT_TRUE(QELSeam::Messages().empty());
}

// The overloads narrow the count step by step, from node to home, product and event set. Both
// collections on alpha use kernel and only col_a uses onyx, hence 2 and 1. The node is given in
// capitals once, so its case must not matter.
TEST_P(CollectionRecords, CountsAndListOrders)
{
    struct Case {
        const char* id;
        std::function<PimoResult(int&)> count;
        int expected;
    } cases[] = {
        {"node", [](int& n) { return QELCollectionMgr::GetCollectionCount("ALPHA", n); }, 2},
        {"node-unused", [](int& n) { return QELCollectionMgr::GetCollectionCount("gamma", n); }, 0},
        {"home", [](int& n) { return QELCollectionMgr::GetCollectionCount("alpha", "/opt/ardune", n); }, 2},
        {"home-unused", [](int& n) { return QELCollectionMgr::GetCollectionCount("alpha", "/opt/ardune2", n); }, 0},
        {"product", [](int& n) { return QELCollectionMgr::GetCollectionCount("alpha", "/opt/ardune", "kernel", n); }, 2},
        {"service", [](int& n) { return QELCollectionMgr::GetCollectionCount("alpha", "/opt/ardune", "onyx", n); }, 1},
        {"event-set", [](int& n) {
             return QELCollectionMgr::GetCollectionCount("alpha", "/opt/ardune", "onyx", "sql", n); }, 1},
        {"event-set-unused", [](int& n) {
             return QELCollectionMgr::GetCollectionCount("alpha", "/opt/ardune", "kernel", "io", n); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts at a value no count can have, so that an expected 0 proves the call wrote its
        // result.
        int n = -1;
        PimoResult r = c.count(n);
        ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
        EXPECT_EQ(c.expected, n);
    }
    auto names = [](QELCollectionMgr& list) {
        std::vector<std::string> v;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            v.push_back(static_cast<QELCollection*>(list.GetNext(pos))->GetName().GetString());
        return v;
    };
    QELCollectionMgr all, ofProduct, ofHome;
    ASSERT_TRUE(all.GetCollections().Succeeded());
    EXPECT_EQ("col_c", names(all).back()) << "ordered by node name";
    ASSERT_TRUE(ofProduct.GetCollectionsProduct("Alpha", "onyx").Succeeded());
    EXPECT_EQ(std::vector<std::string>{"col_a"}, names(ofProduct));
    ASSERT_TRUE(ofHome.GetCollections("alpha", "/opt/ardune", "kernel").Succeeded());
    EXPECT_EQ((std::vector<std::string>{"col_a", "col_b"}), names(ofHome));

    int first = 0, second = 0;
    ASSERT_TRUE(QELCollectionMgr::GetNextCollectionNumber(first).Succeeded());
    ASSERT_TRUE(QELCollectionMgr::GetNextCollectionNumber(second).Succeeded());
    // Only a rising order is required of the two numbers; a gap between them is no failure.
    EXPECT_LT(first, second);
    BOOL formatted = FALSE;
    ASSERT_TRUE(QELCollection::IsFormatted("col_a", formatted).Succeeded());
    EXPECT_TRUE(formatted);
    // formatted is still TRUE from col_a, so the call has to write FALSE and not just leave the
    // variable alone.
    ASSERT_TRUE(QELCollection::IsFormatted("col_b", formatted).Succeeded());
    EXPECT_FALSE(formatted);
}

TEST_P(CollectionRecords, UnknownNameGoesNoFurther)
{
    // GetID leaves the caller's variable untouched when the name is not found. A caller that
    // ignored the result would go on with whatever was in it, which is why the methods built on
    // GetID have to stop at its failure.
    int id = 77;
    PimoResult r = QELCollection::GetID("nope", id);
    EXPECT_EQ(98, r.GetCause());
    EXPECT_EQ(77, id);
    EXPECT_EQ(std::vector<unsigned>{38}, QELSeam::MessageNumbers());

    QELSeam::Reset();
    r = QELCollection::UpdateAutoFormatID("nope", 5);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(std::vector<unsigned>{38}, QELSeam::MessageNumbers()) << "no update runs after the failed lookup";
    // The single line comes from GetID, which shows that the lookup failed and that no update
    // statement was tried and logged after it.
    ASSERT_EQ(1u, QELSeam::LogLines().size());
    EXPECT_EQ(0u, QELSeam::LogLines()[0].find("QELCollection::GetID Failed.\n"));
    EXPECT_TRUE(Query("SELECT collection_id FROM qel_cli_collection WHERE autoformat_id=5", {}, "I").empty());

    int count = 9;
    r = QELCollection::GetProductCountActive("nope", 1, count);
    EXPECT_TRUE(r.Failed());
    // Unlike the id above, the count is set to 0 on failure, so the 9 must be gone.
    EXPECT_EQ(0, count);

    ASSERT_TRUE(QELCollection::UpdateAutoFormatID("col_b", 5).Succeeded());
    QELCollection col;
    ASSERT_TRUE(col.Create(2).Succeeded());
    EXPECT_EQ(5, col.GetAutoFormatID());
    EXPECT_EQ(nullptr, col.GetUserLimits()) << "no user limits is none, not an empty list";

    QELSeam::Reset();
    QELCollection missing;
    r = missing.Create(999);
    EXPECT_EQ(98, r.GetCause());
    EXPECT_TRUE(QELSeam::Messages().empty());
    // A load by an unknown id shows no message, unlike the lookup by name, and the object keeps
    // the id it was asked for.
    EXPECT_EQ(999, missing.GetCollectionID());
}

// Without this line the TEST_P bodies above would have no parameter to run with. AllBackends gives
// one run per backend and BackendName its name in the test report.
INSTANTIATE_TEST_SUITE_P(Backends, CollectionRecords, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
