// The console program across processes, under Wine: this test program
// starts console.exe, reaches "ArduneQVXConsole" through the running-object
// table and "ArduneQvxJob" through the console's class object, commits
// jobs on demo nodes and receives their notifications by real IDispatch
// calls on objects it registers under test ProgIDs - also while it sits in
// a modal loop, from a handler that calls back into the console, queued
// until RegisterApplication, and in a program that the console itself
// starts by automation.
#include "consoleclient.h"
#include "consoleclasses.h"
#include "consolestate.h"
#include "nodejob.h"
#include "qelsqladmin.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Each ProgID stands for a separate client program with its own notification object, so that a
// test can keep one program unregistered while jobs of another are delivered. SetUpTestSuite maps
// each of them to its CLSID in the registry.
const char kReceiverProgId[] = "QelConsoleTest.Receiver";
const char kQueuedProgId[] = "QelConsoleTest.Queued";
const char kStartedProgId[] = "QelConsoleTest.Started";
const char kLaterProgId[] = "QelConsoleTest.Later";
// Of these four classes only kStartedClsid also gets a LocalServer32 key, so COM can launch a
// program for it. The objects of the other three are reached only through the running-object
// table.
const CLSID kReceiverClsid = {0x7d3b1a01, 0x44c2, 0x4f0e, {0x8a, 0x11, 0x5e, 0x20, 0x6b, 0x3c, 0x91, 0x01}};
const CLSID kQueuedClsid = {0x7d3b1a02, 0x44c2, 0x4f0e, {0x8a, 0x11, 0x5e, 0x20, 0x6b, 0x3c, 0x91, 0x01}};
const CLSID kStartedClsid = {0x7d3b1a03, 0x44c2, 0x4f0e, {0x8a, 0x11, 0x5e, 0x20, 0x6b, 0x3c, 0x91, 0x01}};
const CLSID kLaterClsid = {0x7d3b1a04, 0x44c2, 0x4f0e, {0x8a, 0x11, 0x5e, 0x20, 0x6b, 0x3c, 0x91, 0x01}};
// Name of the event shared by two processes: the automation test creates it before it commits its
// job, and AutomationReceiverMain opens and sets it when it has finished writing its results.
const char kDoneEvent[] = "QelConsoleTestAutomationDone";
// The home as the node itself names it. On disk it lies below the node's root, so for alpha the
// collections are in s_nodes + "/alpha" + "/u01/ardune/817" + "/ovlo/collections".
const char kHome[] = "/u01/ardune/817";
const char kScript[] = "C:\\ardune\\ovlo\\scripts\\tcl\\asndjob.tcl";
const DWORD kJobWaitMs = 30000;

// The braced form takes 38 characters and a terminator, so 64 are enough in both buffers. The text
// serves as the value under a ProgID's CLSID key and as a key name below CLSID.
std::string GuidText(const CLSID& clsid)
{
    WCHAR wide[64];
    char text[64] = {};
    StringFromGUID2(clsid, wide, 64);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Writes the unnamed default value of the key, which is where COM looks for a ProgID's CLSID and
// for a server's command line. The length counts the terminating zero, as REG_SZ requires. A
// failed assertion leaves only this helper; the caller goes on.
void SetClassesValue(const std::string& key, const std::string& value)
{
    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &h, nullptr));
    RegSetValueExA(h, nullptr, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(h);
}

// Returns a reference that the caller must release, or null when no console is in the
// running-object table. The table hands out an IUnknown, which is released here once IDispatch has
// been obtained from it.
IDispatch* RunningConsole()
{
    IUnknown* unknown = nullptr;
    if (FAILED(GetActiveObject(CLSID_ArduneQVXConsole, nullptr, &unknown)) || !unknown)
        return nullptr;
    IDispatch* console = nullptr;
    unknown->QueryInterface(IID_IDispatch, (void**)&console);
    unknown->Release();
    return console;
}

// True only if the call got through and the console also answered TRUE. The tests call it again
// after each restart of the console, before they expect further deliveries from the new process.
bool RegisterApplication(const char* progId)
{
    IDispatch* console = RunningConsole();
    if (!console)
        return false;
    bool ok = false;
    HRESULT hr = CallMethod(console, "RegisterApplication", {ArgTextValue(progId)}, &ok);
    console->Release();
    return SUCCEEDED(hr) && ok;
}

// Puts a space before each parameter, the first included: {"asndsc", "/u01/ardune/817"} becomes "
// {{{asndsc}}} {{{/u01/ardune/817}}}". An empty list gives an empty string.
std::string ParamText(const std::vector<std::string>& params)
{
    std::string text;
    for (const std::string& p : params)
        text += " {{{" + p + "}}}";
    return text;
}

// A job as a client commits it.
struct JobRequest {
    // The defaults describe a discovery job on alpha that needs no input file. Tests therefore
    // commit a plain JobRequest() as a marker: once it has been reported, the console's delivery
    // has passed whatever was queued earlier.
    std::string node = "alpha";
    std::vector<std::string> params = {"asndflis"};
    std::string input;                // Windows path, or none
    bool batch = false;
    // The name and the schedule are sent only when batch is true; otherwise Commit ignores both.
    std::string name;
    std::string schedule = "/R=I";
    std::string progId = kReceiverProgId;
    VARTYPE elementKind = VT_BSTR;
};

// Creates, fills and commits a job through the console's job class, as the
// trace manager does; the job id, or 0 when a step answered FALSE.  The job
// object is released at the end, unless `keep` takes it.
unsigned long Commit(const JobRequest& r, IDispatch** keep = nullptr)
{
    CLSID clsid;
    WCHAR progId[64];
    MultiByteToWideChar(CP_ACP, 0, CONSOLE_JOB_PROGID, -1, progId, 64);
    // The class is looked up by its ProgID here, while DeleteJob uses the CLSID directly, so each
    // commit also relies on the console's ProgID being registered.
    EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &clsid));
    IDispatch* job = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, (void**)&job));
    if (!job)
        return 0;
    bool ok = false;
    LONG id = 0;
    // Stays VT_EMPTY when the request names no input file, and SetScript then receives that empty
    // value in place of an array.
    VARIANT inputs;
    VariantInit(&inputs);
    if (!r.input.empty())
        inputs = TextVector({r.input});
    // The chain stops at the first step that fails, because later calls build on earlier ones. A
    // step counts as done only if the HRESULT is a success and the method answered TRUE, which is
    // why ok is tested after every call. Initialize gets 0 for a new job, where DeleteJob passes
    // the id of an existing one.
    bool all = SUCCEEDED(CallMethod(job, "Initialize", {ArgLongValue(0), ArgBoolValue(r.batch), ArgBoolValue(true)}, &ok)) && ok &&
               SUCCEEDED(CallMethod(job, "SetDestinationsEx",
                                    {ArgTextValue("NODE"), Destinations({{r.node, ParamText(r.params)}}, r.elementKind)}, &ok)) && ok &&
               SUCCEEDED(CallMethod(job, "SetScript", {ArgTextValue(kScript), inputs}, &ok)) && ok;
    if (all && r.batch)
        all = SUCCEEDED(CallMethod(job, "SetJobName", {ArgTextValue(r.name.c_str())}, &ok)) && ok &&
              SUCCEEDED(CallMethod(job, "SetSchedule", {ArgTextValue(r.schedule.c_str())}, &ok)) && ok;
    all = all && SUCCEEDED(CallMethod(job, "SetNotificationObjectProgID", {ArgTextValue(r.progId.c_str())}, &ok)) && ok &&
          SUCCEEDED(CallMethod(job, "Commit", {ArgOutLong(&id)}, &ok)) && ok;
    // The reference goes to the caller even when a step failed and 0 is returned. Without keep it
    // is released before Commit returns, which matters because the console holds back a job's
    // notifications while a client still has the job object.
    if (keep)
        *keep = job;
    else
        job->Release();
    return all ? (unsigned long)id : 0;
}

// Deletes job `id` through a new job object initialised with it.
bool DeleteJob(unsigned long id)
{
    IDispatch* job = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ArduneQvxJob, nullptr, CLSCTX_ALL, IID_IDispatch, (void**)&job)))
        return false;
    // The two answers are kept apart so that DeleteJob is called only on an object that accepted
    // the id. A job that has already been deleted gives false, which one test uses to show that it
    // is gone.
    bool initialised = false, deleted = false;
    CallMethod(job, "Initialize", {ArgLongValue((long)id), ArgBoolValue(true), ArgBoolValue(true)}, &initialised);
    if (initialised)
        CallMethod(job, "DeleteJob", {}, &deleted);
    job->Release();
    return initialised && deleted;
}

// Keeps the order of arrival and any duplicates, so comparing with an expected list checks the
// number and the sequence of the notifications as well as their values.
std::vector<unsigned long> Statuses(const std::vector<Received>& notifications)
{
    std::vector<unsigned long> s;
    for (const Received& r : notifications)
        s.push_back(r.status);
    return s;
}

// The start input file of collection `name`, as the trace manager writes it.
std::string StartInput(const std::string& name)
{
    // The text ends with a line break because the format tests append further fields directly to
    // it. The results file is named after the collection, and CollectionState later reads that
    // same name.
    return "col_name= " + name + "\r\ndat_file= " + name + ".dat\r\ncdf_file= " + name +
           ".cdf\r\nfdf_file= ony_all.fdf\r\nregid= 1 1 0 0 5 onyx\r\nresubmit= 0\r\n";
}

// Checks the shape only: "2024-01-05 09:30:00" has 19 characters and fills six numbers. A further
// character would be read into extra and make the count 7. Ranges are not checked, so a month of
// 13 passes.
bool IsDate(const std::string& d)
{
    int y, mo, da, h, mi, s;
    char extra;
    return d.size() == 19 && sscanf(d.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &da, &h, &mi, &s, &extra) == 6;
}

// The console process and the demo nodes, shared by the tests of this file.
class ConsoleProcess : public ::testing::Test {
protected:
    // The steps build on each other: the node trees supply part of the configuration, the
    // configuration and the registry entries must exist before the console starts, and the console
    // must run before a program can register with it.
    static void SetUpTestSuite()
    {
        s_dir = MakeTempDir("qelconsole");
        ASSERT_FALSE(s_dir.empty());
        s_nodes = s_dir + "/nodes";

        NodeJobCommand make;
        make.script = std::string(QEL_NODE_SOURCE_DIR) + "/tools/make_demo_nodes.tcl";
        make.params = {s_nodes, QEL_FORMATTER};
        make.environment = {"PATH=/usr/bin:/bin"};
        NodeJobProcess generator;
        std::string error;
        ASSERT_TRUE(generator.Start(make, &error)) << error;
        NodeJobOutcome made = generator.Wait(nullptr);
        ASSERT_EQ(0, made.exitCode) << made.rest;
        // The demo nodes format into DEST/../repo.db as service "demo".
        qelsql::Error err;
        // The user and password are the ones that the format tests write into their input files.
        // The database starts out empty, which is why the first collection formatted in this suite
        // can be expected to get ID 1.
        ASSERT_TRUE(qelsql::admin::CreateSqliteDatabase(s_dir + "/repo.db", &err) &&
                    qelsql::admin::SetSqliteUser(s_dir + "/repo.db", "qel_fmt", "fmt_pw", &err))
            << err.detail;

        // Gamma is written ahead of the generated nodes, and the node list is later expected in
        // that order. The job-id and state files lie in the suite's directory and stay there when
        // the console is stopped, so a restarted console finds the ids and the jobs of the
        // previous one.
        WriteUnixFile(s_dir + "/console.conf",
                      "[repository]\nuser = qel_demo\npassword = demo_pw\nservice = demo\nrole = normal\n"
                      "[console]\njob_ids = " + s_dir + "/jobids\nstate = " + s_dir + "/console.state\n"
                      "[credentials ONYX]\nuser = system\npassword = manager\n"
                      "[node gamma]\nroot = " + s_dir + "/nodes/gamma\n" +
                      ReadUnixFile(s_nodes + "/console-nodes.conf"));

        s_bin = ProgramDirectory();
        ASSERT_EQ(0, TestConsoleProcess::Register());
        SetClassesValue(std::string(kReceiverProgId) + "\\CLSID", GuidText(kReceiverClsid));
        SetClassesValue(std::string(kQueuedProgId) + "\\CLSID", GuidText(kQueuedClsid));
        SetClassesValue(std::string(kStartedProgId) + "\\CLSID", GuidText(kStartedClsid));
        SetClassesValue(std::string(kLaterProgId) + "\\CLSID", GuidText(kLaterClsid));
        // This is the command COM runs when the class is wanted and no process offers it: the same
        // test program in its receiver mode, which leaves a record of what it saw in
        // automation.txt.
        SetClassesValue("CLSID\\" + GuidText(kStartedClsid) + "\\LocalServer32",
                        s_bin + "console_tests.exe.so --automation-receiver=" + s_dir + "/automation.txt");

        StartConsole();
        s_queued = new Receiver;
        s_receiver = new Receiver;
        // The object enters the running-object table before the program is announced, so the
        // console can find it as soon as RegisterApplication lets deliveries begin. The strong
        // registration makes the table hold a reference until the cookie is revoked.
        ASSERT_EQ(S_OK, RegisterActiveObject(s_receiver, kReceiverClsid, ACTIVEOBJECT_STRONG, &s_receiverCookie));
        ASSERT_TRUE(RegisterApplication(kReceiverProgId));
    }

    static void TearDownTestSuite()
    {
        // Revoked before the console is stopped, so that no new client can find an object that is
        // about to be deleted. A zero cookie means that the setup never got as far as registering
        // it.
        if (s_receiverCookie)
            RevokeActiveObject(s_receiverCookie, nullptr);
        StopConsole();
        RunToEnd(s_bin + "console.exe.so /UnregServer");
        for (const char* progId : {kReceiverProgId, kQueuedProgId, kStartedProgId, kLaterProgId})
            RegDeleteTreeA(HKEY_CLASSES_ROOT, progId);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidText(kStartedClsid)).c_str());
        // The console may still hold proxies: cut them off before the
        // objects go.
        for (Receiver** r : {&s_receiver, &s_queued}) {
            if (*r)
                CoDisconnectObject(*r, 0);
            delete *r;
            *r = nullptr;
        }
        RemoveTree(s_dir);
    }

    static void StartConsole()
    {
        // A console left over from elsewhere would answer with its own configuration and spoil the
        // results. The reference is released before the assertion because a failed assertion
        // returns at once; after that only the pointer's value is compared.
        IDispatch* running = RunningConsole();
        if (running)
            running->Release();
        ASSERT_EQ(nullptr, running) << "a console already runs in this Wine prefix";
        std::string why;
        ASSERT_TRUE(s_console.Start(s_dir + "/console.conf", &why)) << why;
    }

    // Closes the console through its window and checks that it ended well.
    static void StopConsole()
    {
        // Makes a second stop harmless, for instance when the suite is torn down after a test in
        // which the console had not started again.
        if (!s_console.Running())
            return;
        DWORD status = 1;
        bool hadWindow = false;
        if (!s_console.Stop(&status, &hadWindow))
            ADD_FAILURE() << "the console did not end after WM_CLOSE";
        EXPECT_TRUE(hadWindow) << "the console's window";
        EXPECT_EQ(0u, status);
    }

    void TearDown() override
    {
        // The receiver outlives each test, but the handlers capture local variables of the test by
        // reference. A notification that came late would otherwise write to variables that no
        // longer exist.
        s_receiver->onNotification = nullptr;
    }

    static bool WaitFinished(const Receiver& r, unsigned long id)
    {
        // Waits by pumping messages, not by sleeping, since the notifications are incoming COM
        // calls that reach this thread through its message queue.
        return PumpUntil([&] { return r.Finished(id); }, kJobWaitMs);
    }

    static std::string Collections() { return s_nodes + "/alpha" + kHome + "/ovlo/collections"; }

    static std::string CollectionState(const std::string& name)
    {
        // Takes the last state line, so the newest one counts if there are several. The marker is
        // 7 characters long: with it at 100 and the line end at 116, 9 characters remain, as in
        // "completed". Without a line end the rest of the text is returned, and without a marker
        // an empty string.
        std::string cdf = ReadUnixFile(Collections() + "/" + name + ".cdf");
        size_t at = cdf.rfind("state= ");
        return at == std::string::npos ? "" : cdf.substr(at + 7, cdf.find('\n', at) - at - 7);
    }

    static std::string s_dir, s_nodes, s_bin;
    static TestConsoleProcess s_console;
    static Receiver* s_receiver;   // the notification object of most jobs
    static Receiver* s_queued;     // one that registers late
    static DWORD s_receiverCookie;
};

std::string ConsoleProcess::s_dir, ConsoleProcess::s_nodes, ConsoleProcess::s_bin;
TestConsoleProcess ConsoleProcess::s_console;
Receiver* ConsoleProcess::s_receiver;
Receiver* ConsoleProcess::s_queued;
DWORD ConsoleProcess::s_receiverCookie;

TEST_F(ConsoleProcess, AnswersLogonCredentialsAndListsAcrossProcesses)
{
    IDispatch* console = RunningConsole();
    ASSERT_NE(nullptr, console);
    BSTR t[4] = {};
    bool ok = false;
    ASSERT_EQ(S_OK, CallMethod(console, "GetRepLogonInfo",
                               {ArgOutText(&t[0]), ArgOutText(&t[1]), ArgOutText(&t[2]), ArgOutText(&t[3])}, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("qel_demo", Narrow(t[0]));
    EXPECT_EQ("demo_pw", Narrow(t[1]));
    EXPECT_EQ("demo", Narrow(t[2]));
    EXPECT_EQ("normal", Narrow(t[3]));
    // The array is used again for the next call, which fills only three of the four entries.
    // Setting the pointers to null keeps the second round from freeing the fourth string twice;
    // SysFreeString accepts null.
    for (BSTR& b : t)
        SysFreeString(b), b = nullptr;

    // The configuration spells the credentials section ONYX, so the lower-case name here checks
    // that the lookup ignores case.
    ASSERT_EQ(S_OK, CallMethod(console, "GetPreferredCredentials",
                               {ArgTextValue("DATABASE"), ArgTextValue("onyx"), ArgOutText(&t[0]), ArgOutText(&t[1]), ArgOutText(&t[2])}, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("system", Narrow(t[0]));
    EXPECT_EQ("manager", Narrow(t[1]));
    for (BSTR& b : t)
        SysFreeString(b), b = nullptr;

    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(S_OK, CallMethod(console, "GetObjectList",
                               {ArgTextValue("NODE"), ArgTextValue(nullptr), ArgTextValue(""), ArgBoolValue(false), ArgVariantRef(&out)}, &ok));
    VARTYPE vt = 0;
    EXPECT_EQ((std::vector<std::string>{"gamma", "alpha", "beta"}), TextsOf(out, &vt));
    // The list must arrive as an array of VARIANT elements; an array of plain BSTRs with the same
    // texts would fail here.
    EXPECT_EQ(VT_ARRAY | VT_VARIANT, vt);
    VariantClear(&out);
    // With a parent given, only that node's databases are listed, and the node name matches
    // regardless of case. The call further down gives no parent and also gets MAIL, which is not
    // one of alpha's.
    ASSERT_EQ(S_OK, CallMethod(console, "GetObjectList",
                               {ArgTextValue("DATABASE"), ArgTextValue("ALPHA"), ArgTextValue("NODE"), ArgBoolValue(false), ArgVariantRef(&out)}, &ok));
    EXPECT_EQ((std::vector<std::string>{"ONYX", "SALES", "HR"}), TextsOf(out));
    VariantClear(&out);
    ASSERT_EQ(S_OK, CallMethod(console, "GetObjectList",
                               {ArgTextValue("DATABASE"), ArgTextValue(nullptr), ArgTextValue(""), ArgBoolValue(false), ArgVariantRef(&out)}, &ok));
    EXPECT_EQ((std::vector<std::string>{"ONYX", "SALES", "HR", "MAIL"}), TextsOf(out));
    VariantClear(&out);
    console->Release();
}

TEST_F(ConsoleProcess, DiscoveryJobReportsStartedThenCompletedWithTheReport)
{
    JobRequest r;
    r.node = "ALPHA";  // the console answers with its own spelling
    unsigned long first = Commit(r);
    ASSERT_NE(0u, first);
    ASSERT_TRUE(WaitFinished(*s_receiver, first));
    std::vector<Received> got = s_receiver->Of(first);
    ASSERT_EQ((std::vector<unsigned long>{kStarted, kCompleted}), Statuses(got));
    for (const Received& n : got) {
        EXPECT_EQ("alpha", n.node);
        EXPECT_TRUE(IsDate(n.date)) << n.date;
        EXPECT_EQ(0u, n.error);
    }
    // The output is exactly what the node's script prints.
    NodeJobCommand direct;
    // Runs the same script on the same node tree without the console, so the expected text need
    // not be written out here and any change the console made to the output would show.
    direct.script = s_nodes + "/alpha" + kHome + "/ovlo/scripts/tcl/asndjob.tcl";
    direct.params = {"asndflis"};
    direct.environment = NodeJobEnvironment("alpha", s_nodes + "/alpha", 0, "");
    NodeJobProcess process;
    std::string error;
    ASSERT_TRUE(process.Start(direct, &error)) << error;
    EXPECT_EQ(process.Wait(nullptr).rest, got[1].output);
    // A position of 0 means that the output begins with this text. Text found further on, or not
    // at all, gives another value and fails.
    EXPECT_EQ(0u, got[1].output.find("Ardune home: /u01/ardune/817\r\n"));

    // VARIANT elements in the destination array do as well; ids rise.
    r.node = "beta";
    r.elementKind = VT_VARIANT;
    unsigned long second = Commit(r);
    // Ids are handed out without gaps, and nothing else commits a job between these two calls.
    EXPECT_EQ(first + 1, second);
    ASSERT_TRUE(WaitFinished(*s_receiver, second));
    got = s_receiver->Of(second);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("beta", got[1].node);
    EXPECT_EQ(0u, got[1].output.find("Ardune home: /opt/ardune/805\r\n"));
}

TEST_F(ConsoleProcess, StartJobRunsWithItsInputFileAndReportsItsMarkers)
{
    const std::string input = s_dir + "/sc1.in";
    WriteUnixFile(input, StartInput("sc1"));
    JobRequest r;
    r.params = {"asndsc", kHome, "1", "1"};
    r.input = WindowsPath(input);
    r.batch = true;
    r.name = "sc1";
    unsigned long id = Commit(r);
    ASSERT_NE(0u, id);
    ASSERT_TRUE(WaitFinished(*s_receiver, id));
    std::vector<Received> got = s_receiver->Of(id);
    ASSERT_EQ((std::vector<unsigned long>{kStarted, kIntermediate, kCompleted}), Statuses(got));
    // The script's own message travels with the intermediate notification and is not repeated in
    // the completed one, whose output stays empty.
    EXPECT_EQ("QEL-00158: The collection has completed.\r\n", got[1].output);
    EXPECT_EQ("", got[2].output);
    EXPECT_EQ("completed", CollectionState("sc1"));
    // The node's copy of the input file is gone; the workstation's is not
    // the console's to remove.
    DIR* jobs = opendir((s_nodes + "/alpha/var/jobs").c_str());
    ASSERT_NE(nullptr, jobs);
    int left = 0;
    // Names that begin with a dot are not counted, which leaves out the entries for the directory
    // itself and its parent.
    while (struct dirent* e = readdir(jobs))
        left += e->d_name[0] != '.';
    closedir(jobs);
    EXPECT_EQ(0, left);
    EXPECT_EQ(StartInput("sc1"), ReadUnixFile(input));
}

// A format job and a start that formats by itself report the collection
// numbers that the destination database hands out, one after the other.
TEST_F(ConsoleProcess, FormatJobsReportTheDestinationsNumbers)
{
    const std::string format = "full_format= 1\r\nusername= qel_fmt\r\npassword= fmt_pw\r\nservice= demo\r\n"
                               "commit_after= 100\r\n";
    struct Case {
        // Labels the case in failure messages and selects the extra check for the start that
        // formats by itself.
        const char* id;
        std::vector<std::string> params;
        std::string input;
        std::string output;   // of the completed notification
    };
    const std::string startInput = s_dir + "/fm1.in", formatInput = s_dir + "/fm2.in",
                      selfInput = s_dir + "/fm3.in";
    WriteUnixFile(startInput, StartInput("fm1"));
    WriteUnixFile(formatInput, StartInput("fm1") + format);
    WriteUnixFile(selfInput, StartInput("fm3") + format);
    // The order matters. The second case formats the collection fm1 that the first one made, and
    // the expected numbers 1 and 2 hold only while no earlier test has formatted anything into the
    // suite's fresh database.
    const Case cases[] = {
        {"collect", {"asndsc", kHome, "1", "1"}, startInput, ""},
        {"format-job", {"asndfmt", kHome}, formatInput, "QEL-00176: The collection was formatted (ID=1).\r\n"},
        {"formats-itself", {"asndsc", kHome, "1", "1", "1"}, selfInput, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        JobRequest r;
        r.params = c.params;
        r.input = WindowsPath(c.input);
        unsigned long id = Commit(r);
        ASSERT_NE(0u, id);
        ASSERT_TRUE(WaitFinished(*s_receiver, id));
        std::vector<Received> got = s_receiver->Of(id);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(kCompleted, got.back().status) << got.back().output;
        EXPECT_EQ(c.output, got.back().output);
        if (std::string(c.id) == "formats-itself") {
            // The formatting message comes in the last notification but one. Requiring three
            // entries first also keeps the index size() - 2 from wrapping below zero.
            ASSERT_GE(got.size(), 3u);
            EXPECT_EQ("QEL-00176: The collection was formatted (ID=2).\r\n", got[got.size() - 2].output);
        }
    }
    EXPECT_EQ("1\tdemo\tqel_fmt\t1\n", ReadUnixFile(Collections() + "/fm1.fmt"));
}

TEST_F(ConsoleProcess, FailuresOnTheNodeAreReportedAsFailed)
{
    JobRequest r;
    // The script does start here and then refuses the home itself, so a started notification comes
    // before the failure. On gamma below nothing can be started, and the failure is the only
    // notification.
    r.params = {"asndsc", "/not/a/home", "1", "1"};
    unsigned long refused = Commit(r);
    ASSERT_NE(0u, refused);
    ASSERT_TRUE(WaitFinished(*s_receiver, refused));
    std::vector<Received> got = s_receiver->Of(refused);
    ASSERT_EQ((std::vector<unsigned long>{kStarted, kFailed}), Statuses(got));
    EXPECT_EQ("The installation home is not one of this node's homes.\r\n", got[1].output);

    r.node = "gamma";  // configured, but its tree holds no job script
    r.params = {"asndflis"};
    unsigned long unrunnable = Commit(r);
    ASSERT_TRUE(WaitFinished(*s_receiver, unrunnable));
    got = s_receiver->Of(unrunnable);
    ASSERT_EQ((std::vector<unsigned long>{kFailed}), Statuses(got));
    EXPECT_EQ(0u, got[0].output.find("The job could not run on node gamma: "));
    // A job that could not be run carries an error code besides its text.
    EXPECT_NE(0u, got[0].error);
}

TEST_F(ConsoleProcess, ScheduleDecidesWhenAJobRunsOrExpires)
{
    time_t now = time(nullptr);
    struct tm today, yesterday;
    localtime_r(&now, &today);
    time_t before = now - 86400;
    localtime_r(&before, &yesterday);
    char once[64], expired[64];
    // SD is a two-digit year followed by the day of the year. tm_yday counts from 0, hence the +
    // 1: 5 February 2024 has tm_yday 35 and gives 24036. The time is cut to the minute, so at
    // 14:07:42 the schedule says 14:07, which has just passed.
    snprintf(once, sizeof once, "/R=O/SD=%02d%03d/ST=%02d:%02d", today.tm_year % 100, today.tm_yday + 1,
             today.tm_hour, today.tm_min);
    // Both the start and the end lie on the previous day, so the schedule is over before the
    // console sees the job.
    snprintf(expired, sizeof expired, "/R=D/EV=01/SD=%02d%03d/ST=00:00/ED=%02d%03d", yesterday.tm_year % 100,
             yesterday.tm_yday + 1, yesterday.tm_year % 100, yesterday.tm_yday + 1);
    JobRequest r;
    // Without this Commit would not send the schedule at all.
    r.batch = true;
    r.name = "scheduled";
    r.schedule = once;
    unsigned long onceId = Commit(r);
    r.schedule = expired;
    unsigned long expiredId = Commit(r);
    ASSERT_NE(0u, onceId);
    ASSERT_NE(0u, expiredId);
    ASSERT_TRUE(WaitFinished(*s_receiver, onceId)) << "a one-off time just passed runs at once";
    EXPECT_EQ((std::vector<unsigned long>{kStarted, kCompleted}), Statuses(s_receiver->Of(onceId)));
    ASSERT_TRUE(WaitFinished(*s_receiver, expiredId));
    std::vector<Received> got = s_receiver->Of(expiredId);
    ASSERT_EQ((std::vector<unsigned long>{kExpired}), Statuses(got)) << "its end came before its first run";
    EXPECT_EQ("alpha", got[0].node);

    // Day 1 of year 99 keeps the job waiting for the whole test, so the deletion meets a job that
    // has not run.
    r.schedule = "/R=O/SD=99001/ST=00:00";
    unsigned long later = Commit(r);
    ASSERT_NE(0u, later);
    EXPECT_TRUE(DeleteJob(later)) << "a job that waits for its time can be deleted";
}

// State of a message box the test shows while waiting.
struct ModalState {
    bool inBox = false;
    bool timedOut = false;
    // Set while the timer callback is at work. Its call into the console can dispatch messages
    // while it waits, and a timer message among them would enter the callback a second time.
    bool busy = false;
    int ticks = 0;
    unsigned long jobId = 0;
    std::string cdfPath;           // the results file of the job's collection
    bool consoleAnswered = false;
    bool nodeFinished = false;
    bool arrivedInBox = false;
};
// Global because a timer callback receives no pointer to the test's own data. Each test that uses
// it resets it first, so no flag is left over from an earlier one.
ModalState g_modal;
const char kBoxTitle[] = "QelConsoleTest";

void CloseBox()
{
    // The box is found by the system's dialog class and its title. Posting the OK command, as
    // opposed to sending it, lets the calling handler or timer return before the box goes away. If
    // no box is open nothing happens.
    HWND box = FindWindowA("#32770", kBoxTitle);
    if (box)
        PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void CALLBACK BoxTimeout(HWND, UINT, UINT_PTR id, DWORD)
{
    // Windows timers repeat until they are killed, so this one ends itself on its first tick.
    // Without a window a timer is known by its id alone.
    KillTimer(nullptr, id);
    g_modal.timedOut = true;
    CloseBox();
}

TEST_F(ConsoleProcess, NotificationArrivesWhileTheReceiverShowsAMessageBox)
{
    g_modal = ModalState();
    s_receiver->onNotification = [](const Received& n) {
        if (n.jobId == g_modal.jobId && n.status == kCompleted) {
            // Records whether the box was up at the moment of arrival; the flag is raised just
            // before MessageBoxA and lowered right after it returns.
            g_modal.arrivedInBox = g_modal.inBox;
            CloseBox();
        }
    };
    g_modal.jobId = Commit(JobRequest());
    ASSERT_NE(0u, g_modal.jobId);
    // MessageBoxA runs its own message loop and knows no time limit. The timer closes the box if
    // the notification never comes, so that the test fails rather than hangs.
    UINT_PTR timer = SetTimer(nullptr, 0, kJobWaitMs, BoxTimeout);
    g_modal.inBox = true;
    MessageBoxA(nullptr, "Waiting for a job notification", kBoxTitle, MB_OK);
    g_modal.inBox = false;
    KillTimer(nullptr, timer);
    EXPECT_FALSE(g_modal.timedOut);
    EXPECT_TRUE(g_modal.arrivedInBox);
    EXPECT_TRUE(s_receiver->Finished(g_modal.jobId));
}

void CALLBACK WhileHandlerWaits(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_modal.busy)
        return;
    g_modal.busy = true;
    ++g_modal.ticks;
    // Asked again on each tick until one call has succeeded, and not after that.
    if (!g_modal.consoleAnswered) {
        // A call into the console while its notification is outstanding.
        if (IDispatch* console = RunningConsole()) {
            BSTR t[4] = {};
            bool ok = false;
            g_modal.consoleAnswered =
                SUCCEEDED(CallMethod(console, "GetRepLogonInfo",
                                     {ArgOutText(&t[0]), ArgOutText(&t[1]), ArgOutText(&t[2]), ArgOutText(&t[3])}, &ok)) && ok;
            for (BSTR& b : t)
                SysFreeString(b);
            console->Release();
        }
    }
    // Looks at the results file on the node, because the notification of the job's end cannot
    // arrive while this handler is still inside its message box.
    std::string cdf = ReadUnixFile(g_modal.cdfPath);
    g_modal.nodeFinished = cdf.find("state= completed") != std::string::npos;
    // Gives up after 600 ticks; at 50 ms each that is about 30 seconds, the same limit as
    // kJobWaitMs.
    if ((g_modal.consoleAnswered && g_modal.nodeFinished) || g_modal.ticks > 600) {
        KillTimer(nullptr, id);
        CloseBox();
    }
    g_modal.busy = false;
}

TEST_F(ConsoleProcess, HandlerSittingInAMessageBoxBlocksNothingElse)
{
    g_modal = ModalState();
    g_modal.cdfPath = Collections() + "/modal1.cdf";
    const std::string input = s_dir + "/modal1.in";
    WriteUnixFile(input, StartInput("modal1"));
    bool completedAfterBox = false;
    s_receiver->onNotification = [&](const Received& n) {
        if (n.jobId != g_modal.jobId)
            return;
        if (n.status == kStarted) {
            // The handler sits in a message box until the console has
            // answered a call and the job has finished on its node.
            UINT_PTR timer = SetTimer(nullptr, 0, 50, WhileHandlerWaits);
            g_modal.inBox = true;
            MessageBoxA(nullptr, "Handler waits", kBoxTitle, MB_OK);
            g_modal.inBox = false;
            KillTimer(nullptr, timer);
        }
        // Were the completed notification delivered while the handler still sat in its box, inBox
        // would be true and the result false. That is how overlapping deliveries to one program
        // would be noticed.
        if (n.status == kCompleted)
            completedAfterBox = !g_modal.inBox && g_modal.nodeFinished;
    };
    JobRequest r;
    r.params = {"asndsc", kHome, "0", "1"};
    r.input = WindowsPath(input);
    g_modal.jobId = Commit(r);
    ASSERT_NE(0u, g_modal.jobId);
    ASSERT_TRUE(WaitFinished(*s_receiver, g_modal.jobId));
    EXPECT_TRUE(g_modal.consoleAnswered) << "the console answered while its notification was outstanding";
    EXPECT_TRUE(g_modal.nodeFinished) << "the job ran to its end meanwhile";
    EXPECT_TRUE(completedAfterBox) << "its later notifications waited for the handler";
    EXPECT_EQ((std::vector<unsigned long>{kStarted, kIntermediate, kCompleted}),
              Statuses(s_receiver->Of(g_modal.jobId)));
}

TEST_F(ConsoleProcess, HandlerDeletingItsJobStopsItsNotifications)
{
    const std::string input = s_dir + "/del1.in";
    WriteUnixFile(input, StartInput("del1"));
    unsigned long id = 0;
    bool deleted = false;
    // The id is captured by reference because Commit supplies it only after the handler has been
    // installed.
    s_receiver->onNotification = [&](const Received& n) {
        if (n.jobId == id && n.status == kStarted)
            deleted = DeleteJob(id);  // a call back into the console from inside its call
    };
    JobRequest r;
    r.params = {"asndsc", kHome, "2", "1"};
    r.input = WindowsPath(input);
    id = Commit(r);
    ASSERT_NE(0u, id);
    ASSERT_TRUE(PumpUntil([&] { return deleted; }, kJobWaitMs));
    // The run goes on unheard on the node; once it has ended, a later job's
    // notifications arrive and the deleted job's never do.
    ASSERT_TRUE(PumpUntil([&] { return CollectionState("del1") == "completed"; }, kJobWaitMs));
    unsigned long later = Commit(JobRequest());
    ASSERT_TRUE(WaitFinished(*s_receiver, later));
    EXPECT_EQ((std::vector<unsigned long>{kStarted}), Statuses(s_receiver->Of(id)));
    EXPECT_FALSE(DeleteJob(id)) << "a deleted job is gone";
}

TEST_F(ConsoleProcess, NotificationsWaitForRegisterApplication)
{
    Receiver& queued = *s_queued;
    DWORD cookie = 0;
    // The object can be found in the running-object table from here on, but its program has not
    // been announced. The test thus shows that the table entry alone does not release the
    // notifications.
    ASSERT_EQ(S_OK, RegisterActiveObject(&queued, kQueuedClsid, ACTIVEOBJECT_STRONG, &cookie));
    const std::string input = s_dir + "/q1.in";
    WriteUnixFile(input, StartInput("q1"));
    JobRequest r;
    r.params = {"asndsc", kHome, "0", "1"};
    r.input = WindowsPath(input);
    r.progId = kQueuedProgId;
    unsigned long id = Commit(r);
    ASSERT_NE(0u, id);
    ASSERT_TRUE(PumpUntil([&] { return CollectionState("q1") == "completed"; }, kJobWaitMs));
    // A later job of another program is delivered, so the delivery has gone
    // past the queued ones without delivering them.
    unsigned long later = Commit(JobRequest());
    ASSERT_TRUE(WaitFinished(*s_receiver, later));
    EXPECT_TRUE(queued.received.empty());

    ASSERT_TRUE(RegisterApplication(kQueuedProgId));
    ASSERT_TRUE(WaitFinished(queued, id));
    EXPECT_EQ((std::vector<unsigned long>{kStarted, kIntermediate, kCompleted}), Statuses(queued.Of(id)));
    EXPECT_TRUE(s_receiver->Of(id).empty()) << "each job's notifications go to its own program";
    // Takes the object out of the table again; the object itself belongs to the suite and is
    // deleted at its teardown.
    RevokeActiveObject(cookie, nullptr);
}

TEST_F(ConsoleProcess, ConsoleStartsTheProgramByAutomation)
{
    // Created before the job is committed, so the started program is sure to find it. It is a
    // manual-reset event and stays set until the test looks, even if the program has ended by
    // then.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, kDoneEvent);
    ASSERT_NE(nullptr, done);
    JobRequest r;
    r.progId = kStartedProgId;
    unsigned long id = Commit(r);
    ASSERT_NE(0u, id);
    DWORD start = GetTickCount();
    bool signalled = false;
    while (!signalled && GetTickCount() - start < 60000) {
        // Wakes for the event or for window messages, at the latest after one second. With a
        // single handle WAIT_OBJECT_0 means the event; other results lead to pumping the messages
        // and another round, so COM calls to this thread are still served.
        DWORD w = MsgWaitForMultipleObjects(1, &done, FALSE, 1000, QS_ALLINPUT);
        signalled = w == WAIT_OBJECT_0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    CloseHandle(done);
    ASSERT_TRUE(signalled) << ReadUnixFile(s_dir + "/automation.txt");
    char expected[256];
    // The number 7 counts the logon texts, which are then joined with bars: the second and the
    // last three are empty, giving "qel_demo||demo|normal|||". The notification lines stand
    // between "registering" and "registered" because they arrive while that call is still waiting
    // for its answer.
    snprintf(expected, sizeof expected,
             "logon 7 qel_demo||demo|normal|||\nregistering\nnotification %lu 2 alpha\n"
             "notification %lu 6 alpha\nregistered 1\ndone\n",
             id, id);
    EXPECT_EQ(expected, ReadUnixFile(s_dir + "/automation.txt"))
        << "SetLogonInfoEx first (without the password), then the queued notifications";
}

TEST_F(ConsoleProcess, NotificationsWaitUntilTheClientLetsGoOfTheJob)
{
    const std::string input = s_dir + "/held1.in";
    WriteUnixFile(input, StartInput("held1"));
    JobRequest r;
    r.params = {"asndsc", kHome, "0", "1"};
    r.input = WindowsPath(input);
    IDispatch* job = nullptr;
    unsigned long id = Commit(r, &job);
    ASSERT_NE(0u, id);
    ASSERT_NE(nullptr, job);
    // The job runs to its end while the client still holds the job object
    // (as a client does while it records the job), and nothing reaches it.
    ASSERT_TRUE(PumpUntil([&] { return CollectionState("held1") == "completed"; }, kJobWaitMs));
    unsigned long other = Commit(JobRequest());
    ASSERT_TRUE(WaitFinished(*s_receiver, other));
    EXPECT_TRUE(s_receiver->Of(id).empty());
    // Letting go of the job object is the only thing that changes here, and the notifications held
    // until now follow in their usual order.
    job->Release();
    ASSERT_TRUE(WaitFinished(*s_receiver, id));
    EXPECT_EQ((std::vector<unsigned long>{kStarted, kIntermediate, kCompleted}), Statuses(s_receiver->Of(id)));
}

// The console ends while a start job runs and the notifications of a
// format and a delete job are still owed (their program has not
// registered): after it starts again it delivers every one of them in
// order, the start job's run ending as failed.  Then what a killed console
// leaves: its state file still says a run is going; the next console
// reports that run as failed, saying that its end is not known.
TEST_F(ConsoleProcess, JobsAndOwedNotificationsOutliveTheConsole)
{
    const std::string format = "full_format= 1\r\nusername= qel_fmt\r\npassword= fmt_pw\r\nservice= demo\r\n";
    // Prepares two finished collections: kf1 is formatted and kd1 deleted by the jobs further
    // down. These runs report to the registered receiver, so they can be waited for.
    for (const char* name : {"kf1", "kd1"}) {
        WriteUnixFile(s_dir + "/" + name + ".in", StartInput(name));
        JobRequest r;
        r.params = {"asndsc", kHome, "0", "1"};
        r.input = WindowsPath(s_dir + "/" + name + ".in");
        unsigned long id = Commit(r);
        ASSERT_NE(0u, id);
        ASSERT_TRUE(WaitFinished(*s_receiver, id));
    }
    WriteUnixFile(s_dir + "/kf1f.in", StartInput("kf1") + format);
    WriteUnixFile(s_dir + "/ks1.in", StartInput("ks1"));
    JobRequest start, formatJob, deleteJob;
    start.params = {"asndsc", kHome, "600", "1"};
    start.input = WindowsPath(s_dir + "/ks1.in");
    formatJob.params = {"asndfmt", kHome};
    formatJob.input = WindowsPath(s_dir + "/kf1f.in");
    deleteJob.params = {"asnddcf", kHome, "kd1", "kd1.cdf"};
    std::vector<unsigned long> ids;
    // The ids are kept in this order, so ids[0] is the start job, ids[1] the format job and ids[2]
    // the delete job, which also has the highest id.
    for (JobRequest* r : {&start, &formatJob, &deleteJob}) {
        r->progId = kLaterProgId;
        ids.push_back(Commit(*r));
        ASSERT_NE(0u, ids.back());
    }
    // Stops the console only when the start job is visibly running and the other two have had
    // their effect on the node: the format record exists and the deleted collection's results file
    // is gone. The files have to tell, since this program receives nothing yet.
    ASSERT_TRUE(PumpUntil([&] {
        return CollectionState("ks1") == "running" && access((Collections() + "/kf1.fmt").c_str(), F_OK) == 0 &&
               access((Collections() + "/kd1.cdf").c_str(), F_OK) != 0;
    }, kJobWaitMs));

    StopConsole();
    StartConsole();
    Receiver later;
    DWORD cookie = 0;
    ASSERT_EQ(S_OK, RegisterActiveObject(&later, kLaterClsid, ACTIVEOBJECT_STRONG, &cookie));
    ASSERT_TRUE(RegisterApplication(kLaterProgId));
    ASSERT_TRUE(RegisterApplication(kReceiverProgId));
    for (unsigned long id : ids)
        EXPECT_TRUE(PumpUntil([&] { return later.Finished(id); }, kJobWaitMs)) << "job " << id;
    std::vector<Received> started = later.Of(ids[0]);
    // Only the first and the last notification are fixed; something may be reported in between.
    ASSERT_GE(started.size(), 2u);
    EXPECT_EQ(kStarted, started.front().status);
    EXPECT_EQ(kFailed, started.back().status) << "the console ended the collection's script";
    EXPECT_EQ(kCompleted, later.Of(ids[1]).back().status);
    // The number is left open because it depends on how many collections earlier tests have
    // formatted.
    EXPECT_EQ(0u, later.Of(ids[1]).back().output.find("QEL-00176: The collection was formatted (ID="))
        << later.Of(ids[1]).back().output;
    EXPECT_EQ((std::vector<unsigned long>{kStarted, kCompleted}), Statuses(later.Of(ids[2])));

    // A console killed while a run was going leaves that run in its file.
    StopConsole();
    using ConsoleStateText::Hex;
    const std::string kept = ReadUnixFile(s_dir + "/console.state");
    // Lies well above the ids handed out so far, so the added job cannot collide with a real one.
    const unsigned long killed = ids[2] + 100;
    const std::string running = "j " + std::to_string(killed) + " running 0 0 1 0 1 - " + Hex("asndjob.tcl") +
                                " 0 - - " + Hex(kLaterProgId) + "\nd " + Hex("alpha") + " " +
                                Hex(s_nodes + "/alpha") + " 1 " + Hex("asndflis") + "\n";
    const size_t notes = kept.find("notes\n");
    ASSERT_NE(std::string::npos, notes) << kept;
    // The record goes in just ahead of the notes line, and everything the console wrote itself is
    // kept. The file is changed only while no console runs, so the next one reads it as its
    // starting state.
    WriteUnixFile(s_dir + "/console.state", kept.substr(0, notes) + running + kept.substr(notes));
    StartConsole();
    ASSERT_TRUE(RegisterApplication(kLaterProgId));
    ASSERT_TRUE(RegisterApplication(kReceiverProgId));
    ASSERT_TRUE(PumpUntil([&] { return later.Finished(killed); }, kJobWaitMs));
    // The record describes a run already under way, so no started notification is expected, only
    // the failure.
    ASSERT_EQ(1u, later.Of(killed).size());
    EXPECT_EQ(kFailed, later.Of(killed)[0].status);
    EXPECT_EQ(2u, later.Of(killed)[0].error);
    EXPECT_EQ("The console ended while the job ran on node alpha; how the job ended there is not known.\r\n",
              later.Of(killed)[0].output);
    EXPECT_TRUE(DeleteJob(killed));
    RevokeActiveObject(cookie, nullptr);
    // The receiver is a local variable. It is taken out of the table and cut off from its remote
    // clients before it goes out of scope, so no call can reach it afterwards.
    CoDisconnectObject(&later, 0);
}

// Must stay the last test of the file: it restarts the console.
TEST_F(ConsoleProcess, JobIdsKeepRisingAcrossConsoleRuns)
{
    unsigned long before = Commit(JobRequest());
    ASSERT_NE(0u, before);
    ASSERT_TRUE(WaitFinished(*s_receiver, before));
    StopConsole();
    StartConsole();
    ASSERT_TRUE(RegisterApplication(kReceiverProgId));
    unsigned long after = Commit(JobRequest());
    // The first id after the restart follows directly on the last one before it, with no gap and
    // no repetition.
    EXPECT_EQ(before + 1, after);
    ASSERT_TRUE(WaitFinished(*s_receiver, after));
}

}  // namespace

// The program that the console starts by automation: offers its
// notification object through a class object, and after SetLogonInfoEx
// registers like the trace manager does (running-object table, then
// RegisterApplication).  Writes what happened to `resultPath`, signals the
// test's event after the job's final notification and ends.
int AutomationReceiverMain(const char* resultPath)
{
    // In a single-threaded apartment incoming calls arrive through this thread's message loop, so
    // the class object and the receiver are served only while the program pumps messages or waits
    // in a COM call.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Static because the methods of the local class below use it, and a local class cannot refer
    // to automatic variables of the function around it.
    static Receiver receiver;
    struct Factory : IClassFactory {
        HRESULT WINAPI QueryInterface(REFIID iid, void** out) override
        {
            if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
                *out = this;
                return S_OK;
            }
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The factory lives on the stack until the function ends, so its reference count means
        // nothing and fixed values are returned.
        ULONG WINAPI AddRef() override { return 2; }
        ULONG WINAPI Release() override { return 1; }
        HRESULT WINAPI CreateInstance(IUnknown*, REFIID iid, void** out) override
        {
            // Every request yields the same object. The one that receives SetLogonInfoEx is
            // therefore also the one that is later put into the running-object table and notified.
            return receiver.QueryInterface(iid, out);
        }
        HRESULT WINAPI LockServer(BOOL) override { return S_OK; }
    } factory;
    FILE* out = fopen(resultPath, "w");
    if (!out)
        return 2;
    DWORD classCookie = 0, rotCookie = 0;
    // From here on the console's attempt to create the object can succeed. The results file is
    // opened earlier because a notification writes to it directly.
    CoRegisterClassObject(kStartedClsid, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &classCookie);
    bool finished = false;
    receiver.onNotification = [&](const Received& n) {
        fprintf(out, "notification %lu %lu %s\n", n.jobId, n.status, n.node.c_str());
        // Once set the flag stays set; a job's completed, failed or expired status ends the loop
        // below.
        finished = finished || n.status == kCompleted || n.status == kFailed || n.status == kExpired;
    };
    bool registered = false;
    // Stays -1 if SetLogonInfoEx never comes, which tells that case apart from a refused
    // registration, written as 0.
    int registeredAnswer = -1;
    DWORD start = GetTickCount();
    while (!finished && GetTickCount() - start < 60000) {
        // Returns early when the job has ended or when the logon has arrived and registration is
        // due. Otherwise it comes back after a second, so that the overall limit of 60 seconds is
        // checked.
        PumpUntil([&] { return finished || (receiver.logonCalls > 0 && !registered); }, 1000);
        if (receiver.logonCalls > 0 && !registered) {
            // Deferred, as a program starts up after SetLogonInfoEx returned.
            registered = true;
            std::string texts;
            for (size_t i = 0; i < receiver.logonTexts.size(); ++i)
                texts += (i ? "|" : "") + receiver.logonTexts[i];
            fprintf(out, "logon %u %s\n", (unsigned)receiver.logonTexts.size(), texts.c_str());
            RegisterActiveObject(&receiver, kStartedClsid, ACTIVEOBJECT_STRONG, &rotCookie);
            // The console may deliver the queued notifications while this
            // call is still outstanding (they arrive through the message
            // loop of the waiting call), so its answer is written at the end.
            fprintf(out, "registering\n");
            registeredAnswer = RegisterApplication(kStartedProgId) ? 1 : 0;
        }
    }
    fprintf(out, "registered %d\n", registeredAnswer);
    fprintf(out, finished ? "done\n" : "timed out\n");
    // Closed before the event is set, so that the waiting test reads the complete file.
    fclose(out);
    // If no test is waiting the event does not exist, and the program simply ends.
    if (HANDLE done = OpenEventA(EVENT_MODIFY_STATE, FALSE, kDoneEvent)) {
        SetEvent(done);
        CloseHandle(done);
    }
    // Zero when the logon never came, since the object is entered in the table only after it.
    if (rotCookie)
        RevokeActiveObject(rotCookie, nullptr);
    CoRevokeClassObject(classCookie);
    CoUninitialize();
    return 0;
}
