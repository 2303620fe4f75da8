// Job notification handling over seeded repositories: a table of
// notification x job row x collection status -> job rows, statuses, format
// runs, progress rows, messages, view hints and dialog calls; kept
// notifications before the repository session exists; the message reducer.
#include "qeldocfixture.h"

#include "qelcollection.h"
#include "qeldb.h"
#include "qelformat.h"
#include "qelinstallation.h"
#include "qeljob.h"
#include "qelnavview.h"
#include "qelnode.h"
#include "qelprogress.h"
#include "qelprogressdlg.h"
#include "qelstatements.h"
#include "welkjobnotify.h"

#include <algorithm>

namespace qeltest {
namespace {

TEST(JobMessage, ReducesToTheLastMessage)
{
    struct Case {
        const char* output;
        bool dropCode;
        const char* expected;
    } cases[] = {
        {"QEL-00158: Collection complete\r\n", false, "QEL-00158: Collection complete\r\n"},
        {"QEL-00158: Collection complete\r\n", true, "Collection complete"},
        {"QEL-00100: first\r\nQEL-00148: second  \r\n", true, "second"},
        {"QEL-00100: first\r\nQEL-00148: second\r\n", false, "QEL-00148: second\r\n"},
        {"no marker at all", false, "QEL-no marker at all"},
        {"no marker at all", true, "QEL-no marker at all"},
        {"", false, "QEL-"},
        {"QEL-00177", true, "00177"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        LythString text(c.output);
        ExtractJobMessage(text, c.dropCode);
        EXPECT_STREQ(c.expected, text.GetString());
    }
    EXPECT_STREQ("Intermediate", GetJobStatusName(8).GetString());
    EXPECT_STREQ("None", GetJobStatusName(0).GetString());
    EXPECT_STREQ("Error: Unknown Status", GetJobStatusName(9).GetString());
}

enum Dialog { NoDialog, OwnerDialog, OtherDialog, OwnerDiscoveryDialog };

struct View {
    LPARAM hint;
    const char* className;
};

// One notification of a job the test writes as a row first (job id 500).
struct Case {
    const char* name;
    int jobType;            // 0: no job row at all
    int recordID;           // collection 1 (col_a) or format run 1 / 2
    bool inputFile;         // the row names a start input file
    int collectionBefore;   // col_a's status before (-1: as seeded, 1)
    int autoFormatID;       // col_a's auto-format run (0: none)
    Dialog dialog;
    unsigned long status;
    const char* output;
    // Expected:
    bool rowKept;
    int collectionAfter;    // -1: unchanged
    int formatRun;          // the run whose status is checked (0: none)
    int formatAfter;
    const char* progressText;  // nullptr: no progress row written
    int progressType;
    int progressStatus;
    std::vector<unsigned> messages;
    std::vector<View> views;  // checked when checkViews
    bool checkViews;
    std::vector<std::string> dialogCalls;  // "call:text"; IsOwnJob left out
    int consoleDeletes;
    const char* colID;      // the run's format column id afterwards (nullptr: not checked)
};

class Notifications : public DocTest {
protected:
    // Progress rows of col_a written by this notification (time = date).
    Rows NewProgress()
    {
        return Query("SELECT progress_text, progress_type, progress_status, collection_id FROM qel_cli_progress "
                     "WHERE progress_time=:1",
                     {T("2026-12-26 10:00:00")}, "TIII");
    }
    int FormatStatus(int id)
    {
        Rows rows = Query("SELECT format_status FROM qel_cli_format WHERE format_id=:1", {I(id)}, "I");
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }
    std::string FormatColID(int id)
    {
        Rows rows = Query("SELECT format_col_id FROM qel_cli_format WHERE format_id=:1", {I(id)}, "T");
        return rows.empty() ? "<none>" : rows[0][0];
    }
    bool JobRowExists(int id)
    {
        for (const auto& row : JobRows())
            if (row[0] == std::to_string(id))
                return true;
        return false;
    }
};

const char* const kFailedFormatOutput = "QEL-00300: format failed\r\nADU-12514: TNS\r\nADU-01017: invalid logon\r\n";

std::vector<Case> NotificationCases()
{
    using V = std::vector<View>;
    using D = std::vector<std::string>;
    return {
        {"start started", 1, 1, true, 0, 0, NoDialog, WELK_STATUS_STARTED, "",
         true, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 0, nullptr},
        {"start started steps a running dialog", 1, 1, false, 0, 0, OtherDialog, WELK_STATUS_STARTED, "",
         true, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{"StepProgress:"}, 0, nullptr},
        {"start intermediate collection complete", 1, 1, false, -1, 0, NoDialog, WELK_STATUS_INTERMEDIATE,
         "QEL-00158: Collection complete\r\n", true, 2, 0, 0, "Collection complete", 1, 8, {},
         V{{1, "QELProgress"}, {2, "QELCollection"}}, true, D{}, 0, nullptr},
        {"last message 148 writes no row", 1, 1, false, -1, 0, NoDialog, WELK_STATUS_INTERMEDIATE,
         "QEL-00158: done\r\nQEL-00148: quiet\r\n", true, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 0, nullptr},
        {"177 after 158 records the automatic run", 1, 1, false, -1, 0, NoDialog, WELK_STATUS_INTERMEDIATE,
         "QEL-00158: done\r\nQEL-00177: the node formats\r\n", true, 12, 0, 0, "the node formats", 1, 8, {}, V{},
         false, D{}, 0, nullptr},
        {"158 after 177 completes only", 1, 1, false, -1, 0, NoDialog, WELK_STATUS_INTERMEDIATE,
         "QEL-00177: the node formats\r\nQEL-00158: done\r\n", true, 2, 0, 0, "done", 1, 8, {}, V{}, false, D{}, 0,
         nullptr},
        {"start completed", 1, 1, true, -1, 0, NoDialog, WELK_STATUS_COMPLETED, "QEL-00159: ended\r\n",
         true, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 0, nullptr},
        {"start completed with automatic format pending", 1, 1, true, 12, 2, NoDialog, WELK_STATUS_COMPLETED, "",
         true, 10, 2, 3, "AutoFormat Complete", 1, 12, {},
         V{{2, "QELFormat"}, {2, "QELCollection"}, {1, "QELProgress"}}, true, D{}, 0, nullptr},
        {"start failed", 1, 1, true, 1, 0, NoDialog, WELK_STATUS_FAILED, "QEL-00301: no such home\r\n",
         false, 11, 0, 0, "Failed: no such home", 1, 5, {18}, V{}, false, D{}, 0, nullptr},
        {"start failed after it completed", 1, 1, false, 2, 0, NoDialog, WELK_STATUS_FAILED, "QEL-00301: late\r\n",
         false, 2, 0, 0, "Failed: late", 1, 5, {18}, V{}, false, D{}, 0, nullptr},
        {"automatic format of a start job failed", 1, 1, false, 12, 2, NoDialog, WELK_STATUS_FAILED,
         "QEL-00300: format failed\r\n", false, 12, 2, 4, "Failed: format failed", 1, 5, {28}, V{}, false, D{}, 0,
         nullptr},
        {"start expired", 1, 1, true, -1, 0, NoDialog, WELK_STATUS_EXPIRED, "",
         false, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 0, nullptr},
        {"stop completed", 2, 1, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED, "QEL-00160: stopped\r\n",
         false, 4, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 1, nullptr},
        {"stop failed before the collection started", 2, 1, false, 0, 0, NoDialog, WELK_STATUS_FAILED,
         "QEL-00302: not running\r\n", false, 4, 0, 0, "Failed: not running", 2, 5, {}, V{}, false, D{}, 1, nullptr},
        {"stop failed of a running collection", 2, 1, false, 1, 0, NoDialog, WELK_STATUS_FAILED,
         "QEL-00302: cannot stop\r\n", false, 4, 0, 0, "Failed: cannot stop", 2, 5, {19}, V{}, false, D{}, 0,
         nullptr},
        {"stop expired keeps its row", 2, 1, true, -1, 0, NoDialog, WELK_STATUS_EXPIRED, "",
         true, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 0, nullptr},
        {"format started", 3, 2, false, -1, 0, NoDialog, WELK_STATUS_STARTED, "",
         true, 1, 2, 2, nullptr, 0, 0, {}, V{{2, "QELFormat"}}, true, D{}, 0, nullptr},
        {"format completed with its number", 3, 2, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED,
         "QEL-00176: formatted (ID=42)\r\n", false, 1, 2, 3, "formatted (ID=42)", 3, 6, {},
         V{{2, "QELFormat"}, {1, "QELProgress"}, {2, "QELCollection"}}, true, D{}, 0, "42"},
        {"format completed with an empty number", 3, 2, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED,
         "QEL-00176: formatted (ID=)\r\n", false, 1, 2, 3, "formatted (ID=)", 3, 6, {}, V{}, false, D{}, 0, ""},
        {"format failed with known database errors", 3, 2, false, -1, 0, NoDialog, WELK_STATUS_FAILED,
         kFailedFormatOutput, false, 1, 2, 4, "Failed: format failed\r\nADU-12514: TNS\r\nADU-01017: invalid logon",
         3, 5, {}, V{}, false, D{}, 0, nullptr},
        {"format failed otherwise", 3, 2, false, -1, 0, NoDialog, WELK_STATUS_FAILED, "QEL-00300: disk full\r\n",
         false, 1, 2, 4, "Failed: disk full", 3, 5, {28}, V{}, false, D{}, 0, nullptr},
        {"delete files completed", 4, 1, false, -1, 0, OwnerDialog, WELK_STATUS_COMPLETED,
         "QEL-00170: Files deleted\r\n", false, 6, 0, 0, "Files deleted", 4, 6, {}, V{}, false,
         D{"AddStatusLine:Files deleted", "OperationDone:0"}, 0, nullptr},
        {"delete files completed without a dialog", 4, 1, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED,
         "QEL-00170: Files deleted\r\n", false, 6, 0, 0, "Files deleted", 4, 6, {}, V{}, false, D{}, 0, nullptr},
        {"delete files completed for another dialog", 4, 1, false, -1, 0, OtherDialog, WELK_STATUS_COMPLETED,
         "QEL-00170: Files deleted\r\n", false, 6, 0, 0, "Files deleted", 4, 6, {}, V{}, false, D{}, 0, nullptr},
        {"delete files failed", 4, 1, false, -1, 0, OwnerDialog, WELK_STATUS_FAILED, "QEL-00171: busy\r\n",
         false, 1, 0, 0, "Failed: busy", 4, 5, {}, V{}, false,
         D{"AddStatusLine:Error Deleting Collection Files: busy", "OperationDone:1"}, 0, nullptr},
        {"delete formatted data completed", 5, 1, false, -1, 0, OwnerDialog, WELK_STATUS_COMPLETED,
         "QEL-00172: gone\r\n", false, 1, 1, -1, "gone", 5, 6, {},
         V{{3, "QELFormat"}, {1, "QELProgress"}, {2, "QELCollection"}}, true,
         D{"AddStatusLine:Formatted Data Deleted.", "OperationDone:0"}, 0, nullptr},
        {"delete formatted data completed without a dialog", 5, 1, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED,
         "QEL-00172: gone\r\n", false, 1, 1, -1, "gone", 5, 6, {},
         V{{3, "QELFormat"}, {1, "QELProgress"}, {2, "QELCollection"}}, true, D{}, 0, nullptr},
        {"delete formatted data failed", 5, 1, false, -1, 0, OwnerDialog, WELK_STATUS_FAILED,
         "QEL-00173: locked\r\n", false, 1, 1, 3, "Failed: locked", 5, 5, {}, V{}, false,
         D{"AddStatusLine:Error Deleting Formatted Data: locked", "OperationDone:1"}, 0, nullptr},
        {"start job of a deleted collection failed", 1, 99, true, -1, 0, NoDialog, WELK_STATUS_FAILED,
         "QEL-00301: gone\r\n", false, 1, 0, 0, nullptr, 0, 0, {18}, V{}, true, D{}, 0, nullptr},
        {"stop job of a deleted collection completed", 2, 99, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED, "",
         false, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 1, nullptr},
        {"unknown job completed", 0, 0, false, -1, 0, NoDialog, WELK_STATUS_COMPLETED, "QEL-00158: x\r\n",
         false, 1, 0, 0, nullptr, 0, 0, {}, V{}, true, D{}, 0, nullptr},
    };
}

TEST_P(Notifications, MoveTheRepositoryAsTheJobsReport)
{
    using namespace QELSql;
    ASSERT_TRUE(NewProgress().empty());

    for (const Case& c : NotificationCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Change("DELETE FROM qel_cli_job WHERE job_id=:1", {I(500)}).Succeeded());
        ASSERT_TRUE(Change("DELETE FROM qel_cli_progress WHERE progress_time=:1", {T("2026-12-26 10:00:00")})
                        .Succeeded());
        ASSERT_TRUE(QELCollection::SetStatus("col_a", c.collectionBefore < 0 ? 1 : c.collectionBefore).Succeeded());
        ASSERT_TRUE(QELCollection::UpdateAutoFormatID("col_a", c.autoFormatID).Succeeded());
        // Runs 1 and 50 hold the same formatted data; run 2 other data.
        ASSERT_TRUE(Change("DELETE FROM qel_cli_format WHERE format_id>0", {}).Succeeded());
        for (const std::vector<Arg>& run :
             {std::vector<Arg>{I(1), I(1), T("05-Dec-2026 09.00.00 AM"), T("scowl"), R("\x09"), T("onyx"), H(0), I(3)},
              std::vector<Arg>{I(2), I(1), T("06-Dec-2026 09.00.00 AM"), T("adams"), R("\x07"), T("test"), H(1), I(1)},
              std::vector<Arg>{I(50), I(1), T("07-Dec-2026 09.00.00 AM"), T("scowl"), R("\x09"), T("onyx"), H(0),
                               I(3)}})
            ASSERT_TRUE(Change(FormatRepositoryInsert, run).Succeeded());
        ASSERT_TRUE(QELFormat::SetFormatColID(1, "17").Succeeded());
        ASSERT_TRUE(QELFormat::SetFormatColID(50, "17").Succeeded());
        std::string input = c.inputFile ? MakeTempFile("qeldoc_start.inp") : "";
        if (c.jobType != 0) {
            ASSERT_TRUE(QELJob::RepositoryInsert(500, c.recordID, input.c_str(), c.jobType).Succeeded());
        }
        int formatsBefore = static_cast<int>(
            Query("SELECT format_id FROM qel_cli_format", {}, "I").size());

        QELProgressDlg owner(0, nullptr), other(0, nullptr);
        owner.m_nFirstJobID = 499, owner.m_nLastJobID = 501;
        other.m_nFirstJobID = 600, other.m_nLastJobID = 610;
        QELProgressDlg* pDlg = c.dialog == OwnerDialog ? &owner : c.dialog == OtherDialog ? &other : nullptr;
        QELDocSeam::SetRunningProgressDlg(pDlg);
        QELTreeItem item(8, 1);
        QELNavView navigator;
        QELSeam::Reset();
        QELJobSeam::Reset();
        QELDocSeam::Reset();
        QELJobSeam::SetNavView(&navigator);
        QELDocSeam::SetRunningProgressDlg(pDlg);
        QELDocSeam::SetCollectionItem(&item);

        Notify(500, c.status, c.output);

        EXPECT_EQ(c.rowKept, JobRowExists(500));
        Rows col = CollectionRows("col_a");
        ASSERT_EQ(1u, col.size());
        EXPECT_EQ(std::to_string(c.collectionAfter < 0 ? 1 : c.collectionAfter), col[0][1]);
        if (c.formatRun != 0) {
            EXPECT_EQ(c.formatAfter, FormatStatus(c.formatRun));
        }
        if (c.colID) {
            EXPECT_EQ(c.colID, FormatColID(c.recordID));
        }
        Rows progress = NewProgress();
        if (c.progressText == nullptr) {
            EXPECT_TRUE(progress.empty()) << progress[0][0];
        } else {
            ASSERT_EQ(1u, progress.size());
            EXPECT_EQ(c.progressText, progress[0][0]);
            EXPECT_EQ(std::to_string(c.progressType), progress[0][1]);
            EXPECT_EQ(std::to_string(c.progressStatus), progress[0][2]);
            EXPECT_EQ("1", progress[0][3]) << "the collection's id, also for a format run's job";
        }
        EXPECT_EQ(c.messages, QELSeam::MessageNumbers());
        if (c.checkViews) {
            std::vector<std::pair<LPARAM, std::string>> views;
            for (const QELSeamViewUpdate& u : QELJobSeam::ViewUpdates())
                views.push_back({u.hint, u.className});
            std::vector<std::pair<LPARAM, std::string>> expected;
            for (const View& v : c.views)
                expected.push_back({v.hint, v.className});
            EXPECT_EQ(expected, views);
        }
        std::vector<std::string> calls;
        for (const QELSeamDlgCall& call : QELJobSeam::DialogCalls())
            if (call.call != "IsOwnJob")
                calls.push_back(call.call + ":" + call.text);
        EXPECT_EQ(c.dialogCalls, calls);
        EXPECT_EQ(static_cast<size_t>(c.consoleDeletes), QELJobSeam::Deletes().size());
        for (const auto& d : QELJobSeam::Deletes()) {
            EXPECT_EQ(c.recordID == 1 ? "col_a" : "", d.collection);
            EXPECT_EQ(c.recordID, d.collectionID);
        }
        if (c.inputFile) {
            EXPECT_EQ(c.status == WELK_STATUS_STARTED, FileExists(input)) << "the input file of an ended job is gone";
        }
        EXPECT_EQ(0, doc_->GetPendingNotificationCount());
        int formatsAfter = static_cast<int>(Query("SELECT format_id FROM qel_cli_format", {}, "I").size());
        if (c.jobType == 5 && c.status == WELK_STATUS_COMPLETED) {
            EXPECT_EQ(formatsBefore - 2, formatsAfter) << "both runs of the same data";
            EXPECT_EQ(1, FormatStatus(2)) << "another run stays";
        } else if (std::string(c.name).find("177 after 158") != std::string::npos) {
            EXPECT_EQ(formatsBefore + 1, formatsAfter) << "the automatic run";
        } else {
            EXPECT_EQ(formatsBefore, formatsAfter);
        }
        if (c.jobType == 1 && c.recordID == 1 && (c.status == WELK_STATUS_COMPLETED ||
                               (c.status == WELK_STATUS_FAILED && c.collectionBefore != 12))) {
            ASSERT_EQ(1u, QELDocSeam::KindChanges().size());
            EXPECT_EQ(&item, QELDocSeam::KindChanges()[0].first);
            EXPECT_EQ(7, QELDocSeam::KindChanges()[0].second);
        } else {
            EXPECT_TRUE(QELDocSeam::KindChanges().empty());
        }
        if (c.status == WELK_STATUS_EXPIRED) {
            EXPECT_EQ(4u, QELSeam::LogLines().size()) << "the four lines of the notification only";
        }
        if (std::string(c.name) == "format failed with known database errors") {
            ASSERT_EQ(1u, QELSeam::Messages().size());
            EXPECT_EQ(QELSeamMessage::Text, QELSeam::Messages()[0].kind);
            EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find("password")) << "the last match wins";
        }
        if (c.inputFile)
            DeleteFileA(input.c_str());
        if (c.jobType == 4 && c.dialog != OwnerDialog) {
            EXPECT_EQ(1, LogLinesWith("has no progress dialog"));
        }
    }
}

TEST_P(Notifications, DiscoveryJobsMarkTheNodeWithOrWithoutTheirDialog)
{
    const char* report = "Ardune home: /opt/new\r\nfdf_file: a.fdf fac_name: prod fac_ver: 1.0 fac_num: 1 "
                         "vendor: Ardune class: base comment: Base events\r\n";
    struct DiscoveryCase {
        const char* name;
        Dialog dialog;
        unsigned long status;
        const char* output;
        int statusAfter;
        const char* statusText;
        const char* lastDiscovered;
        std::vector<std::string> dialogCalls;
    } cases[] = {
        {"completed", OwnerDiscoveryDialog, WELK_STATUS_COMPLETED, report, 0x03, "Discovered", "2026-12-26 10:00:00",
         {"AddStatusLine:Discovery Succesful (alpha)", "DiscoveryJobDone:0"}},
        {"completed without products", OwnerDiscoveryDialog, WELK_STATUS_COMPLETED, "", 0x09, "Discovered",
         "2026-12-26 10:00:00", {"AddStatusLine:No Products Discovered(alpha)", "DiscoveryJobDone:0"}},
        {"completed without a dialog", NoDialog, WELK_STATUS_COMPLETED, report, 0x03, "Discovered",
         "2026-12-26 10:00:00", {}},
        {"completed for another dialog", OtherDialog, WELK_STATUS_COMPLETED, report, 0x03, "Discovered",
         "2026-12-26 10:00:00", {}},
        {"failed", OwnerDiscoveryDialog, WELK_STATUS_FAILED, "tclsh: cannot run", 0x10, "tclsh: cannot run", "old",
         {"AddStatusLine:Discovery Error (alpha): tclsh: cannot run", "DiscoveryJobDone:1"}},
        {"failed without a dialog", NoDialog, WELK_STATUS_FAILED, "tclsh: cannot run", 0x10, "tclsh: cannot run",
         "old", {}},
    };
    for (const DiscoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QELNode::SetStatus("alpha", 0x10, "<Unknown>").Succeeded());
        ASSERT_TRUE(QELNode::SetLastDiscovered("alpha", "old").Succeeded());
        ASSERT_TRUE(Change("DELETE FROM qel_cli_job WHERE job_id=:1", {I(700)}).Succeeded());
        ASSERT_TRUE(QELJob::RepositoryInsert(700, 0, "", 7).Succeeded());
        QELDiscoveryProgressDlg owner(0, nullptr);
        QELProgressDlg other(0, nullptr);
        owner.m_nFirstJobID = 700, owner.m_nLastJobID = 702;
        other.m_nFirstJobID = 1, other.m_nLastJobID = 5;
        QELSeam::Reset();
        QELJobSeam::Reset();
        QELDocSeam::Reset();
        QELDocSeam::SetRunningProgressDlg(c.dialog == OwnerDiscoveryDialog ? &owner
                                          : c.dialog == OtherDialog        ? &other
                                                                           : nullptr);

        Notify(700, c.status, c.output);

        EXPECT_FALSE(JobRowExists(700));
        Rows node = NodeRow("alpha");
        ASSERT_EQ(1u, node.size());
        EXPECT_EQ(std::to_string(c.statusAfter), node[0][0]);
        EXPECT_EQ(c.statusText, node[0][1]);
        EXPECT_EQ(c.lastDiscovered, node[0][2]);
        std::vector<std::string> calls;
        for (const QELSeamDlgCall& call : QELJobSeam::DialogCalls())
            if (call.call != "IsOwnJob")
                calls.push_back(call.call + ":" + call.text);
        EXPECT_EQ(c.dialogCalls, calls);
        EXPECT_TRUE(NewProgress().empty()) << "discovery writes no progress row";
        EXPECT_TRUE(QELSeam::MessageNumbers().empty());
    }
    QELEnvironmentMgr homes;
    ASSERT_TRUE(homes.GetEnvironments("alpha").Succeeded());
    EXPECT_EQ(3, homes.GetCount()) << "the report's home was added";
}

TEST_P(Notifications, KeptUntilTheRepositoryIsConnectedThenHandledInOrder)
{
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 0).Succeeded());
    ASSERT_TRUE(QELJob::RepositoryInsert(500, 1, "", 1).Succeeded());
    ASSERT_TRUE(QELDb::Disconnect().Succeeded());
    QELSeam::Reset();

    Notify(500, WELK_STATUS_STARTED, "");
    Notify(500, WELK_STATUS_INTERMEDIATE, "QEL-00158: Collection complete\r\n");
    Notify(500, WELK_STATUS_SUBMITTED, "");
    EXPECT_EQ(3, doc_->GetPendingNotificationCount());
    EXPECT_EQ(2, LogLinesWith("kept until the repository is connected"));
    EXPECT_EQ(0, LogLinesWith("Job notification Received"));
    doc_->FlushPendingNotifications();
    EXPECT_EQ(3, doc_->GetPendingNotificationCount()) << "nothing without the session";

    PimoResult r = QELDb::Connect(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str());
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    doc_->FlushPendingNotifications();
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    EXPECT_EQ(2, LogLinesWith("Job notification Received"));
    Rows col = CollectionRows("col_a");
    ASSERT_EQ(1u, col.size());
    EXPECT_EQ("2", col[0][1]) << "started, then completed: in the order they came";
    Rows progress = NewProgress();
    ASSERT_EQ(1u, progress.size());
    EXPECT_EQ("Collection complete", progress[0][0]);

    // Once connected, a notification is handled at once.
    Notify(500, WELK_STATUS_FAILED, "QEL-00301: late\r\n");
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    EXPECT_FALSE(JobRowExists(500));
}

TEST_P(Notifications, AHandlerThatThrowsDoesNotStopLaterNotifications)
{
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 0).Succeeded());
    QELNavView navigator;
    QELJobSeam::SetNavView(&navigator);
    QELDocSeam::ThrowOnNextItemRequest(E_FAIL);
    bool thrown = false;
    try {
        Notify(100, WELK_STATUS_COMPLETED, "");
    } catch (COleException* e) {
        e->Delete();
        thrown = true;
    }
    ASSERT_TRUE(thrown);
    Notify(100, WELK_STATUS_STARTED, "");
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]) << "the next notification is handled";
}

TEST_P(Notifications, SubmittedAndInvalidNotificationsChangeNothing)
{
    ASSERT_TRUE(QELJob::RepositoryInsert(500, 1, "", 1).Succeeded());
    Notify(500, WELK_STATUS_SUBMITTED, "QEL-00158: x");
    EXPECT_TRUE(QELSeam::LogLines().empty());

    VARIANT bad;
    V_VT(&bad) = VT_I4;
    V_I4(&bad) = 3;
    doc_->JobNotification(bad);
    ASSERT_EQ(5u, QELSeam::LogLines().size());
    EXPECT_EQ("  JobId: -1\n", QELSeam::LogLines()[1]);
    EXPECT_EQ("  Status: None\n", QELSeam::LogLines()[2]);
    EXPECT_EQ("ERROR: Invalid Job ID - Notification Discarded\n", QELSeam::LogLines()[4]);
    EXPECT_TRUE(JobRowExists(500));
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]);
    EXPECT_TRUE(QELJobSeam::ViewUpdates().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Notifications, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
