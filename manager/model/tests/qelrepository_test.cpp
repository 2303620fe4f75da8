// The access layer against real databases: refused logons and missing
// tables fail with texts that say so, a failed statement is reported once
// with its message, and a failed update leaves nothing half-written.
#include "repositoryfixture.h"

#include "qeldb.h"
#include "qeldbsession.h"
#include "qeldbstatement.h"
#include "qelobject.h"
#include "qelstatements.h"

#include <functional>

namespace qeltest {
namespace {

using namespace QELSql;

bool Contains(const LythString& text, const char* part)
{
    // Find gives the position of the match, where 0 is a match at the very start and a negative
    // number means none.
    return text.Find(part) >= 0;
}

// Adds no seed of its own: tests that need rows call Seed() themselves, and the others run on the
// tables alone.
class Repository : public RepositoryTest {};

TEST_P(Repository, WrongPasswordIsRefusedWithTheServersText)
{
    // The fixture's own connection has to go first, so that IsConnected() below tells about the
    // refused logon and not about the earlier one.
    QELDb::Disconnect();
    PimoResult r = QELDb::Connect(db_->User().c_str(), "not-the-password", db_->Service().c_str());
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(1, r.GetCause());
    EXPECT_TRUE(Contains(r.GetErrorText(), "Database error:\nADU-01017: ")) << r.GetErrorText().GetString();
    EXPECT_FALSE(QELDb::IsConnected());
}

TEST_P(Repository, MissingTableFailsWithItsNameAndTheStatementReportedOnce)
{
    // No rows are needed, because the statement already fails on the missing table.
    db_->Exec("DROP TABLE qel_cli_job");
    int id = -1;
    PimoResult r = QELObject::SelectIntByTextRequired(JobGetStartedJobIDFromCollectionID, "1", id);
    // A missing row would show message 38 as well, so the cause and the text are what tell a
    // broken schema from an empty table: here 1, not 98, and id stays at -1.
    EXPECT_EQ(1, r.GetCause());
    EXPECT_TRUE(Contains(r.GetErrorText(), "ADU-00942: ")) << r.GetErrorText().GetString();
    EXPECT_TRUE(Contains(r.GetErrorText(), "qel_cli_job")) << "the missing table is named";
    EXPECT_TRUE(Contains(r.GetErrorText(), JobGetStartedJobIDFromCollectionID)) << "the statement is named";
    EXPECT_EQ(-1, id);
    ASSERT_EQ((std::vector<unsigned>{38}), QELSeam::MessageNumbers());
    EXPECT_EQ(r.GetErrorText().GetString(), QELSeam::Messages()[0].errorText);
}

TEST_P(Repository, FailedStatementsAreReportedOnceWithTheirMessage)
{
    ASSERT_NO_FATAL_FAILURE(Seed());
    struct Case {
        const char* id;
        std::function<PimoResult()> run;
        unsigned message;
        const char* code;
    };
    // The order matters: the cases share one seeded repository, and the last two drop a table and
    // a view that are not put back. Cases that need either one have to stand before them.
    const Case cases[] = {
        {"insert-existing-key", [] {
             return Change(JobRepositoryInsert, {I(100), I(2), T("again.inp"), I(1), I(0)});
         }, 35, "ADU-00001"},
        {"update-text-too-long", [] {
             // Uses the statement directly, so nothing shortens the 300 characters first, as
             // QELNode::SetStatus does to 255. The database itself has to refuse the text.
             return QELObject::UpdateIntAndTextByText(NodeSetStatusAndText, "alpha", 1, LythString('x', 300));
         }, 36, "ADU-12899"},
        {"delete-from-missing-table", [this] {
             // Dropped inside the case, so the table is still there for the cases before it.
             db_->Exec("DROP TABLE qel_cli_progress");
             return Change(" DELETE FROM qel_cli_progress  WHERE  progress_id=:1 ", {I(1)});
         }, 37, "ADU-00942"},
        {"list-of-missing-view", [this] {
             db_->Exec("DROP VIEW qel_cli_product");
             PimoResult r;
             Query(ProductMgrGetProducts, {T("alpha"), T("/opt/ardune")}, "TIII", &r);
             return r;
         }, 38, "ADU-00942"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELSeam::Reset();
        PimoResult r = c.run();
        EXPECT_EQ(1, r.GetCause());
        EXPECT_TRUE(Contains(r.GetErrorText(), c.code)) << r.GetErrorText().GetString();
        ASSERT_EQ(std::vector<unsigned>{c.message}, QELSeam::MessageNumbers());
        EXPECT_EQ(r.GetErrorText().GetString(), QELSeam::Messages()[0].errorText);
    }
}

TEST_P(Repository, FailedUpdateLeavesNothingHalfWritten)
{
    ASSERT_NO_FATAL_FAILURE(Seed());
    {
        // A node and its home in one unit: the home's insert fails (its
        // status is no number), the unit rolls back, the node goes too.
        QELRepositoryUpdate unit;
        // Succeeds inside the open unit, but its commit ends only the inner work. The node can
        // still be undone by the rollback below.
        ASSERT_TRUE(Change(NodeRepositoryInsert, {T("delta"), T(""), T(""), I(0)}).Succeeded());
        PimoResult r = Change(EnvironRepositoryInsert, {T("/opt/x"), I(4), T("not a number")});
        EXPECT_TRUE(r.Failed());
        EXPECT_TRUE(unit.Rollback().Succeeded());
    }
    // One message for the failed insert. Neither the insert that succeeded nor the rollback adds
    // another.
    EXPECT_EQ(std::vector<unsigned>{35}, QELSeam::MessageNumbers());
    PimoResult r;
    // No rows together with a successful result: the query itself worked and found no delta.
    EXPECT_EQ(Rows(), Query(NodeGetID, {T("delta")}, "I", &r)) << "the node of the failed unit was rolled back";
    EXPECT_TRUE(r.Succeeded());

    // A statement that fails changes no row.
    QELSeam::Reset();
    // The names are lower case, so ">= a" covers all the seeded nodes and the statement would
    // change several rows at once. The status 5 is valid and only the 300 character text is too
    // long, so a 5 found afterwards would be a partly applied update.
    r = QELObject::UpdateIntAndTextByText(" UPDATE qel_cli_node SET node_status=:2, node_status_text=:3 "
                                          " WHERE node_name >= :1", "a", 5, LythString('y', 300));
    EXPECT_TRUE(r.Failed());
    // The fourth column, node[3] below, is the node status.
    Rows nodes = Query(NodeMgrGetNodes, {}, "TTTII", &r);
    for (const auto& node : nodes)
        EXPECT_NE("5", node[3]) << node[0] << " was half updated";
}

// Each test above runs once per backend, so the error codes and texts it expects have to be the
// same for all of them.
INSTANTIATE_TEST_SUITE_P(Backends, Repository, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
