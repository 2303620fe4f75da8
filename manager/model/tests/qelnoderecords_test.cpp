// Node, installation home, service, facility definition file and product
// records over real repositories.
#include "repositoryfixture.h"

#include "qelfdf.h"
#include "qelinstallation.h"
#include "qelnode.h"
#include "qelproduct.h"
#include "qelservice.h"
#include "qelstatements.h"

#include <algorithm>

namespace qeltest {
namespace {

using namespace QELSql;

// Every test here starts from the records Seed() writes, so counts and ids the tests expect, such
// as home id 1 or three nodes before an insert, rest on that data. A change to the seed has to be
// matched here.
class NodeRecords : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked here. Without the check Seed() would run with no usable repository behind
        // it.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(Seed());
    }
};

// Names go in as "Delta", are looked up as "DELTA" and "DeLtA", and come back as "delta": the node
// calls fold case on the way in, so callers may pass a name in whatever case they have.
TEST_P(NodeRecords, NodesByLowerCaseNameAndLongStatusTexts)
{
    ASSERT_TRUE(QELNode::RepositoryInsert("Delta", "", "", 0).Succeeded());
    QELNode node;
    ASSERT_TRUE(node.Create("DELTA").Succeeded());
    EXPECT_EQ("delta", std::string(node.GetName().GetString()));
    EXPECT_TRUE(node.IsActive());
    // 300 characters, 45 of 'a' followed by 255 of 'z'. Keeping the end drops exactly the 300 -
    // 255 = 45 leading 'a's, while keeping the start would leave some of them in the text.
    std::string text(300, 'a');
    text.replace(45, 255, std::string(255, 'z'));
    ASSERT_TRUE(QELNode::SetStatus("delta", QELNODE_DISCOVERY_PENDING, text.c_str()).Succeeded());
    ASSERT_TRUE(QELNode::SetActive("DeLtA", 0).Succeeded());
    // SetStatus and SetActive are static and change the repository row, not this object, so the
    // node has to be loaded again before its text and flag are compared.
    ASSERT_TRUE(node.Create("delta").Succeeded());
    EXPECT_EQ(std::string(255, 'z'), node.GetStatusText().GetString()) << "the last 255 characters";
    EXPECT_FALSE(node.IsActive());
    int status = 0;
    ASSERT_TRUE(QELNode::GetStatus("delta", status).Succeeded());
    EXPECT_EQ(QELNODE_DISCOVERY_PENDING, status);

    QELNodeMgr all, active;
    ASSERT_TRUE(all.GetNodes().Succeeded());
    ASSERT_TRUE(active.GetActiveNodes().Succeeded());
    // Three seeded nodes plus delta make 4. Delta has just been made inactive and beta is seeded
    // inactive, which leaves 2 active ones.
    EXPECT_EQ(4, all.GetCount());
    EXPECT_EQ(2, active.GetCount());

    // alpha still has 2 collections and is kept; gamma and delta have none and are deleted. The
    // call succeeds in both situations, so a caller learns from the count, not from the result,
    // whether the node went.
    struct Case {
        const char* node;
        int count;
        bool kept;
    } cases[] = {{"ALPHA", 2, true}, {"gamma", 0, false}, {"delta", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Starts at -1 so that an expected 0 can only come from the call itself.
        int count = -1;
        ASSERT_TRUE(QELNode::DeleteIfNoCollections(c.node, count).Succeeded());
        EXPECT_EQ(c.count, count);
        int id = 0;
        // Clears the messages of earlier steps, so the count below covers just this GetID: none
        // for a node that is still there, one for a node that is gone.
        QELSeam::Reset();
        EXPECT_EQ(c.kept, QELNode::GetID(c.node, id).Succeeded());
        EXPECT_EQ(c.kept ? 0u : 1u, QELSeam::Messages().size()) << "a missing node id is reported";
    }
}

TEST_P(NodeRecords, HomesAndVersions)
{
    QELEnvironmentMgr homes;
    // The seed already holds this home, so no second record is made. The node name is matched
    // without regard to case, but the path is compared exactly, which is why the upper-case path
    // below becomes a home of its own: 2 seeded + 1 = 3.
    ASSERT_TRUE(homes.AddDiscoveredEnvironment("Alpha", "/opt/ardune").Succeeded());
    ASSERT_TRUE(homes.AddDiscoveredEnvironment("alpha", "/OPT/ARDUNE").Succeeded()) << "another home";
    QELEnvironmentMgr list;
    ASSERT_TRUE(list.GetEnvironments("alpha").Succeeded());
    EXPECT_EQ(3, list.GetCount());
    int id = 0;
    ASSERT_TRUE(QELEnviron::GetEnvironmentID("ALPHA", "/opt/ardune", id).Succeeded());
    EXPECT_EQ(1, id);
    // Cause 98 means that no row was found, as opposed to cause 1 for a database error.
    EXPECT_EQ(98, QELEnviron::GetEnvironmentID("alpha", "/nowhere", id).GetCause());

    ASSERT_TRUE(homes.StoreCliVersion("alpha", "/opt/ardune2", "9.1").Succeeded());
    // The second store for the same home replaces the first, so the table must hold one row for
    // environment 2 and not a history of versions.
    ASSERT_TRUE(homes.StoreCliVersion("alpha", "/opt/ardune2", "9.2").Succeeded());
    LythString version;
    ASSERT_TRUE(QELEnviron::GetCliVersion(2, version).Succeeded());
    EXPECT_EQ("9.2", std::string(version.GetString()));
    EXPECT_EQ(1u, Query("SELECT cli_version FROM qel_cli_environment_version WHERE environment_id=2", {}, "T").size());

    // An inactive home with a collection stays; one without goes.
    ASSERT_TRUE(QELEnviron::SetActive("alpha", "/opt/ardune", 0).Succeeded());
    // Succeeds although the home is kept because a collection uses it. Whether a home was really
    // removed shows only in a later read, as done below with GetActive.
    ASSERT_TRUE(QELEnviron::DeleteIfInactive("alpha", "/opt/ardune").Succeeded());
    ASSERT_TRUE(QELEnviron::DeleteIfInactive("alpha", "/opt/ardune2").Succeeded());
    int active = -1;
    ASSERT_TRUE(QELEnviron::GetActive("alpha", "/opt/ardune", active).Succeeded());
    EXPECT_EQ(0, active);
    EXPECT_EQ(98, QELEnviron::GetActive("alpha", "/opt/ardune2", active).GetCause());
}

// Discovery adds what is new and leaves the SID of a known service alone: onyx keeps ONYX although
// NEWSID is offered, while prod is inserted. The clean then removes inactive services that have no
// collection.
TEST_P(NodeRecords, ServicesFromDiscoveryAndTheirClean)
{
    QELServiceMgr services;
    ASSERT_TRUE(services.UpdateFromDiscovery("alpha", "/opt/ardune", "onyx", "NEWSID").Succeeded());
    ASSERT_TRUE(services.UpdateFromDiscovery("alpha", "/opt/ardune", "prod", "PRD").Succeeded());
    QELService onyx;
    ASSERT_TRUE(onyx.Create("ALPHA", "/opt/ardune", "onyx").Succeeded());
    EXPECT_EQ("ONYX", std::string(onyx.GetSID().GetString())) << "a known service keeps its SID";

    // All three services of this home are made inactive, so that inactivity alone cannot explain
    // which one survives: test and prod go, onyx stays because a collection traces it.
    for (const char* name : {"onyx", "test", "prod"})
        ASSERT_TRUE(QELService::SetActive("alpha", "/opt/ardune", name, 0).Succeeded());
    QELServiceMgr clean;
    ASSERT_TRUE(clean.DeleteInactive("alpha", "/opt/ardune").Succeeded());
    QELServiceMgr left;
    ASSERT_TRUE(left.GetServices("alpha", "/opt/ardune").Succeeded());
    // A fatal check, because GetHead() below must not be called on an empty list.
    ASSERT_EQ(1, left.GetCount()) << "only the traced service stays";
    EXPECT_EQ("onyx", std::string(static_cast<QELService*>(left.GetHead())->GetName().GetString()));
    QELService other;
    EXPECT_TRUE(other.Create("beta", "/opt/ardune", "onyx").Succeeded()) << "the same name elsewhere stays";
    // One collection still uses onyx, and the call reports that 1 while succeeding.
    int count = -1;
    ASSERT_TRUE(QELService::DeleteIfNoCollections("alpha", "/opt/ardune", "onyx", count).Succeeded());
    EXPECT_EQ(1, count);
}

// Discovery identifies a file record by node, home, facility and event set, not by file name: both
// calls pass kernel2.fdf, yet one updates kernel/base and the other inserts kernel/net. With 3
// seeded records that gives 3 + 1 = 4.
TEST_P(NodeRecords, FdfFilesFromDiscoveryAndTheirClean)
{
    QELFdfFileMgr files;
    ASSERT_TRUE(files.AddDiscoveredFdfFile("alpha", "/opt/ardune", "kernel2.fdf", "kernel", "base", "new",
                                           "1.1", "1", "Ardune").Succeeded());
    ASSERT_TRUE(files.AddDiscoveredFdfFile("alpha", "/opt/ardune", "kernel2.fdf", "kernel", "net", "net",
                                           "1.1", "1", "Ardune").Succeeded());
    LythString file, vendor, version;
    int facility = 0;
    ASSERT_TRUE(QELFdfFile::GetFdfFileInfo("ALPHA", "/opt/ardune", "kernel", "base", file, vendor, facility,
                                           version).Succeeded());
    EXPECT_EQ("kernel2.fdf", std::string(file.GetString()));
    EXPECT_EQ("1.1", std::string(version.GetString()));
    EXPECT_EQ(1, facility);
    // An event set that is not recorded gives the no-row cause 98 and not an empty success.
    EXPECT_EQ(98, QELFdfFile::GetFdfFileInfo("alpha", "/opt/ardune", "kernel", "none", file, vendor, facility,
                                             version).GetCause());
    QELFdfFileMgr all;
    ASSERT_TRUE(all.GetFdfFiles("alpha", "/opt/ardune").Succeeded());
    EXPECT_EQ(4, all.GetCount()) << "the known pair was updated, the new pair inserted";

    // kernel2.fdf defines kernel/base (used by col_a and col_b): it stays
    // inactive; kernelio.fdf (kernel/io, unused) goes.
    ASSERT_TRUE(QELFdfFile::SetActive("alpha", "/opt/ardune", "kernel", "base", 0).Succeeded());
    ASSERT_TRUE(QELFdfFile::SetActive("alpha", "/opt/ardune", "kernel", "io", 0).Succeeded());
    QELFdfFileMgr clean;
    ASSERT_TRUE(clean.DeleteInactive("alpha", "/opt/ardune").Succeeded());
    QELFdfFileMgr left;
    ASSERT_TRUE(left.GetFdfFiles("alpha", "/opt/ardune").Succeeded());
    std::vector<std::string> sets;
    // GetNext returns the current record and moves pos on, and pos becomes null after the last
    // one. The names are sorted afterwards so that the comparison does not depend on the order the
    // database returns.
    for (POSITION pos = left.GetHeadPosition(); pos;)
        sets.push_back(static_cast<QELFdfFile*>(left.GetNext(pos))->GetEventSetName().GetString());
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ((std::vector<std::string>{"base", "net", "sql"}), sets);
    // Keeping a file that is in use is a normal outcome of the clean and shows no message.
    EXPECT_TRUE(QELSeam::Messages().empty());

    QELProductMgr products;
    ASSERT_TRUE(products.GetProducts("alpha", "/opt/ardune").Succeeded());
    // Guards the loop below, which would pass without checking anything if the list were empty or
    // held no database product.
    bool sawDatabase = false;
    for (POSITION pos = products.GetHeadPosition(); pos;) {
        auto* p = static_cast<QELProduct*>(products.GetNext(pos));
        // Compares two truth values, so it fails both when facility 5 is not taken for the
        // database service and when another facility is.
        EXPECT_EQ(p->GetFacilityNumber() == 5, p->IsDatabaseService()) << p->GetName().GetString();
        sawDatabase = sawDatabase || p->IsDatabaseService();
    }
    EXPECT_TRUE(sawDatabase);
}

TEST_P(NodeRecords, ThePurgeAfterADiscoveryRemovesOnlyUnusedInactiveObjects)
{
    // alpha's second home is inactive and unused; its first home's "test"
    // service is inactive and untraced, "onyx" inactive but traced by col_a.
    ASSERT_TRUE(QELEnviron::SetActive("alpha", "/opt/ardune2", 0).Succeeded());
    ASSERT_TRUE(QELService::SetActive("alpha", "/opt/ardune", "test", 0).Succeeded());
    ASSERT_TRUE(QELService::SetActive("alpha", "/opt/ardune", "onyx", 0).Succeeded());
    QELNodeMgr nodes;
    // One call with no node or home covers homes and services alike. It returns a plain truth
    // value, unlike the calls that return a result with a cause.
    ASSERT_TRUE(nodes.DeleteInActiveObjects());
    QELEnvironmentMgr homes;
    ASSERT_TRUE(homes.GetEnvironments("alpha").Succeeded());
    ASSERT_EQ(1, homes.GetCount());
    EXPECT_STREQ("/opt/ardune", static_cast<QELEnviron*>(homes.GetHead())->GetName().GetString());
    QELServiceMgr services;
    ASSERT_TRUE(services.GetServices("alpha", "/opt/ardune").Succeeded());
    ASSERT_EQ(1, services.GetCount());
    EXPECT_STREQ("onyx", static_cast<QELService*>(services.GetHead())->GetName().GetString());
    // beta's home (inactive node, home in use by col_c) stays.
    QELEnvironmentMgr betaHomes;
    ASSERT_TRUE(betaHomes.GetEnvironments("beta").Succeeded());
    // beta's home survives because a collection uses it; the node being inactive is not enough to
    // take the home away.
    EXPECT_EQ(1, betaHomes.GetCount());
}

// Runs each test above once for every backend that AllBackends() yields, with BackendName
// supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, NodeRecords, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
