// The repository's server process ends in the middle of an update of
// several statements (as a dropped connection or a restarted server ends
// it): the repository keeps what it held before the update, the user is
// told of the database error once, and the next attempt runs on a new
// session without anyone reconnecting.  Only a server back end can lose
// its session, so these cases run on PostgreSQL.
#include "jobfixture.h"

#include "qeldb.h"
#include "qeldbsession.h"
#include "qelformat.h"

namespace qeltest {
namespace {

class ContactLoss : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() != qelsql::Backend::Postgres)
            GTEST_SKIP() << "an embedded database has no session to lose";
    }
    void LoseContactOnInsert(const std::string& table)
    {
        qeltest::LoseContactOnInsert(*db_, table);
        table_ = table;
    }
    void KeepContact() { qeltest::KeepContact(*db_, table_); }

    // A count; -1 when the query failed.
    int Count(const char* sql)
    {
        Rows rows = Query(sql, {}, "I");
        return rows.size() == 1 ? std::stoi(rows[0][0]) : -1;
    }

    std::string table_;
};

TEST_P(ContactLoss, CollectionInsertWithLimits)
{
    AddChoice("onyx", "sql", "ony.fdf", 5, "8.0");
    users_.Add("TAPIRUS", 4242);
    events_.Add("db file scattered read", 12121);
    const int before = Count("SELECT COUNT(*) FROM qel_cli_collection");
    LoseContactOnInsert("qel_cli_collect_by_eventid");   // after the row and its user limit
    auto col = Wizard("col_lost");
    QELSeam::Reset();
    EXPECT_TRUE(col->RepositoryInsert().Failed());
    EXPECT_EQ(1u, QELSeam::Messages().size()) << ShownMessages();
    EXPECT_EQ(1, LostContactMessages()) << ShownMessages();
    ASSERT_TRUE(QELDb::GetSession()->IsLost());

    KeepContact();
    EXPECT_EQ(before, Count("SELECT COUNT(*) FROM qel_cli_collection"));
    EXPECT_EQ(0, Count("SELECT COUNT(*) FROM qel_cli_collect_by_userid WHERE user_id = 4242"));

    QELSeam::Reset();
    PimoResult again = col->RepositoryInsert();
    ASSERT_TRUE(again.Succeeded()) << again.GetErrorText().GetString();
    EXPECT_FALSE(QELDb::GetSession()->IsLost());
    EXPECT_TRUE(QELSeam::Messages().empty()) << ShownMessages();
    EXPECT_EQ(1, Count("SELECT COUNT(*) FROM qel_cli_collection WHERE collection_name = 'col_lost'"));
    EXPECT_EQ(1, Count("SELECT COUNT(*) FROM qel_cli_collect_by_userid WHERE user_id = 4242"));
    EXPECT_EQ(1, Count("SELECT COUNT(*) FROM qel_cli_collect_by_eventid WHERE event_id = 12121"));
}

TEST_P(ContactLoss, FormatRun)
{
    auto col = Loaded("col_a");
    const int runs = Count("SELECT COUNT(*) FROM qel_cli_format");
    const int jobs = Count("SELECT COUNT(*) FROM qel_cli_job");
    LoseContactOnInsert("qel_cli_format");
    QELSeam::Reset();
    col->Format("col_a", "250", 1, "pw", "onyx", "scowl");
    EXPECT_EQ(1, LostContactMessages()) << ShownMessages();
    KeepContact();
    EXPECT_EQ(runs, Count("SELECT COUNT(*) FROM qel_cli_format"));
    EXPECT_EQ(jobs, Count("SELECT COUNT(*) FROM qel_cli_job"));

    QELSeam::Reset();
    ASSERT_TRUE(col->Format("col_a", "250", 1, "pw", "onyx", "scowl"));
    EXPECT_TRUE(QELSeam::Messages().empty()) << ShownMessages();
    EXPECT_EQ(runs + 1, Count("SELECT COUNT(*) FROM qel_cli_format"));
    EXPECT_EQ(jobs + 1, Count("SELECT COUNT(*) FROM qel_cli_job"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ContactLoss, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
