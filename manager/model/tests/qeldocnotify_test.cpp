// Job notification handling over seeded repositories: a table of
// notification x job row x collection status -> job rows, statuses, format
// runs, progress rows, messages, view hints, dialog calls and input files;
// runs that stay in the views while their rows stay; notifications kept
// before the repository session exists or while a message box is open; the
// message reducer.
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

// The table fixes the reducer's rules. The text from the last "QEL-" marker on survives, and a
// text without a marker gets "QEL-" put in front whatever dropCode says. With dropCode the marker
// and the number go, through the first blank, and so do blanks and line ends at the tail.
// "QEL-00177" has no blank after its number, so only "QEL-" is taken off.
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
    // ExtractJobMessage works in place, so each case hands it a fresh LythString and reads the
    // result from the same object. The trace names the input because two inputs appear twice, once
    // for each value of dropCode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        LythString text(c.output);
        ExtractJobMessage(text, c.dropCode);
        EXPECT_STREQ(c.expected, text.GetString());
    }
    // 8 is the code that the progress rows of intermediate notifications carry in the cases
    // further down. 0 has a name of its own, while 9 falls through to the error text.
    EXPECT_STREQ("Intermediate", GetJobStatusName(8).GetString());
    EXPECT_STREQ("None", GetJobStatusName(0).GetString());
    EXPECT_STREQ("Error: Unknown Status", GetJobStatusName(9).GetString());
}

// What the document finds as the running progress dialog. OwnerDialog's job id range covers the id
// the test notifies and OtherDialog's does not, so the second proves that a dialog is not driven
// by a job it did not start. OwnerDiscoveryDialog is used by the discovery test alone; the table
// test would treat it as no dialog.
enum Dialog { NoDialog, OwnerDialog, OtherDialog, OwnerDiscoveryDialog };

// The start input file that the job row names: none, one that this
// workstation's writer made, or another file (a row of another
// installation, or one that names any path).
enum InputFile { NoInput, OwnInput, ForeignInput };

// One expected view update. The test turns it into a pair holding a std::string before comparing,
// since comparing the className pointers would compare addresses and not text.
struct View {
    LPARAM hint;
    const char* className;
};

// One notification of a job that the test writes as a row first (job id
// 500), and what it must leave.  Every field has the value of the common
// case; a case sets only what it is about, by name.
struct Case {
    // Sets only the trace name. A case that adds nothing else describes a started notification
    // with empty output for a job that has no row, and col_a at status 1 before and after.
    explicit Case(const char* caseID) : id(caseID) {}

    std::string id;
    // Before: the job row and the repository around it.
    int jobType = 0;            // 0: no job row at all
    // Jobs of type 3 and 5 name a format run here, the start, stop and delete-files jobs a
    // collection. 99 matches no collection row and stands for a collection that has been deleted
    // meanwhile.
    int recordID = 1;           // collection 1 (col_a), or format run 1 / 2
    InputFile input = NoInput;
    int collectionBefore = 1;   // col_a's status
    int autoFormatID = 0;       // col_a's automatic run (0: none)
    // The cases with an unusable number put "9" here first and expect it back. Without an earlier
    // value, a number that was refused would look the same as a column that had been cleared.
    const char* colIDBefore = nullptr;  // run 2's format column id (null: none)
    Dialog dialog = NoDialog;
    // The notification.
    unsigned long status = WELK_STATUS_STARTED;
    std::string output;
    // After.
    bool rowKept = false;
    // Compared in every case, so leaving out After still claims something: the collection must end
    // at 1. "start-started" depends on this, as it begins at 0 and names no status afterwards.
    int collectionAfter = 1;
    std::vector<std::pair<int, int>> runs;  // format run and its status (-1: gone)
    // The net change against a count taken after the seeding. The automatic run that message 177
    // records gives 1; deleting formatted data that runs 1 and 50 share gives -2.
    int runsAdded = 0;          // format runs added (negative: removed)
    // Null is a claim too: the notification must have written no progress row. This differs from
    // colID, where null means that nothing is compared.
    const char* progressText = nullptr;     // null: no progress row
    int progressType = 0;
    // In the cases 8 goes with an intermediate notification, 5 with a failed one, 6 with a
    // completed format or delete job, and 12 with the end of an automatic format run.
    int progressStatus = 0;
    // The message box numbers in the order shown. The list is compared in every case, so an empty
    // one means that no numbered message may appear.
    std::vector<unsigned> messages;
    const char* shownText = nullptr;        // a shown text holds this
    // Needed beside the list because an empty list has a meaning of its own: Views({}) demands
    // that no view is updated, while a case without Views leaves the updates unchecked.
    bool checkViews = false;
    std::vector<View> views;
    // Compared in every case, with order and repeats. Left empty it demands that no dialog is told
    // anything, also when another job's dialog is running.
    std::vector<std::string> dialogCalls;   // "call:text"; IsOwnJob left out
    bool noDialogWarning = false;           // logged: a dialog job without its dialog
    int consoleDeletes = 0;
    const char* colID = nullptr;            // the record's format column id (null: not checked)
    bool treeItemDone = false;              // the collection's item is marked done
    bool onlyNotificationLines = false;     // nothing logged beyond the notification's own lines

    // The setters return the case itself so that they can be chained on a temporary. The vector's
    // initializer copies the finished case before that temporary ends, so the reference does not
    // outlive it.
    Case& Job(int type, int record = 1) { jobType = type; recordID = record; return *this; }
    Case& Input(InputFile kind) { input = kind; return *this; }
    Case& Before(int collectionStatus) { collectionBefore = collectionStatus; return *this; }
    Case& AutoFormat(int formatID) { autoFormatID = formatID; return *this; }
    Case& ColIDBefore(const char* text) { colIDBefore = text; return *this; }
    Case& In(Dialog d) { dialog = d; return *this; }
    // Replaces status and output together: a notice given without a text has an empty output.
    Case& Notice(unsigned long s, const std::string& text = "") { status = s; output = text; return *this; }
    Case& Kept() { rowKept = true; return *this; }
    Case& After(int collectionStatus) { collectionAfter = collectionStatus; return *this; }
    Case& Run(int formatID, int formatStatus) { runs.push_back({formatID, formatStatus}); return *this; }
    Case& RunsAdded(int n) { runsAdded = n; return *this; }
    // The last parameter has a longer name than the member it fills. Were it called
    // progressStatus, it would hide the member and the assignment would change nothing.
    Case& Progress(const char* text, int type, int progressStatusValue)
    {
        progressText = text;
        progressType = type;
        progressStatus = progressStatusValue;
        return *this;
    }
    Case& Messages(std::vector<unsigned> numbers) { messages = std::move(numbers); return *this; }
    Case& Shows(const char* text) { shownText = text; return *this; }
    // The one setter that turns on the comparison of view updates, so filling views directly would
    // check nothing.
    Case& Views(std::vector<View> v) { checkViews = true; views = std::move(v); return *this; }
    Case& Calls(std::vector<std::string> calls) { dialogCalls = std::move(calls); return *this; }
    Case& WithoutDialog() { noDialogWarning = true; return *this; }
    Case& ConsoleDeletes(int n) { consoleDeletes = n; return *this; }
    Case& ColID(const char* text) { colID = text; return *this; }
    Case& ItemDone() { treeItemDone = true; return *this; }
    Case& Quiet() { onlyNotificationLines = true; return *this; }
};

// Adds to the document fixture what the cases read back from the repository. The tests are
// parameterized by database backend, so the SQL in these helpers has to be accepted by each of
// them.
class Notifications : public DocTest {
protected:
    // Progress rows of col_a written by this notification (time = date).
    Rows NewProgress()
    {
        // The time is the default date that Notify packs, so it picks out the rows this test's
        // notifications caused. A test passing another date would not find its rows here. The last
        // argument has one type letter for each selected column, and the values come back as text.
        return Query("SELECT progress_text, progress_type, progress_status, collection_id FROM qel_cli_progress "
                     "WHERE progress_time=:1",
                     {T("2026-12-26 10:00:00")}, "TIII");
    }
    int FormatStatus(int id)
    {
        // -1 stands for a run without a row, which is how a case writes "gone": Run(50, -1) passes
        // once run 50 has been deleted.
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
    // Counts the runs of all collections, so a run that is added to or removed from another one
    // shows up as well.
    int FormatRunCount() { return static_cast<int>(Query("SELECT format_id FROM qel_cli_format", {}, "I").size()); }
    // Runs 1 and 50 of col_a hold the same formatted data (column id 17);
    // run 2 other data.
    void SeedRuns()
    {
        // Also removes runs that an earlier case added, such as the one recorded for message 177,
        // so that the count taken afterwards starts from the same rows.
        ASSERT_TRUE(Change("DELETE FROM qel_cli_format WHERE format_id>0", {}).Succeeded());
        // The first argument is the run, the second its collection and the last its status: 3 for
        // runs 1 and 50, 1 for run 2. Runs 1 and 50 differ only in id and date, which makes a job
        // that deletes run 1's data concern run 50 too.
        for (const std::vector<Arg>& run :
             {std::vector<Arg>{I(1), I(1), T("05-Dec-2026 09.00.00 AM"), T("scowl"), R("\x09"), T("onyx"), H(0), I(3)},
              std::vector<Arg>{I(2), I(1), T("06-Dec-2026 09.00.00 AM"), T("adams"), R("\x07"), T("test"), H(1), I(1)},
              std::vector<Arg>{I(50), I(1), T("07-Dec-2026 09.00.00 AM"), T("scowl"), R("\x09"), T("onyx"), H(0),
                               I(3)}})
            ASSERT_TRUE(Change(QELSql::FormatRepositoryInsert, run).Succeeded());
        // The insert's arguments have no place for the column id, so it is written separately. Run
        // 2 gets none here; a case that needs one sets it afterwards.
        ASSERT_TRUE(QELFormat::SetFormatColID(1, "17").Succeeded());
        ASSERT_TRUE(QELFormat::SetFormatColID(50, "17").Succeeded());
    }
};

// Two database errors follow the message. The case expects a text about the password, which
// belongs to the last line, where the first alone would be about TNS. The progress row keeps all
// three lines and loses only the final line break.
const char* const kFailedFormatOutput = "QEL-00300: format failed\r\nADU-12514: TNS\r\nADU-01017: invalid logon\r\n";

// Some cases come in pairs that differ in one fact. With message 177 last, col_a goes from 1 to 12
// and gains a run; with 158 last it goes to 2 and gains none. A failed start moves status 1 to 11
// but leaves 2 alone. At status 12 with automatic run 2 the failure belongs to the run: the run
// goes to 4, col_a stays at 12, the job row goes and message 28 replaces 18. The number 2147483648
// is the first that no longer fits a 32-bit int.
std::vector<Case> NotificationCases()
{
    // The job types as the job row stores them. The discovery test uses a further one, 7.
    const int START = 1, STOP = 2, FORMAT = 3, DELETE_FILES = 4, DELETE_FORMATTED = 5;
    return {
        Case("start-started").Job(START).Input(OwnInput).Before(0).Kept().Views({}),
        Case("start-started-steps-a-running-dialog").Job(START).Before(0).In(OtherDialog).Kept().Views({})
            .Calls({"StepProgress:"}),
        Case("start-intermediate-collection-complete").Job(START)
            .Notice(WELK_STATUS_INTERMEDIATE, "QEL-00158: Collection complete\r\n").Kept().After(2)
            .Progress("Collection complete", 1, 8).Views({{1, "QELProgress"}, {2, "QELCollection"}}),
        Case("last-message-148-writes-no-row").Job(START)
            .Notice(WELK_STATUS_INTERMEDIATE, "QEL-00158: done\r\nQEL-00148: quiet\r\n").Kept().Views({}),
        Case("177-after-158-records-the-automatic-run").Job(START)
            .Notice(WELK_STATUS_INTERMEDIATE, "QEL-00158: done\r\nQEL-00177: the node formats\r\n").Kept().After(12)
            .RunsAdded(1).Progress("the node formats", 1, 8),
        Case("158-after-177-completes-only").Job(START)
            .Notice(WELK_STATUS_INTERMEDIATE, "QEL-00177: the node formats\r\nQEL-00158: done\r\n").Kept().After(2)
            .Progress("done", 1, 8),
        Case("start-completed").Job(START).Input(OwnInput).Notice(WELK_STATUS_COMPLETED, "QEL-00159: ended\r\n")
            .Kept().Views({}).ItemDone(),
        Case("start-completed-with-automatic-format-pending").Job(START).Input(OwnInput).Before(12).AutoFormat(2)
            .Notice(WELK_STATUS_COMPLETED).Kept().After(10).Run(2, 3).Progress("AutoFormat Complete", 1, 12)
            .Views({{2, "QELFormat"}, {2, "QELCollection"}, {1, "QELProgress"}}).ItemDone(),
        Case("start-failed").Job(START).Input(OwnInput).Notice(WELK_STATUS_FAILED, "QEL-00301: no such home\r\n")
            .After(11).Progress("Failed: no such home", 1, 5).Messages({18}).ItemDone(),
        // The node's own text when the collections' disk is full; a text
        // without a message number loses its first word as the code.
        Case("start-failed-on-a-full-disk").Job(START).Input(OwnInput)
            .Notice(WELK_STATUS_FAILED, "The collection col_a could not write its data file: no space left on device.\r\n")
            .After(11).Progress("Failed: collection col_a could not write its data file: no space left on device.", 1, 5)
            .Messages({18}).ItemDone(),
        Case("start-failed-after-it-completed").Job(START).Before(2).Notice(WELK_STATUS_FAILED, "QEL-00301: late\r\n")
            .After(2).Progress("Failed: late", 1, 5).Messages({18}).ItemDone(),
        Case("automatic-format-of-a-start-job-failed").Job(START).Before(12).AutoFormat(2)
            .Notice(WELK_STATUS_FAILED, "QEL-00300: format failed\r\n").After(12).Run(2, 4)
            .Progress("Failed: format failed", 1, 5).Messages({28}),
        Case("start-expired").Job(START).Input(OwnInput).Notice(WELK_STATUS_EXPIRED).Views({}).Quiet(),
        // The path of a job row may come from any installation sharing the
        // repository: only a file of this workstation's writer is deleted.
        Case("start-completed-naming-a-foreign-file").Job(START).Input(ForeignInput)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00159: ended\r\n").Kept().Views({}).ItemDone(),
        Case("start-expired-naming-a-foreign-file").Job(START).Input(ForeignInput).Notice(WELK_STATUS_EXPIRED)
            .Views({}),
        Case("stop-completed").Job(STOP).Notice(WELK_STATUS_COMPLETED, "QEL-00160: stopped\r\n").After(4).Views({})
            .ConsoleDeletes(1),
        Case("stop-failed-before-the-collection-started").Job(STOP).Before(0)
            .Notice(WELK_STATUS_FAILED, "QEL-00302: not running\r\n").After(4).Progress("Failed: not running", 2, 5)
            .ConsoleDeletes(1),
        Case("stop-failed-of-a-running-collection").Job(STOP).Notice(WELK_STATUS_FAILED, "QEL-00302: cannot stop\r\n")
            .After(4).Progress("Failed: cannot stop", 2, 5).Messages({19}),
        Case("stop-expired-keeps-its-row").Job(STOP).Input(OwnInput).Notice(WELK_STATUS_EXPIRED).Kept().Views({})
            .Quiet(),
        Case("format-started").Job(FORMAT, 2).Kept().Run(2, 2).Views({{2, "QELFormat"}}),
        Case("format-completed-with-its-number").Job(FORMAT, 2)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=42)\r\n").Run(2, 3)
            .Progress("formatted (ID=42)", 3, 6).Views({{2, "QELFormat"}, {1, "QELProgress"}, {2, "QELCollection"}})
            .ColID("42"),
        Case("format-completed-with-a-padded-number").Job(FORMAT, 2)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID= 42\t)\r\n").Run(2, 3)
            .Progress("formatted (ID= 42\t)", 3, 6).ColID("42"),
        // What follows "(ID=" is stored only as a whole decimal number that
        // fits: the viewer opens it as a collection number.
        Case("format-completed-with-an-empty-number").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=)\r\n").Run(2, 3)
            .Progress("formatted (ID=)", 3, 6).ColID("9"),
        Case("format-completed-with-a-cut-off-number").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=42\r\n").Run(2, 3)
            .Progress("formatted (ID=42", 3, 6).ColID("9"),
        Case("format-completed-with-letters").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=abc)\r\n").Run(2, 3)
            .Progress("formatted (ID=abc)", 3, 6).ColID("9"),
        Case("format-completed-with-a-negative-number").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=-7)\r\n").Run(2, 3)
            .Progress("formatted (ID=-7)", 3, 6).ColID("9"),
        Case("format-completed-with-twenty-digits").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=12345678901234567890)\r\n").Run(2, 3)
            .Progress("formatted (ID=12345678901234567890)", 3, 6).ColID("9"),
        Case("format-completed-with-a-number-past-int").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=2147483648)\r\n").Run(2, 3)
            .Progress("formatted (ID=2147483648)", 3, 6).ColID("9"),
        Case("format-completed-with-a-line-break-in-the-number").Job(FORMAT, 2).ColIDBefore("9")
            .Notice(WELK_STATUS_COMPLETED, "QEL-00176: formatted (ID=4\r\n2)\r\n").Run(2, 3)
            .Progress("formatted (ID=4\r\n2)", 3, 6).ColID("9"),
        Case("format-failed-with-known-database-errors").Job(FORMAT, 2).Notice(WELK_STATUS_FAILED, kFailedFormatOutput)
            .Run(2, 4).Progress("Failed: format failed\r\nADU-12514: TNS\r\nADU-01017: invalid logon", 3, 5)
            .Shows("password"),
        Case("format-failed-otherwise").Job(FORMAT, 2).Notice(WELK_STATUS_FAILED, "QEL-00300: disk full\r\n")
            .Run(2, 4).Progress("Failed: disk full", 3, 5).Messages({28}),
        Case("delete-files-completed").Job(DELETE_FILES).In(OwnerDialog)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00170: Files deleted\r\n").After(6).Progress("Files deleted", 4, 6)
            .Calls({"AddStatusLine:Files deleted", "OperationDone:0"}),
        Case("delete-files-completed-without-a-dialog").Job(DELETE_FILES)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00170: Files deleted\r\n").After(6).Progress("Files deleted", 4, 6)
            .WithoutDialog(),
        Case("delete-files-completed-for-another-dialog").Job(DELETE_FILES).In(OtherDialog)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00170: Files deleted\r\n").After(6).Progress("Files deleted", 4, 6)
            .WithoutDialog(),
        Case("delete-files-failed").Job(DELETE_FILES).In(OwnerDialog).Notice(WELK_STATUS_FAILED, "QEL-00171: busy\r\n")
            .Progress("Failed: busy", 4, 5)
            .Calls({"AddStatusLine:Error Deleting Collection Files: busy", "OperationDone:1"}),
        // Every run that wrote to the same place and number goes.
        Case("delete-formatted-data-completed").Job(DELETE_FORMATTED).In(OwnerDialog)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00172: gone\r\n").Run(1, -1).Run(50, -1).Run(2, 1).RunsAdded(-2)
            .Progress("gone", 5, 6).Views({{3, "QELFormat"}, {1, "QELProgress"}, {2, "QELCollection"}})
            .Calls({"AddStatusLine:Formatted Data Deleted.", "OperationDone:0"}),
        Case("delete-formatted-data-completed-without-a-dialog").Job(DELETE_FORMATTED)
            .Notice(WELK_STATUS_COMPLETED, "QEL-00172: gone\r\n").Run(1, -1).Run(50, -1).Run(2, 1).RunsAdded(-2)
            .Progress("gone", 5, 6).Views({{3, "QELFormat"}, {1, "QELProgress"}, {2, "QELCollection"}})
            .WithoutDialog(),
        Case("delete-formatted-data-failed").Job(DELETE_FORMATTED).In(OwnerDialog)
            .Notice(WELK_STATUS_FAILED, "QEL-00173: locked\r\n").Run(1, 3).Progress("Failed: locked", 5, 5)
            .Calls({"AddStatusLine:Error Deleting Formatted Data: locked", "OperationDone:1"}),
        Case("start-job-of-a-deleted-collection-failed").Job(START, 99).Input(OwnInput)
            .Notice(WELK_STATUS_FAILED, "QEL-00301: gone\r\n").Messages({18}).Views({}),
        Case("stop-job-of-a-deleted-collection-completed").Job(STOP, 99).Notice(WELK_STATUS_COMPLETED).Views({})
            .ConsoleDeletes(1),
        Case("unknown-job-completed").Notice(WELK_STATUS_COMPLETED, "QEL-00158: x\r\n").Views({}),
    };
}

// Takes each case through the same steps: put the repository back to a known state, make the input
// file and job row, empty the recorders, send one notification, then compare what it left. The
// cases share one database and one document, so whatever a case can change has to be reset at the
// top of the loop.
TEST_P(Notifications, MoveTheRepositoryAsTheJobsReport)
{
    // The seeded data must hold no row with the notification's date, or that row would be counted
    // as written by a case.
    ASSERT_TRUE(NewProgress().empty());

    for (const Case& c : NotificationCases()) {
        SCOPED_TRACE(c.id);
        // A case marked Kept leaves row 500 behind. It would collide with the next insert, and
        // would give the unknown-job case a job.
        ASSERT_TRUE(Change("DELETE FROM qel_cli_job WHERE job_id=:1", {I(500)}).Succeeded());
        ASSERT_TRUE(Change("DELETE FROM qel_cli_progress WHERE progress_time=:1", {T("2026-12-26 10:00:00")})
                        .Succeeded());
        ASSERT_TRUE(QELCollection::SetStatus("col_a", c.collectionBefore).Succeeded());
        ASSERT_TRUE(QELCollection::UpdateAutoFormatID("col_a", c.autoFormatID).Succeeded());
        // An ASSERT inside SeedRuns only leaves SeedRuns. The macro around the call ends the test
        // as well, so no case runs on half-seeded runs.
        ASSERT_NO_FATAL_FAILURE(SeedRuns());
        if (c.colIDBefore) {
            ASSERT_TRUE(QELFormat::SetFormatColID(2, c.colIDBefore).Succeeded());
        }
        // Made before the job row because the row stores the path. The foreign file holds a
        // password line too, but lies outside the writer's folder and lacks its name form.
        std::string input = c.input == OwnInput       ? MakeStartInputFile()
                            : c.input == ForeignInput ? MakeTempFile("qeldoc_foreign.inp")
                                                      : "";
        // Type 0 leaves the row out, so the notification arrives for an id the repository does not
        // know.
        if (c.jobType != 0) {
            ASSERT_TRUE(QELJob::RepositoryInsert(500, c.recordID, input.c_str(), c.jobType).Succeeded());
        }
        // Read after the seeding and before the notification, so that runsAdded measures the
        // notification alone.
        const int runsBefore = FormatRunCount();

        QELProgressDlg owner(0, 0, 0, nullptr), other(0, 0, 0, nullptr);
        // Job 500 lies strictly inside 499 to 501, so a dialog is accepted by its range and not
        // because 500 is its first or last job. The range 600 to 610 leaves it out.
        owner.m_nFirstJobID = 499, owner.m_nLastJobID = 501;
        other.m_nFirstJobID = 600, other.m_nLastJobID = 610;
        QELProgressDlg* pDlg = c.dialog == OwnerDialog ? &owner : c.dialog == OtherDialog ? &other : nullptr;
        QELTreeItem item(8, 1);
        QELNavView navigator;
        // The recorders are emptied only now, so that what the setup logged or showed is not
        // counted against the notification. The navigator, dialog and tree item are handed over
        // after that.
        QELSeam::Reset();
        QELJobSeam::Reset();
        QELDocSeam::Reset();
        QELJobSeam::SetNavView(&navigator);
        QELDocSeam::SetRunningProgressDlg(pDlg);
        QELDocSeam::SetCollectionItem(&item);

        // Node and date keep their defaults, and NewProgress depends on that date. The document
        // handles the notification before the call returns, so the results can be read at once.
        Notify(500, c.status, c.output);

        EXPECT_EQ(c.rowKept, JobRowExists(500));
        Rows col = CollectionRows("col_a");
        ASSERT_EQ(1u, col.size());
        EXPECT_EQ(std::to_string(c.collectionAfter), col[0][1]);
        // Only the runs that a case names are looked at here; the count that follows catches
        // additional or missing ones.
        for (const auto& run : c.runs)
            EXPECT_EQ(run.second, FormatStatus(run.first)) << "run " << run.first;
        EXPECT_EQ(runsBefore + c.runsAdded, FormatRunCount());
        if (c.colID) {
            EXPECT_EQ(c.colID, FormatColID(c.recordID));
        }
        Rows progress = NewProgress();
        if (c.progressText == nullptr) {
            // The text after << is evaluated only when the expectation fails. With no rows
            // progress[0] is therefore not touched, and with a row its text is printed.
            EXPECT_TRUE(progress.empty()) << progress[0][0];
        } else {
            // This has to be an ASSERT: the lines below read progress[0], which does not exist
            // when the notification wrote nothing.
            ASSERT_EQ(1u, progress.size());
            EXPECT_EQ(c.progressText, progress[0][0]);
            EXPECT_EQ(std::to_string(c.progressType), progress[0][1]);
            EXPECT_EQ(std::to_string(c.progressStatus), progress[0][2]);
            EXPECT_EQ("1", progress[0][3]) << "the collection's id, also for a format run's job";
        }
        EXPECT_EQ(c.messages, QELSeam::MessageNumbers());
        if (c.shownText) {
            // Exactly one message, shown as a text and not by number. The comparison of numbers
            // above does not cover it, so a case with shownText leaves messages empty.
            ASSERT_EQ(1u, QELSeam::Messages().size());
            EXPECT_EQ(QELSeamMessage::Text, QELSeam::Messages()[0].kind);
            EXPECT_NE(std::string::npos, QELSeam::Messages()[0].text.find(c.shownText)) << "the last match wins";
        }
        if (c.checkViews) {
            std::vector<std::pair<LPARAM, std::string>> views;
            // The updates are compared in the order in which they were sent, so a view told too
            // early or twice fails the case.
            for (const QELSeamViewUpdate& u : QELJobSeam::ViewUpdates())
                views.push_back({u.hint, u.className});
            std::vector<std::pair<LPARAM, std::string>> expected;
            for (const View& v : c.views)
                expected.push_back({v.hint, v.className});
            EXPECT_EQ(expected, views);
        }
        std::vector<std::string> calls;
        // IsOwnJob is the question whether a dialog covers the job. It is left out so that the
        // cases list only what the dialog is told.
        for (const QELSeamDlgCall& call : QELJobSeam::DialogCalls())
            if (call.call != "IsOwnJob")
                calls.push_back(call.call + ":" + call.text);
        EXPECT_EQ(c.dialogCalls, calls);
        // The warning must appear once when a delete job finds no dialog of its own and not at all
        // otherwise. The start, stop and format cases run without an owning dialog as well and
        // must not log it.
        EXPECT_EQ(c.noDialogWarning ? 1 : 0, LogLinesWith("has no progress dialog"));
        EXPECT_EQ(static_cast<size_t>(c.consoleDeletes), QELJobSeam::Deletes().size());
        // Only stop jobs that have ended reach this loop. Record 1 is col_a; for record 99 the
        // name is empty because its collection row is gone, yet the id from the job row is still
        // passed on.
        for (const auto& d : QELJobSeam::Deletes()) {
            EXPECT_EQ(c.recordID == 1 ? "col_a" : "", d.collection);
            EXPECT_EQ(c.recordID, d.collectionID);
        }
        // Deletion depends on the job having ended and not on its row: in "start-completed" and
        // "stop-expired-keeps-its-row" the row stays and the file still goes.
        if (c.input == OwnInput) {
            EXPECT_EQ(c.status == WELK_STATUS_STARTED, FileExists(input)) << "the input file of an ended job is gone";
        } else if (c.input == ForeignInput) {
            EXPECT_TRUE(FileExists(input)) << "a file the writer did not make stays";
            EXPECT_EQ(1, LogLinesWith("Is Not A Start Input File Of This Workstation"));
        }
        EXPECT_EQ(0, doc_->GetPendingNotificationCount());
        // Each start job that completes or fails on its own account changes the item once, to kind
        // 7. A failure of the automatic format run is no end of the collection and leaves the item
        // as it is.
        if (c.treeItemDone) {
            ASSERT_EQ(1u, QELDocSeam::KindChanges().size());
            EXPECT_EQ(&item, QELDocSeam::KindChanges()[0].first);
            EXPECT_EQ(7, QELDocSeam::KindChanges()[0].second);
        } else {
            EXPECT_TRUE(QELDocSeam::KindChanges().empty());
        }
        if (c.onlyNotificationLines) {
            EXPECT_EQ(4u, QELSeam::LogLines().size()) << "the four lines of the notification only";
        }
        // A foreign file is still there at this point, and the next foreign case creates one under
        // the same name. For an own file already gone the call simply fails, which does not matter
        // here.
        if (!input.empty())
            DeleteFileA(input.c_str());
    }
}

// The runs of deleted formatted data leave the views only once their rows
// are gone: a run whose row stays is still shown.
TEST_P(Notifications, RunsLeaveTheViewsOnlyWhenTheirRowsAreDeleted)
{
    // Runs 1 and 50 share their formatted data, so one job has to delete both rows. The database
    // is made to refuse the second.
    ASSERT_NO_FATAL_FAILURE(SeedRuns());
    const bool sqlite = GetParam() == qelsql::Backend::Sqlite;
    if (sqlite) {
        // RAISE(ABORT) undoes the statement that fired the trigger, so only the delete of run 50
        // fails. In PostgreSQL the trigger body must be a function of its own, hence the two
        // statements in the other branch.
        db_->Exec("CREATE TRIGGER qel_test_keep_run BEFORE DELETE ON qel_cli_format WHEN OLD.format_id = 50 "
                  "BEGIN SELECT RAISE(ABORT, 'run kept'); END");
    } else {
        db_->Exec("CREATE FUNCTION qel_test_keep_run() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN RAISE EXCEPTION 'run kept'; END $$");
        db_->Exec("CREATE TRIGGER qel_test_keep_run BEFORE DELETE ON qel_cli_format FOR EACH ROW "
                  "WHEN (OLD.format_id = 50) EXECUTE FUNCTION qel_test_keep_run()");
    }
    // Type 5 with record 1: a job that deletes the formatted data of run 1.
    ASSERT_TRUE(QELJob::RepositoryInsert(500, 1, "", 5).Succeeded());
    QELSeam::Reset();
    QELJobSeam::Reset();

    Notify(500, WELK_STATUS_COMPLETED, "QEL-00172: gone\r\n");

    // Run 1 is gone although run 50's delete failed, so a refusal does not bring back a run that
    // was already deleted.
    EXPECT_EQ(-1, FormatStatus(1));
    EXPECT_EQ(3, FormatStatus(50)) << "the run the database kept";
    EXPECT_EQ((std::vector<unsigned>{37}), QELSeam::MessageNumbers());
    // Hint 3 for QELFormat is what a completed delete sends in the case table. It must be missing
    // altogether here, for run 1 too, because not all the rows went.
    for (const QELSeamViewUpdate& u : QELJobSeam::ViewUpdates())
        EXPECT_FALSE(u.hint == 3 && u.className == "QELFormat") << "no run leaves the views";
    EXPECT_EQ(1, LogLinesWith("QELFormat::RepositoryDelete Failed."));
}

// A job whose collection row is gone carries no collection name: the steps
// that need its collection are left out, and no other collection is
// touched, not even one whose name is empty.
TEST_P(Notifications, AJobOfNoCollectionChangesNoCollection)
{
    // Gives col_b the very name that a job without a collection would look up. At status 0 a wrong
    // match shows: a started job would make it 1, a completed collection 2, an ended stop job 4
    // and deleted files 6.
    ASSERT_TRUE(Change("UPDATE qel_cli_collection SET collection_name='', collection_status=0 "
                       "WHERE collection_name='col_b'", {}).Succeeded());
    struct JobCase {
        const char* id;
        int jobType;
        unsigned long status;
    } cases[] = {
        {"start-started", 1, WELK_STATUS_STARTED},
        {"start-intermediate-complete", 1, WELK_STATUS_INTERMEDIATE},
        {"start-failed", 1, WELK_STATUS_FAILED},
        {"stop-completed", 2, WELK_STATUS_COMPLETED},
        {"stop-failed", 2, WELK_STATUS_FAILED},
        {"delete-files-completed", 4, WELK_STATUS_COMPLETED},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Change("DELETE FROM qel_cli_job WHERE job_id=:1", {I(500)}).Succeeded());
        // Record 99 has no collection row, so no name can be found for the job.
        ASSERT_TRUE(QELJob::RepositoryInsert(500, 99, "", c.jobType).Succeeded());
        // All cases send the same text. For the intermediate one it is the message that would set
        // a collection to completed.
        Notify(500, c.status, "QEL-00158: done\r\n");
        Rows unnamed = CollectionRows("");
        ASSERT_EQ(1u, unnamed.size());
        EXPECT_EQ("0", unnamed[0][1]);
    }
}

// A notification that arrives while another one's message box is open (the
// box's message loop lets the console's call in) waits until that one is
// handled to its end.
TEST_P(Notifications, ANotificationDuringAMessageBoxWaitsItsTurn)
{
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 1).Succeeded());
    ASSERT_TRUE(QELCollection::SetStatus("col_b", 0).Succeeded());
    // The id is looked up because job 501 has to name col_b by the id it has in the repository.
    int colB = 0;
    ASSERT_TRUE(QELCollection::GetID("col_b", colB).Succeeded());
    ASSERT_TRUE(QELJob::RepositoryInsert(500, 1, "", 1).Succeeded());
    ASSERT_TRUE(QELJob::RepositoryInsert(501, colB, "", 1).Succeeded());
    QELSeam::Reset();
    // -1 can only remain if the hook never ran, which keeps that apart from a queue found empty.
    int pendingInside = -1;
    std::string colBInside;
    // Runs where the message box would be open, in the middle of handling job 500. Notify thus
    // enters the document a second time, and both values are read before the first handling goes
    // on. The locals captured by reference live until the outer Notify has returned.
    QELSeam::SetMessageHook([&] {
        Notify(501, WELK_STATUS_STARTED, "");
        pendingInside = doc_->GetPendingNotificationCount();
        colBInside = CollectionRows("col_b")[0][1];
    });

    // A failed start shows message 18, and that box is what starts the hook.
    Notify(500, WELK_STATUS_FAILED, "QEL-00301: no such home\r\n");

    EXPECT_EQ((std::vector<unsigned>{18}), QELSeam::MessageNumbers());
    EXPECT_EQ(1, pendingInside) << "kept while the box is open";
    EXPECT_EQ("0", colBInside);
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    // No separate flush is needed: the outer call takes up the kept notification before it
    // returns.
    EXPECT_EQ("1", CollectionRows("col_b")[0][1]) << "handled once the first one ended";
    // Every line of the first notification comes before the second's.
    const std::vector<std::string>& lines = QELSeam::LogLines();
    // The log holds one complete line for each job id, so the position of the second id's line
    // separates the two notifications.
    auto second = std::find(lines.begin(), lines.end(), std::string("  JobId: 501\n"));
    ASSERT_NE(lines.end(), second);
    EXPECT_EQ(1, std::count(lines.begin(), second, std::string("  JobId: 500\n")));
    // One row only, because a started notification writes none.
    EXPECT_EQ(1u, NewProgress().size()) << "the first one's progress row";
}

// A discovery job belongs to a node and not to a collection: its row has type 7 and record 0, and
// the node comes from the notification. The repository must end up the same with the job's own
// dialog, another dialog or none; only the dialog calls may differ.
TEST_P(Notifications, DiscoveryJobsMarkTheNodeWithOrWithoutTheirDialog)
{
    // One home with one complete record beneath it, the least that counts as a discovered product.
    // An empty output still completes the job, but marks the node 0x09 and not 0x03.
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
        // A failure leaves the status at 0x10, the value set here, so that number alone would not
        // show that anything happened. The status text does, as it changes from "<Unknown>" to the
        // output.
        ASSERT_TRUE(QELNode::SetStatus("alpha", 0x10, "<Unknown>").Succeeded());
        // "old" must survive a failed discovery, since only a completed one moves the date.
        ASSERT_TRUE(QELNode::SetLastDiscovered("alpha", "old").Succeeded());
        ASSERT_TRUE(Change("DELETE FROM qel_cli_job WHERE job_id=:1", {I(700)}).Succeeded());
        ASSERT_TRUE(QELJob::RepositoryInsert(700, 0, "", 7).Succeeded());
        QELDiscoveryProgressDlg owner(nullptr, nullptr);
        QELProgressDlg other(0, 0, 0, nullptr);
        // The range 700 to 702 starts at the notified job, and 1 to 5 leaves it out.
        owner.m_nFirstJobID = 700, owner.m_nLastJobID = 702;
        other.m_nFirstJobID = 1, other.m_nLastJobID = 5;
        QELSeam::Reset();
        QELJobSeam::Reset();
        QELDocSeam::Reset();
        QELDocSeam::SetRunningProgressDlg(c.dialog == OwnerDiscoveryDialog ? &owner
                                          : c.dialog == OtherDialog        ? &other
                                                                           : nullptr);

        Notify(700, c.status, c.output);

        // The row goes when the job ends, completed or failed, with or without a dialog.
        EXPECT_FALSE(JobRowExists(700));
        Rows node = NodeRow("alpha");
        ASSERT_EQ(1u, node.size());
        // The row's values are decimal text, so 0x10 is compared as "16".
        EXPECT_EQ(std::to_string(c.statusAfter), node[0][0]);
        EXPECT_EQ(c.statusText, node[0][1]);
        EXPECT_EQ(c.lastDiscovered, node[0][2]);
        std::vector<std::string> calls;
        for (const QELSeamDlgCall& call : QELJobSeam::DialogCalls())
            if (call.call != "IsOwnJob")
                calls.push_back(call.call + ":" + call.text);
        EXPECT_EQ(c.dialogCalls, calls);
        EXPECT_TRUE(NewProgress().empty()) << "discovery writes no progress row";
        // A failed discovery is reported through the dialog and the node's status text. No message
        // box opens, even when no dialog is there to tell.
        EXPECT_TRUE(QELSeam::MessageNumbers().empty());
    }
    QELEnvironmentMgr homes;
    ASSERT_TRUE(homes.GetEnvironments("alpha").Succeeded());
    // Two homes are seeded and /opt/new is the third. Three cases report it and it is stored once,
    // and the empty report between them removed none of the others.
    EXPECT_EQ(3, homes.GetCount()) << "the report's home was added";
}

// A NUL inside a report would end the program's text early, and a report
// cut between two homes looks whole: such a report is malformed, logged and
// not applied (here it would have removed /opt/ardune2, which it lists
// without records before the NUL).
TEST_P(Notifications, ADiscoveryReportWithANulIsNotApplied)
{
    ASSERT_TRUE(QELJob::RepositoryInsert(700, 0, "", 7).Succeeded());
    QELDiscoveryProgressDlg owner(nullptr, nullptr);
    owner.m_nFirstJobID = 700, owner.m_nLastJobID = 700;
    QELDocSeam::SetRunningProgressDlg(&owner);
    QELSeam::Reset();
    QELJobSeam::Reset();

    VARIANT v;
    // Packed with an empty output first, which is then replaced in the array so that the NUL is
    // certain to be inside the string the document receives.
    ASSERT_EQ(S_OK, WelkPackJobNotification(&v, 700, "2026-12-26 10:00:00", "alpha", WELK_STATUS_COMPLETED, "", 0));
    // The escape \0 ends before the A because A is no octal digit; a digit there would become part
    // of it. The part after the NUL lists the same home with a record, so reading only the first
    // part would make the home look empty.
    const char report[] = "Ardune home: /opt/ardune2\r\n\0Ardune home: /opt/ardune2\r\nfdf_file: a.fdf\r\n";
    WCHAR wide[sizeof report];
    // Widens character by character, NUL included. The cast keeps a character above 127 from
    // turning negative on the way.
    for (size_t i = 0; i < sizeof report; ++i)
        wide[i] = static_cast<unsigned char>(report[i]);
    VARIANT output;
    V_VT(&output) = VT_BSTR;
    // SysAllocStringLen takes the length as given, so the inner NUL is kept. The -1 leaves out
    // only the terminator of the array.
    V_BSTR(&output) = SysAllocStringLen(wide, sizeof report - 1);
    LONG at = 5;
    // The array stores its own copy, so output is cleared here and the array later, together with
    // v.
    ASSERT_EQ(S_OK, SafeArrayPutElement(V_ARRAY(&v), &at, &output));
    VariantClear(&output);
    doc_->JobNotification(v);
    VariantClear(&v);

    QELEnvironmentMgr homes;
    ASSERT_TRUE(homes.GetEnvironments("alpha").Succeeded());
    EXPECT_EQ(2, homes.GetCount()) << "no home removed";
    EXPECT_EQ(1, LogLinesWith("its output holds a NUL character and is malformed"));
    std::vector<std::string> calls;
    for (const QELSeamDlgCall& call : QELJobSeam::DialogCalls())
        if (call.call != "IsOwnJob")
            calls.push_back(call.call + ":" + call.text);
    // The job still ends for its dialog: it gets a line about errors and the call that the job is
    // done, so it is not left waiting for a report that was refused.
    EXPECT_EQ((std::vector<std::string>{"AddStatusLine:Discovery Complete With Errors(alpha)", "DiscoveryJobDone:0"}),
              calls);
}

// Without the session the document cannot look up a job, so it keeps what arrives and handles it
// on the first flush after the connection.
TEST_P(Notifications, KeptUntilTheRepositoryIsConnectedThenHandledInOrder)
{
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 0).Succeeded());
    ASSERT_TRUE(QELJob::RepositoryInsert(500, 1, "", 1).Succeeded());
    // Cut only after the status and the job row were written, as both need the session.
    ASSERT_TRUE(QELDb::Disconnect().Succeeded());
    QELSeam::Reset();

    Notify(500, WELK_STATUS_STARTED, "");
    Notify(500, WELK_STATUS_INTERMEDIATE, "QEL-00158: Collection complete\r\n");
    Notify(500, WELK_STATUS_SUBMITTED, "");
    EXPECT_EQ(3, doc_->GetPendingNotificationCount());
    // Three are kept but only two are logged: a submitted notification waits in the queue like the
    // others and leaves no trace in the log, neither now nor when it is handled.
    EXPECT_EQ(2, LogLinesWith("kept until the repository is connected"));
    EXPECT_EQ(0, LogLinesWith("Job notification Received"));
    // A flush that comes too early must neither lose nor handle anything.
    doc_->FlushPendingNotifications();
    EXPECT_EQ(3, doc_->GetPendingNotificationCount()) << "nothing without the session";

    PimoResult r = QELDb::Connect(db_->User().c_str(), db_->Password().c_str(), db_->Service().c_str());
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
    doc_->FlushPendingNotifications();
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    EXPECT_EQ(2, LogLinesWith("Job notification Received"));
    Rows col = CollectionRows("col_a");
    ASSERT_EQ(1u, col.size());
    // The order decides the result: started sets 1 and the completed message sets 2, so handling
    // them the other way round would end at 1.
    EXPECT_EQ("2", col[0][1]) << "started, then completed: in the order they came";
    Rows progress = NewProgress();
    ASSERT_EQ(1u, progress.size());
    EXPECT_EQ("Collection complete", progress[0][0]);

    // Once connected, a notification is handled at once.
    Notify(500, WELK_STATUS_FAILED, "QEL-00301: late\r\n");
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    // A failed start job loses its row, which shows that this notification was handled inside the
    // call and not kept.
    EXPECT_FALSE(JobRowExists(500));
}

// While one notification is being handled, others are kept. If an exception left the document in
// that state, the next one would stay in the queue for good: the pending count would be 1 and
// col_a would still be 0.
TEST_P(Notifications, AHandlerThatThrowsDoesNotStopLaterNotifications)
{
    ASSERT_TRUE(QELCollection::SetStatus("col_a", 0).Succeeded());
    QELNavView navigator;
    QELJobSeam::SetNavView(&navigator);
    // Makes the next request for the collection's tree item throw. Marking that item is part of
    // handling a completed start job, so the exception comes from the middle of the handler.
    QELDocSeam::ThrowOnNextItemRequest(E_FAIL);
    bool thrown = false;
    try {
        Notify(100, WELK_STATUS_COMPLETED, "");
    } catch (COleException* e) {
        // MFC exceptions are thrown as pointers, and whoever catches one without passing it on has
        // to delete it.
        e->Delete();
        thrown = true;
    }
    ASSERT_TRUE(thrown);
    // Job 100's row is still there, as a completed start job keeps it, so the second notification
    // finds the job and can set col_a to 1.
    Notify(100, WELK_STATUS_STARTED, "");
    EXPECT_EQ(0, doc_->GetPendingNotificationCount());
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]) << "the next notification is handled";
}

TEST_P(Notifications, SubmittedAndInvalidNotificationsChangeNothing)
{
    ASSERT_TRUE(QELJob::RepositoryInsert(500, 1, "", 1).Succeeded());
    Notify(500, WELK_STATUS_SUBMITTED, "QEL-00158: x");
    // A submitted notification is not even logged, although its text holds the message that
    // completes a collection when it comes as an intermediate one.
    EXPECT_TRUE(QELSeam::LogLines().empty());

    VARIANT bad;
    // A plain number where a packed array is expected: nothing can be unpacked, so the id is
    // logged as -1 and the status as that of code 0, "None".
    V_VT(&bad) = VT_I4;
    V_I4(&bad) = 3;
    doc_->JobNotification(bad);
    // The four lines that a notification logs and the error after them. It has to be an ASSERT
    // because the next lines index into the list.
    ASSERT_EQ(5u, QELSeam::LogLines().size());
    EXPECT_EQ("  JobId: -1\n", QELSeam::LogLines()[1]);
    EXPECT_EQ("  Status: None\n", QELSeam::LogLines()[2]);
    EXPECT_EQ("ERROR: Invalid Job ID - Notification Discarded\n", QELSeam::LogLines()[4]);
    EXPECT_TRUE(JobRowExists(500));
    EXPECT_EQ("1", CollectionRows("col_a")[0][1]);
    EXPECT_TRUE(QELJobSeam::ViewUpdates().empty());
}

// Runs each TEST_P above once for every backend that AllBackends returns. JobMessage is a plain
// TEST and runs once, as it needs no database.
INSTANTIATE_TEST_SUITE_P(Backends, Notifications, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
