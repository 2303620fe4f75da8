// Collection operations as console jobs, over real repositories with the
// console client, the progress dialog and the main frame recorded: each
// job as the console receives it, the job rows and format runs written, and
// what every failure leaves behind (no row without a job, no start input
// file without a job, no parameter that could smuggle in others).
#include "jobfixture.h"

#include "fxole.h"
#include "qelformat.h"
#include "qeljob.h"
#include "qelprogress.h"
#include "qelprogressdlg.h"

#include <algorithm>
#include <commctrl.h>
#include <ctime>
#include <functional>

namespace qeltest {
namespace {

using Params = std::vector<std::string>;

// compare limits itself to the characters text has, so a text shorter than head is unequal and
// gives false. An empty head matches any text.
bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

// A message-only window that counts the progress bar steps it is sent.
class StepCounter {
public:
    StepCounter()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "QelJobTestStepCounter";
        // A second counter in the same process finds the class already registered. That failure is
        // ignored, because CreateWindowA then uses the class from the first registration.
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        // The count is shared by the whole class and starts over with each new counter, so only
        // one counter can be in use at a time.
        s_steps = 0;
    }
    ~StepCounter() { DestroyWindow(m_hWnd); }
    HWND Handle() const { return m_hWnd; }
    int Steps() const { return s_steps; }

private:
    // Windows calls this as a plain function without an object, so it has to be static and the
    // count with it. A message sent from the same thread arrives here directly, so the tests need
    // no message loop.
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == PBM_STEPIT)
            ++s_steps;
        return DefWindowProcA(h, m, w, l);
    }
    static int s_steps;
    HWND m_hWnd;
};
int StepCounter::s_steps = 0;

class CollectionJobs : public JobTest {
protected:
    // Runs of col_b (no runs seeded) with known
    // passwords, listed by service: onyx/scowl "tapir" with column id 17,
    // test/adams "" without, and with a third run onyx/zed "pw3".
    void LoadRuns(QELFormatMgr& runs, bool bThird = false)
    {
        // RepositoryInsert places the new run's id here, and SetFormatColID needs it to give the
        // first run its column id. Later inserts overwrite it.
        int id = 0;
        ASSERT_TRUE(QELFormat::RepositoryInsert("col_b", "07-Dec-2026 09.00.00 AM", "scowl", "tapir", "onyx", 0, 3, id)
                        .Succeeded());
        ASSERT_TRUE(QELFormat::SetFormatColID(id, "17").Succeeded());
        ASSERT_TRUE(QELFormat::RepositoryInsert("col_b", "07-Dec-2026 09.10.00 AM", "adams", "", "test", 1, 3, id)
                        .Succeeded());
        if (bThird) {
            ASSERT_TRUE(QELFormat::RepositoryInsert("col_b", "07-Dec-2026 09.20.00 AM", "zed", "pw3", "onyx", 0, 3, id)
                            .Succeeded());
        }
        // The list is loaded only after all inserts, so it holds the stored runs with their ids.
        // The assertions return from this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(runs.GetFormats("col_b").Succeeded());
        ASSERT_EQ(bThird ? 3 : 2, runs.GetCount());
    }
    std::vector<std::string> DialogCalls(const QELProgressDlg* dlg)
    {
        std::vector<std::string> calls;
        // The recorder keeps the calls of all dialogs, so they are picked out by the address of
        // the dialog. Each becomes one text, such as ShowJobCreateFailure:alpha.
        for (const QELSeamDlgCall& c : QELJobSeam::DialogCalls())
            if (c.dlg == dlg)
                calls.push_back(c.call + ":" + c.text);
        return calls;
    }
};

// -- Start -------------------------------------------------------------

TEST_P(CollectionJobs, StartSubmitsTheStartJobAndRecordsItsRow)
{
    // The fourth parameter is half the duration, rounded down and at most 30: 45 gives 22, 7 gives
    // 3, and 7200 would give 3600 but is held at 30. The fifth is there only when the mode is
    // Partial or Full; with No the list ends after four.
    struct Case {
        const char* id;
        const char* duration;
        const char* mode;
        Params params;
    } cases[] = {
        {"duration-45-partial", "45", "Partial", {"asndsc", "/opt/ardune", "45", "22", "1"}},
        {"duration-7200-full-half-capped", "7200", "Full", {"asndsc", "/opt/ardune", "7200", "30", "1"}},
        {"duration-7-no-format", "7", "No", {"asndsc", "/opt/ardune", "7", "3", }},
    };
    AddChoice("kernel", "base", "kernel.fdf", 1, "1.0");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELSeam::Reset();
        std::string name = "col_new" + std::to_string(n++);
        auto col = Wizard(name, c.duration, c.mode);
        ASSERT_TRUE(col->Start());

        // QELSeam::Reset clears messages and log lines but not the recorded jobs, so the jobs add
        // up over the cases. n was already raised for the name and therefore equals the expected
        // total.
        ASSERT_EQ((size_t)n, QELJobSeam::Jobs().size());
        const QELSeamJob& job = QELJobSeam::Jobs().back();
        EXPECT_EQ(name, job.jobName);
        EXPECT_EQ(JobScript(), job.script);
        EXPECT_EQ(col->GetStartInputFile().GetString(), job.inputFile);
        // Recorded at the moment of the call: the file has to be complete on disk before the
        // console is asked, since the console takes its copy from it.
        EXPECT_TRUE(job.inputFileExisted);
        EXPECT_EQ("/R=I", job.schedule);
        EXPECT_EQ("Alpha", job.node);
        EXPECT_EQ("", job.user);
        EXPECT_EQ("", job.password);
        EXPECT_EQ(TRUE, job.batch);
        EXPECT_EQ(TRUE, job.readOnly);
        EXPECT_EQ(c.params, job.params);
        // No parameter of the start job is marked as secret. Compare the jobs that delete
        // formatted data, where position 4 is.
        EXPECT_EQ(-1, job.secretParam);
        EXPECT_EQ("asndsc", std::string(col->GetJobOperation().GetString()));
        EXPECT_TRUE(FileExists(job.inputFile)) << "the file goes with the job";

        Rows row = CollectionRows(name);
        ASSERT_EQ(1u, row.size());
        EXPECT_EQ("0", row[0][1]) << "status Created";
        EXPECT_EQ(row[0][0], std::to_string(col->GetCollectionID()));
        Rows jobs = JobRows();
        // The job row holds the console's job id, the collection's id, the input file, the job
        // type and a last value of 0. The types seen in this file are 1 start, 2 stop, 3 format, 4
        // delete files and 5 delete formatted data.
        EXPECT_EQ((std::vector<std::string>{std::to_string(job.jobID), row[0][0], job.inputFile, "1", "0"}),
                  jobs.back());
        EXPECT_EQ((std::vector<std::string>{"QELCollection::Start - CreateTavoJob on node 'Alpha'\n"}),
                  QELSeam::LogLines());
        EXPECT_TRUE(QELSeam::Messages().empty());
    }
}

TEST_P(CollectionJobs, StartInputFileOfTheStartJobMatchesItsGoldenCopy)
{
    AddChoice("kernel", "base", "kernel.fdf", 1, "1.0");
    auto col = Wizard("col_new");
    ASSERT_TRUE(col->Start());
    ASSERT_EQ(1u, QELJobSeam::Jobs().size());
    // The text was captured while the console had the file, so this compares what the job was
    // really given.
    EXPECT_EQ(Golden("start-job.inp"), QELJobSeam::Jobs()[0].inputFileText);
}

TEST_P(CollectionJobs, FailedStartLeavesNoRowNoJobAndNoInputFile)
{
    const std::string longName(70, 'c');   // wider than the name column
    // Each case stops the start at another step: the script lookup, the input file, the parameter
    // check, the insert, or the console itself. Whatever the step, everything done before it has
    // to be undone. consoleAsked tells whether the start got as far as the console.
    struct Case {
        const char* id;
        std::string name;
        std::function<void()> arrange;
        std::string password;
        std::string home;
        bool consoleAsked;
        std::vector<unsigned> messages;
        std::vector<std::string> logStarts;     // the start of each log line
        bool raises = false;                    // the console's method raised an error
        std::string renamed;                    // the stored row's name after the hook, if renamed
    } cases[] = {
        {"console-refuses", "col_r", [] { QELJobSeam::PushCreateResult(FALSE); }, "secret",
         "/opt/ardune", true, {},
         {"QELCollection::Start - CreateTavoJob on node 'Alpha'\n", "QELGetApp()->CreateTavoJob Failed.\n"}},
        {"script-missing-cancel", "col_s",
         [this] {
             // The missing script is asked about before anything is stored. Each answer pushed
             // serves one message, so Retry followed by Cancel shows message 4 twice.
             RemoveJobScript();
             QELSeam::PushAnswer(IDCANCEL);
         },
         "secret", "/opt/ardune", false, {4}, {}},
        {"script-missing-retry-then-cancel", "col_t",
         [this] {
             RemoveJobScript();
             QELSeam::PushAnswer(IDRETRY);
             QELSeam::PushAnswer(IDCANCEL);
         },
         "secret", "/opt/ardune", false, {4, 4}, {}},
        {"insert-fails", longName, [] {}, "secret", "/opt/ardune", false, {35},
         {"QELCollection::RepositoryInsert Failed.\n"}},
        {"value-with-line-break", "col_v", [] {}, "pw\nusername= root", "/opt/ardune", false, {3},
         {"ERROR: WriteStartInputFile() Value Of 'password'"}},
        {"parameter-with-closing-braces", "col_p", [] {}, "secret", "/opt/ardune}}} {{{x", false, {},
         {"QELCollection::Start - Parameter 1 Refused"}},
        {"parameter-with-line-break", "col_q", [] {}, "secret", "/opt/ardune\r\nx", false, {},
         {"QELCollection::Start - Parameter 1 Refused"}},
        // An error the console's method raises goes on to the framework,
        // and nothing of the start stays behind.
        {"console-raises", "col_x",
         [] { QELJobSeam::SetCreateHook([] { throw new COleDispatchException("the job table is full", 0, 0); }); },
         "secret", "/opt/ardune", true, {}, {"QELCollection::Start - CreateTavoJob on node 'Alpha'\n"}, true},
        // The row that the start stored goes by its id, whatever name it
        // bears by then (a name can be shared with other installations).
        {"console-refuses-row-renamed-meanwhile", "col_m",
         [this] {
             QELJobSeam::PushCreateResult(FALSE);
             QELJobSeam::SetCreateHook([this] {
                 ASSERT_TRUE(Change("UPDATE qel_cli_collection SET collection_name='col_moved' "
                                    "WHERE collection_name='col_m'", {}).Succeeded());
             });
         },
         "secret", "/opt/ardune", true, {},
         {"QELCollection::Start - CreateTavoJob on node 'Alpha'\n", "QELGetApp()->CreateTavoJob Failed.\n"}, false,
         "col_moved"},
    };
    AddChoice("kernel", "base", "kernel.fdf", 1, "1.0");
    // Taken once for all cases, since none of them may add a job row.
    const Rows jobsBefore = JobRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The resets and the script's return come before arrange, because arrange queues answers
        // and console results or removes the script. In the other order its settings would be
        // lost.
        QELJobSeam::Reset();
        QELSeam::Reset();
        ASSERT_NO_FATAL_FAILURE(EnsureJobScript());
        c.arrange();
        auto col = Wizard(c.name, "3600", "Full", c.password, c.home);
        // Start input files are looked for by the first three letters of the collection's name,
        // col for most cases and ccc for the long name. Comparing sets ignores files that were
        // there before.
        std::set<std::string> before = TempFiles(c.name.substr(0, 3));

        bool raised = false;
        // The framework throws its exceptions as pointers, so they are caught as pointers and
        // freed with Delete. The start has to clean up and let the error pass on, not turn it into
        // FALSE.
        try {
            EXPECT_FALSE(col->Start());
        } catch (COleDispatchException* e) {
            raised = true;
            EXPECT_STREQ("the job table is full", e->m_strDescription);
            e->Delete();
        }
        EXPECT_EQ(c.raises, raised);
        // Looking under the old name alone would pass for a row that was merely renamed. The new
        // name shows whether the start deleted its row by id.
        if (!c.renamed.empty()) {
            EXPECT_TRUE(CollectionRows(c.renamed).empty()) << "the stored row is gone by its id";
        }
        ASSERT_EQ(c.consoleAsked ? 1u : 0u, QELJobSeam::Jobs().size());
        if (c.consoleAsked) {
            EXPECT_TRUE(QELJobSeam::Jobs()[0].inputFileExisted) << "the console was handed the file";
            EXPECT_FALSE(FileExists(QELJobSeam::Jobs()[0].inputFile)) << "and it is gone after the refusal";
        }
        EXPECT_EQ(before, TempFiles(c.name.substr(0, 3))) << "no start input file is left";
        // The object must forget the path as well, so that it does not name a file that no longer
        // exists.
        EXPECT_TRUE(col->GetStartInputFile().IsEmpty());
        EXPECT_TRUE(CollectionRows(c.name).empty()) << "no row in status Created without a job";
        EXPECT_EQ(jobsBefore, JobRows());
        EXPECT_EQ(c.messages, QELSeam::MessageNumbers());
        ASSERT_EQ(c.logStarts.size(), QELSeam::LogLines().size());
        for (size_t i = 0; i < c.logStarts.size(); ++i)
            EXPECT_TRUE(StartsWith(QELSeam::LogLines()[i], c.logStarts[i])) << QELSeam::LogLines()[i];
        // Message and log may name the field that was refused but not show its content, here the
        // line smuggled in through the password.
        for (const std::string& line : QELSeam::LogLines())
            EXPECT_EQ(std::string::npos, line.find("username= root")) << "no value in the log";
    }
}

TEST_P(CollectionJobs, MissingScriptMessageNamesThePathWithRetryAndCancel)
{
    RemoveJobScript();
    QELSeam::PushAnswer(IDCANCEL);
    LythString path;
    EXPECT_FALSE(QELCollection::FindJobScript(path));
    // The path is filled in even though the result is FALSE, so the caller can still tell where
    // the script was expected.
    EXPECT_EQ(JobScript(), path.GetString());
    ASSERT_EQ(1u, QELSeam::Messages().size());
    EXPECT_EQ(4u, QELSeam::Messages()[0].number);
    EXPECT_EQ((UINT)(MB_ICONWARNING | MB_RETRYCANCEL), QELSeam::Messages()[0].style);
}

TEST_P(CollectionJobs, UnreadableInputFileStopsTheStartBeforeAnythingIsStored)
{
    char saved[MAX_PATH + 1] = {}, savedTemp[MAX_PATH + 1] = {};
    DWORD n = GetEnvironmentVariableA("TMP", saved, sizeof saved);
    DWORD nTemp = GetEnvironmentVariableA("TEMP", savedTemp, sizeof savedTemp);
    // Windows takes the temporary directory from TMP first and then from TEMP, so both have to
    // point nowhere. The directory does not exist, and creating the input file in it fails.
    SetEnvironmentVariableA("TMP", "C:\\no\\such\\qel\\directory");
    SetEnvironmentVariableA("TEMP", "C:\\no\\such\\qel\\directory");
    auto col = Wizard("col_tmp");
    BOOL started = col->Start();
    // Both variables are restored before the first check, because a failed ASSERT returns at once
    // and would leave the rest of the process without a temporary directory. A length of 0 means
    // there was nothing to save, and the null pointer removes the variable again.
    SetEnvironmentVariableA("TMP", n ? saved : nullptr);
    SetEnvironmentVariableA("TEMP", nTemp ? savedTemp : nullptr);

    EXPECT_FALSE(started);
    ASSERT_EQ(1u, QELSeam::Messages().size());
    EXPECT_EQ(3u, QELSeam::Messages()[0].number);
    EXPECT_EQ((UINT)MB_ICONERROR, QELSeam::Messages()[0].style);
    EXPECT_TRUE(QELJobSeam::Jobs().empty());
    EXPECT_TRUE(CollectionRows("col_tmp").empty());
}

// -- Stop and format -----------------------------------------------------

TEST_P(CollectionJobs, StopSendsTheStartJobIdAsAnImmediateJob)
{
    // The job that stops a collection has to name the one that started it. The id 100 comes from
    // the stored start job of col_a, not from the loaded record.
    auto col = Loaded("col_a");
    ASSERT_TRUE(col->Stop());
    ASSERT_EQ(1u, QELJobSeam::Jobs().size());
    const QELSeamJob& job = QELJobSeam::Jobs()[0];
    EXPECT_EQ((Params{"asndcc", "/opt/ardune", "100"}), job.params);
    EXPECT_EQ("", job.jobName);
    EXPECT_EQ("/R=I", job.schedule);
    EXPECT_EQ("alpha", job.node);
    EXPECT_EQ(FALSE, job.batch);
    EXPECT_EQ(TRUE, job.readOnly);
    EXPECT_EQ("", job.user + job.password);
    // The delete-files test expects the same golden copy for col_a, so the content of the file
    // depends on the collection and not on the operation.
    EXPECT_EQ(Golden("loaded.inp"), job.inputFileText);
    EXPECT_EQ((std::vector<std::string>{std::to_string(job.jobID), "1", job.inputFile, "2", "0"}), JobRows().back());
}

TEST_P(CollectionJobs, FailedStopOrDeleteFilesRemovesItsInputFile)
{
    // Two operations share these cases because they owe the same cleanup. The first case fails
    // before the console is asked: col_b has no start job, so there is no id to send.
    struct Case {
        const char* id;
        const char* collection;
        bool deleteFiles;       // DeleteCollectionFiles instead of Stop
        bool refuse;
        bool consoleAsked;
        std::vector<std::string> logStarts;
        bool raises = false;    // the console's method raises an error instead
    } cases[] = {
        {"stop-without-start-job", "col_b", false, false, false, {"QELJob::GetStartedJobIDFromCollectionID Failed.\n"}},
        {"stop-refused", "col_a", false, true, true, {"QELGetApp()->CreateTavoJob Failed.\n"}},
        {"delete-files-refused", "col_a", true, true, true, {"QELGetApp()->CreateTavoJob Failed.\n"}},
        {"stop-raises", "col_a", false, false, true, {}, true},
        {"delete-files-raises", "col_a", true, false, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELJobSeam::Reset();
        QELSeam::Reset();
        if (c.refuse)
            QELJobSeam::PushCreateResult(FALSE);
        if (c.raises)
            QELJobSeam::SetCreateHook([] { throw new COleDispatchException("the job table is full", 0, 0); });
        auto col = Loaded(c.collection);
        const Rows jobsBefore = JobRows();
        std::set<std::string> before = TempFiles("col");
        QELProgressDlg dlg(0, 0, 0, nullptr);
        // A value no job would have, so any write to the caller's variable on a failing path
        // shows.
        long jobID = -5;
        bool raised = false;
        try {
            EXPECT_FALSE(c.deleteFiles ? col->DeleteCollectionFiles(&dlg, &jobID) : col->Stop());
        } catch (COleDispatchException* e) {
            raised = true;
            e->Delete();
        }
        EXPECT_EQ(c.raises, raised);
        EXPECT_EQ(before, TempFiles("col"));
        EXPECT_TRUE(col->GetStartInputFile().IsEmpty());
        ASSERT_EQ(c.consoleAsked ? 1u : 0u, QELJobSeam::Jobs().size());
        if (c.consoleAsked) {
            EXPECT_TRUE(QELJobSeam::Jobs()[0].inputFileExisted);
        }
        EXPECT_EQ(jobsBefore, JobRows());
        EXPECT_EQ(-5, jobID) << "the caller's id place is left alone";
        // Only the refused delete tells the dialog. Stop is given no dialog, and a raised error
        // leaves the method before the failure is shown.
        EXPECT_EQ(c.deleteFiles && c.refuse ? std::vector<std::string>{"ShowJobCreateFailure:alpha"}
                                            : std::vector<std::string>{},
                  DialogCalls(&dlg));
        ASSERT_EQ(c.logStarts.size(), QELSeam::LogLines().size());
        for (size_t i = 0; i < c.logStarts.size(); ++i)
            EXPECT_TRUE(StartsWith(QELSeam::LogLines()[i], c.logStarts[i])) << QELSeam::LogLines()[i];
    }
}

// A committed job whose job row cannot be written runs on, but no
// notification will ever find it: the console holds its own copy of the
// start input file since the commit, so the workstation's copy goes at once.
TEST_P(CollectionJobs, CommittedJobWithoutItsRowLeavesNoInputFile)
{
    AddChoice("kernel", "base", "kernel.fdf", 1, "1.0");
    // A job row with this id is stored first, and the console is then made to hand out the same
    // id. The job is accepted, but writing its own row collides with the one already there.
    const LONG kTaken = 4242;
    ASSERT_TRUE(QELJob::RepositoryInsert(kTaken, 2, "", QELJOB_STOP).Succeeded());
    struct Case {
        const char* id;
        std::function<BOOL()> run;
    } cases[] = {
        {"start", [this] { return Wizard("col_j")->Start(); }},
        {"stop", [this] { return Loaded("col_a")->Stop(); }},
        {"delete-files", [this] { return Loaded("col_a")->DeleteCollectionFiles(nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELJobSeam::Reset();
        QELSeam::Reset();
        QELJobSeam::PushCreateResult(TRUE, kTaken);
        // The result reports the job, not the bookkeeping: once the console has accepted it the
        // job runs, so a row that cannot be written does not turn success into failure.
        EXPECT_TRUE(c.run()) << "the job was committed";
        ASSERT_EQ(1u, QELJobSeam::Jobs().size());
        EXPECT_TRUE(QELJobSeam::Jobs()[0].inputFileExisted);
        EXPECT_FALSE(FileExists(QELJobSeam::Jobs()[0].inputFile));
        // Counted instead of compared as a whole, because Start also logs that it creates the job
        // while the other two do not.
        EXPECT_EQ(1, std::count_if(QELSeam::LogLines().begin(), QELSeam::LogLines().end(), [](const std::string& l) {
                      return StartsWith(l, "QELJob::RepositoryInsert Failed.\n");
                  }));
    }
    EXPECT_EQ(1u, CollectionRows("col_j").size()) << "the started collection's row stays with its job";
}

TEST_P(CollectionJobs, FormatSubmitsANamedBatchJobAndRecordsTheRun)
{
    auto col = Loaded("col_a");
    // The job name ends in the seconds since 1970 at the time of the call. Reading the clock
    // before and after gives the limits between which that number must lie.
    time_t before = time(nullptr);
    ASSERT_TRUE(col->Format("col_a", "250", 1, "pw", "onyx", "scowl"));
    time_t after = time(nullptr);

    ASSERT_EQ(1u, QELJobSeam::Jobs().size());
    const QELSeamJob& job = QELJobSeam::Jobs()[0];
    ASSERT_EQ("col_a_", job.jobName.substr(0, 6));
    // The six characters skipped are col_a and the underscore; the rest must be the number.
    long stamp = std::stol(job.jobName.substr(6));
    EXPECT_LE((long)before, stamp);
    EXPECT_GE((long)after, stamp);
    EXPECT_EQ((Params{"asndfmt", "/opt/ardune"}), job.params);
    EXPECT_EQ("/R=I", job.schedule);
    EXPECT_EQ(TRUE, job.batch);
    EXPECT_EQ(TRUE, job.readOnly);
    EXPECT_EQ("", job.user + job.password);
    EXPECT_EQ(Golden("format.inp"), job.inputFileText);
    EXPECT_EQ("Format Job Name: " + job.jobName, QELSeam::LogLines().at(0));
    EXPECT_EQ("Partial", std::string(col->GetFormatMode().GetString()));

    // Sorted by id so that the new run is last, after the two that col_a already has.
    Rows runs = Query("SELECT format_id, format_status, format_time, format_username, format_service, partial_format "
                      "FROM qel_cli_format WHERE collection_id=1 ORDER BY format_id", {}, "IITTTI");
    ASSERT_EQ(3u, runs.size());
    const std::vector<std::string>& run = runs.back();
    EXPECT_EQ((std::vector<std::string>{"1", "scowl", "onyx", "1"}),
              (std::vector<std::string>{run[1], run[3], run[4], run[5]}));
    struct tm localBefore, localAfter;
    localtime_r(&before, &localBefore);
    localtime_r(&after, &localAfter);
    // The clock may tick between the two readings, so the stored time may match the text of either
    // second.
    EXPECT_TRUE(run[2] == QELProgress::MakeTimeText(localBefore).GetString() ||
                run[2] == QELProgress::MakeTimeText(localAfter).GetString())
        << run[2];
    QELFormat stored;
    ASSERT_TRUE(stored.Create(std::stoi(run[0])).Succeeded());
    EXPECT_EQ("pw", std::string(stored.GetPassword().GetString()));

    // For a format job the second column holds the id of the run, not of the collection, so the
    // run has to be stored before the job row can be written.
    EXPECT_EQ((std::vector<std::string>{std::to_string(job.jobID), run[0], job.inputFile, "3", "0"}),
              JobRows().back());
    ASSERT_EQ(1u, QELJobSeam::ViewUpdates().size());
    EXPECT_EQ(1, QELJobSeam::ViewUpdates()[0].hint);
    EXPECT_EQ("QELFormat", QELJobSeam::ViewUpdates()[0].className);
}

// Two failures with opposite results. A refusal by the console gives FALSE; a run that cannot be
// stored after the console accepted the job gives TRUE, because the job is already on its way. In
// both the input file is removed, no job row is written and the views are not told of a new run.
TEST_P(CollectionJobs, FormatFailuresPerStep)
{
    struct Case {
        const char* id;
        const char* nameArgument;
        bool refuse;
        BOOL result;
        bool runRecorded;
        bool jobRecorded;
        bool fileKept;
        std::vector<std::string> logStarts;
    } cases[] = {
        {"console-refuses", "col_a", true, FALSE, false, false, false,
         {"Format Job Name: col_a_", "QELGetApp()->CreateTavoJob Failed.\n"}},
        // The console holds its own copy since the commit; with no job row
        // no notification would ever remove the workstation's.
        {"run-not-recorded-job-still-runs", "no_such_collection", false, TRUE, false, false, false,
         {"Format Job Name: no_such_collection_", "QELFormat::RepositoryInsert Failed.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELJobSeam::Reset();
        QELSeam::Reset();
        if (c.refuse)
            QELJobSeam::PushCreateResult(FALSE);
        auto col = Loaded("col_a");
        const Rows jobsBefore = JobRows();
        const size_t runsBefore = Query("SELECT format_id FROM qel_cli_format", {}, "I").size();
        // The name passed in, not that of the loaded record, goes into the job name and is used to
        // store the run. An unknown name therefore fails only after the job was submitted.
        EXPECT_EQ(c.result, col->Format(c.nameArgument, "250", 0, "pw", "onyx", "scowl"));
        ASSERT_EQ(1u, QELJobSeam::Jobs().size());
        EXPECT_EQ(c.fileKept, FileExists(QELJobSeam::Jobs()[0].inputFile));
        EXPECT_EQ(runsBefore + (c.runRecorded ? 1 : 0), Query("SELECT format_id FROM qel_cli_format", {}, "I").size());
        EXPECT_EQ(jobsBefore.size() + (c.jobRecorded ? 1 : 0), JobRows().size());
        EXPECT_TRUE(QELJobSeam::ViewUpdates().empty());
        ASSERT_EQ(c.logStarts.size(), QELSeam::LogLines().size());
        for (size_t i = 0; i < c.logStarts.size(); ++i)
            EXPECT_TRUE(StartsWith(QELSeam::LogLines()[i], c.logStarts[i])) << QELSeam::LogLines()[i];
    }
}

// No job is sent here; only the run is recorded. Its id goes into the collection's autoformat_id
// column and into the object, and both must agree with the stored run.
TEST_P(CollectionJobs, FormatExRecordsTheNodesOwnRunWithoutAJob)
{
    auto col = Loaded("col_b");
    ASSERT_TRUE(col->FormatEx());
    EXPECT_TRUE(QELJobSeam::Jobs().empty());
    Rows runs = Query("SELECT format_id, format_status, partial_format FROM qel_cli_format WHERE collection_id=2", {},
                      "III");
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ("1", runs[0][1]);
    EXPECT_EQ("1", runs[0][2]) << "col_b is a partial format";
    EXPECT_EQ((Rows{{runs[0][0]}}), Query("SELECT autoformat_id FROM qel_cli_collection WHERE collection_id=2", {}, "I"));
    EXPECT_EQ(std::stoi(runs[0][0]), col->GetAutoFormatID());
    ASSERT_EQ(1u, QELJobSeam::ViewUpdates().size());
    EXPECT_EQ(1, QELJobSeam::ViewUpdates()[0].hint);
    EXPECT_TRUE(QELSeam::LogLines().empty());

    // Nothing can be recorded for a collection that is not stored; still true.
    QELSeam::Reset();
    QELJobSeam::Reset();
    auto unknown = Wizard("col_unstored");
    // Storing the run fails because the name is not in the repository. The result stays TRUE, and
    // the failure shows only in the log and in the missing view update.
    EXPECT_TRUE(unknown->FormatEx());
    ASSERT_EQ(1u, QELSeam::LogLines().size());
    EXPECT_TRUE(StartsWith(QELSeam::LogLines()[0], "QELFormat::RepositoryInsert Failed.\n"));
    EXPECT_TRUE(QELJobSeam::ViewUpdates().empty());
}

// -- Deletes ---------------------------------------------------------------

TEST_P(CollectionJobs, DeleteFilesSendsNameAndResultsFileAndPlacesTheJobId)
{
    auto col = Loaded("col_a");
    QELProgressDlg dlg(0, 0, 0, nullptr);
    // A chosen id makes it plain that the value in the dialog's member and in the job row came
    // from the console.
    QELJobSeam::SetNextJobID(5000);
    ASSERT_TRUE(col->DeleteCollectionFiles(&dlg, &dlg.m_nFirstJobID));
    EXPECT_EQ(5000, dlg.m_nFirstJobID);
    ASSERT_EQ(1u, QELJobSeam::Jobs().size());
    const QELSeamJob& job = QELJobSeam::Jobs()[0];
    // The results file name is that of the stored collection and is the last parameter, after the
    // collection's name.
    EXPECT_EQ((Params{"asnddcf", "/opt/ardune", "col_a", "cola.dat"}), job.params);
    EXPECT_EQ("", job.jobName);
    EXPECT_EQ("/R=I", job.schedule);
    EXPECT_EQ(FALSE, job.batch);
    EXPECT_EQ(TRUE, job.readOnly);
    EXPECT_EQ(Golden("loaded.inp"), job.inputFileText);
    EXPECT_EQ((std::vector<std::string>{"5000", "1", job.inputFile, "4", "0"}), JobRows().back());
    EXPECT_TRUE(DialogCalls(&dlg).empty());
}

// One job is sent per run, in the order of the list. The dialog's members receive the first id,
// the last id and the number of jobs, and the bar moves one step per job.
TEST_P(CollectionJobs, DeleteFormattedDataSendsOneJobPerRunWithTheMaskedPassword)
{
    QELFormatMgr runs;
    ASSERT_NO_FATAL_FAILURE(LoadRuns(runs));
    auto col = Loaded("col_b");
    QELProgressDlg dlg(0, 0, 0, nullptr);
    StepCounter bar;
    ASSERT_TRUE(col->DeleteFormattedData(runs, bar.Handle(), &dlg, &dlg.m_nFirstJobID, &dlg.m_nLastJobID,
                                         &dlg.m_nJobCount));
    EXPECT_EQ(1001, dlg.m_nFirstJobID);
    EXPECT_EQ(1002, dlg.m_nLastJobID);
    EXPECT_EQ(2, dlg.m_nJobCount);
    EXPECT_EQ(2, bar.Steps());

    ASSERT_EQ(2u, QELJobSeam::Jobs().size());
    // The column id is added at the end only when the run has one, so this job has seven
    // parameters and the next six. The empty password of adams still takes its place; left out, it
    // would move the service to position 4, the one marked as secret.
    EXPECT_EQ((Params{"asnddfd", "/opt/ardune", "col_b", "scowl", "tapir", "onyx", "17"}),
              QELJobSeam::Jobs()[0].params);
    EXPECT_EQ((Params{"asnddfd", "/opt/ardune", "col_b", "adams", "", "test"}), QELJobSeam::Jobs()[1].params);
    for (const QELSeamJob& job : QELJobSeam::Jobs()) {
        EXPECT_EQ(4, job.secretParam) << "the password's position";
        EXPECT_EQ("", job.inputFile) << "a loaded record has no input file";
        EXPECT_EQ("", job.jobName);
        EXPECT_EQ("/R=I", job.schedule);
        EXPECT_EQ("alpha", job.node);
        EXPECT_EQ(FALSE, job.batch);
        EXPECT_EQ(TRUE, job.readOnly);
        EXPECT_EQ("", job.user + job.password);
    }
    const QELFormat* first = static_cast<const QELFormat*>(runs.GetHead());
    const QELFormat* second = static_cast<const QELFormat*>(runs.GetTail());
    Rows jobs = JobRows();
    // As with format jobs, the second column is the run's id. The input file is empty because a
    // loaded record has none and this operation writes none.
    EXPECT_EQ((std::vector<std::string>{"1001", std::to_string(first->GetFormatID()), "", "5", "0"}),
              jobs[jobs.size() - 2]);
    EXPECT_EQ((std::vector<std::string>{"1002", std::to_string(second->GetFormatID()), "", "5", "0"}), jobs.back());
    EXPECT_EQ("asnddfd", std::string(col->GetJobOperation().GetString()));
    EXPECT_TRUE(DialogCalls(&dlg).empty());
}

// The runs go first, then the job for the files if it is wanted. With two runs and the files that
// makes three jobs, ids 1001 to 1003 and three steps; without the files two jobs, ending at 1002.
TEST_P(CollectionJobs, DeleteTraceDataCountsTheRunsAndTheFilesJob)
{
    struct Case {
        const char* id;
        BOOL files;
        long count;
        long last;
        int steps;
        std::vector<std::string> types;
    } cases[] = {
        {"runs-and-files", TRUE, 3, 1003, 3, {"5", "5", "4"}},
        {"runs-only", FALSE, 2, 1002, 2, {"5", "5"}},
    };
    QELFormatMgr runs;
    ASSERT_NO_FATAL_FAILURE(LoadRuns(runs));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELJobSeam::Reset();
        auto col = Loaded("col_b");
        QELProgressDlg dlg(0, 0, 0, nullptr);
        // The members start at a wrong value on purpose of the check: the count must be set afresh
        // and not added to, and both ids must be replaced.
        dlg.m_nFirstJobID = dlg.m_nLastJobID = dlg.m_nJobCount = 77;
        StepCounter bar;
        const size_t jobsBefore = JobRows().size();
        ASSERT_TRUE(col->DeleteTraceData(runs, bar.Handle(), &dlg, c.files, &dlg.m_nFirstJobID, &dlg.m_nLastJobID,
                                         &dlg.m_nJobCount));
        EXPECT_EQ(1001, dlg.m_nFirstJobID);
        EXPECT_EQ(c.last, dlg.m_nLastJobID);
        EXPECT_EQ(c.count, dlg.m_nJobCount);
        EXPECT_EQ(c.steps, bar.Steps());
        Rows jobs = JobRows();
        std::vector<std::string> types;
        // Only the rows added in this round are looked at; column 3 is the job type.
        for (size_t i = jobsBefore; i < jobs.size(); ++i)
            types.push_back(jobs[i][3]);
        EXPECT_EQ(c.types, types);
        if (c.files) {
            EXPECT_EQ((Params{"asnddcf", "/opt/ardune", "col_b", "colb.dat"}), QELJobSeam::Jobs().back().params);
        }
        // The dialog must know each id from first to last as its own and refuse the one after,
        // since it tells its jobs apart from others by what was written to these members.
        for (long id = 1001; id <= c.last; ++id)
            EXPECT_TRUE(dlg.IsOwnJob(id)) << id;
        EXPECT_FALSE(dlg.IsOwnJob(c.last + 1));
        // This case's rows and files go, so that the next one starts alike.
        for (size_t i = jobsBefore; i < jobs.size(); ++i)
            ASSERT_TRUE(Change("DELETE FROM qel_cli_job WHERE job_id=:1", {I(std::stoi(jobs[i][0]))}).Succeeded());
        // Only the job for the files brings an input file; the jobs for the runs have an empty
        // name and are passed over.
        for (const QELSeamJob& job : QELJobSeam::Jobs())
            if (!job.inputFile.empty())
                DeleteFileA(job.inputFile.c_str());
    }
}

TEST_P(CollectionJobs, RefusedDeleteJobKeepsEarlierJobsAndShowsTheFailureLines)
{
    QELFormatMgr runs;
    ASSERT_NO_FATAL_FAILURE(LoadRuns(runs, true));
    auto col = Loaded("col_b");
    QELProgressDlg dlg(0, 0, 0, nullptr);
    StepCounter bar;
    const size_t jobsBefore = JobRows().size();
    // The results are used in the order they were pushed: the first run's job is accepted as 1001
    // and the second is refused. The third run and the files, though asked for, must not be tried.
    QELJobSeam::PushCreateResult(TRUE, 1001);
    QELJobSeam::PushCreateResult(FALSE);
    EXPECT_FALSE(col->DeleteTraceData(runs, bar.Handle(), &dlg, TRUE, &dlg.m_nFirstJobID, &dlg.m_nLastJobID,
                                      &dlg.m_nJobCount));
    // The recorder lists the refused request too, so two entries mean one accepted and one refused
    // job. Ids, count and bar steps stand for the accepted one alone.
    EXPECT_EQ(2u, QELJobSeam::Jobs().size()) << "nothing after the refused job";
    EXPECT_EQ(1001, dlg.m_nFirstJobID);
    EXPECT_EQ(1001, dlg.m_nLastJobID);
    EXPECT_EQ(1, dlg.m_nJobCount);
    EXPECT_EQ(1, bar.Steps());
    EXPECT_EQ(jobsBefore + 1, JobRows().size()) << "the submitted job stays recorded";
    EXPECT_EQ((std::vector<std::string>{"ShowJobCreateFailure:alpha"}), DialogCalls(&dlg));
    EXPECT_EQ((std::vector<std::string>{"QELGetApp()->CreateTavoJob Failed.\n"}), QELSeam::LogLines());
}

TEST_P(CollectionJobs, DeleteParameterThatWouldEndItsOwnParameterIsRefused)
{
    int id = 0;
    // Three closing braces would end the parameter early and let the rest of the password be read
    // as a further one. The password can be stored like this, so the check has to come when the
    // job is built.
    ASSERT_TRUE(QELFormat::RepositoryInsert("col_b", "07-Dec-2026 09.00.00 AM", "blake", "pw}}} {{{rm", "onyx", 0, 3, id)
                    .Succeeded());
    QELFormatMgr runs;
    ASSERT_TRUE(runs.GetFormats("col_b").Succeeded());
    ASSERT_EQ(1, runs.GetCount());
    auto col = Loaded("col_b");
    QELProgressDlg dlg(0, 0, 0, nullptr);
    // The null bar handle is allowed here. The refusal comes before the console is asked, yet the
    // caller sees it as any refused job: FALSE, a count of 0 and the failure shown in the dialog.
    EXPECT_FALSE(col->DeleteFormattedData(runs, nullptr, &dlg, &dlg.m_nFirstJobID, &dlg.m_nLastJobID,
                                          &dlg.m_nJobCount));
    EXPECT_TRUE(QELJobSeam::Jobs().empty()) << "the console is never asked";
    EXPECT_EQ(0, dlg.m_nJobCount);
    EXPECT_EQ((std::vector<std::string>{"ShowJobCreateFailure:alpha"}), DialogCalls(&dlg));
    ASSERT_EQ(1u, QELSeam::LogLines().size());
    // Positions count from 0, starting with the operation, so 4 is the password after operation,
    // home, collection and user. The log gives the position in place of the value.
    EXPECT_TRUE(StartsWith(QELSeam::LogLines()[0], "QELCollection::DeleteFormattedData - Parameter 4 Refused"))
        << QELSeam::LogLines()[0];
    EXPECT_EQ(std::string::npos, QELSeam::LogLines()[0].find("pw}}}")) << "the password is not logged";
}

// Runs every test of this class once per backend, since the job and run rows are written by real
// statements on each of them.
INSTANTIATE_TEST_SUITE_P(Backends, CollectionJobs, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
