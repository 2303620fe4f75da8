// The collection operations through the real console client and the
// console program: a start, its stop and a delete of formatted data, each
// checked as the node's job script received it (its arguments and the start
// input file, printed by a script of this test and carried back by the
// completed notification) and as the job row the repository holds.
#include "repositoryfixture.h"

#include "fxinit.h"
#include "fxole.h"
#include "fxtesthook.h"
#include "qelapp.h"
#include "qelcollection.h"
#include "qeleventset.h"
#include "qelformat.h"
#include "qelregistrysettings.h"
#include "qelwidetext.h"
#include "welkjobnotify.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

QELApp theApp;

const char kProgID[] = "Ardune.Trace.1.5.5";

// Everything written to the debug output: the log lines go there while no
// log window exists.
std::vector<std::string> g_output;

void RecordOutput(LPCSTR lpszText)
{
    g_output.push_back(lpszText ? lpszText : "");
}

std::string Joined()
{
    std::string all;
    for (const std::string& s : g_output)
        all += s;
    return all;
}

std::string ProgramDirectory()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    return std::string(szPath, n);
}

int RunToEnd(const std::string& commandLine)
{
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    std::string line = commandLine;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    ::WaitForSingleObject(pi.hProcess, 60000);
    DWORD status = (DWORD)-1;
    ::GetExitCodeProcess(pi.hProcess, &status);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return (int)status;
}

// Pumps this thread's messages until done() holds, at most timeoutMs.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

CLSID ClassOf(const char* progId)
{
    CLSID clsid = CLSID_NULL;
    QELWideText wide(progId);
    ::CLSIDFromProgID(wide.GetWide(), &clsid);
    return clsid;
}

bool ConsoleRuns()
{
    IUnknown* unknown = nullptr;
    if (FAILED(::GetActiveObject(ClassOf("ArduneQVXConsole"), nullptr, &unknown)) || !unknown)
        return false;
    unknown->Release();
    return true;
}

std::string ReadUnixFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    fclose(f);
    return text;
}

void WriteUnixFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadWinFile(const std::string& path)
{
    std::string text;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing " + path + ">";
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(h);
    return text;
}

// True when text holds line as a whole line of its own (ended by CR or LF).
bool HasLine(const std::string& text, const std::string& line)
{
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        bool starts = at == 0 || text[at - 1] == '\n';
        size_t end = at + line.size();
        if (starts && (end == text.size() || text[end] == '\r' || text[end] == '\n'))
            return true;
    }
    return false;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

// The notification object of the program's ProgID: the last status and the
// whole output of each job.
class Receiver : public IDispatch
{
public:
    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI GetTypeInfoCount(UINT* p) override
    {
        *p = 0;
        return S_OK;
    }
    HRESULT WINAPI GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT WINAPI GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT WINAPI Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (id == 1 && params->cArgs == 1) {
            const VARIANT& v = V_VT(&params->rgvarg[0]) == (VT_VARIANT | VT_BYREF) ? *V_VARIANTREF(&params->rgvarg[0])
                                                                                  : params->rgvarg[0];
            WelkJobNotifyUnpacker notification(v);
            last[notification.GetJobID()] = notification.GetStatus();
            output[notification.GetJobID()] += notification.GetOutput();
        }
        return S_OK;
    }
    std::map<unsigned long, unsigned long> last;
    std::map<unsigned long, std::string> output;
};

}  // namespace

// The repository fixture's record of messages and log lines, answered from
// the framework's test hook and the debug output: this program runs the
// real message helpers.
void QELSeam::Reset()
{
    FxTestHook::ClearRecords();
    g_output.clear();
}

const std::vector<QELSeamMessage>& QELSeam::Messages()
{
    static std::vector<QELSeamMessage> messages;
    messages.clear();
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        messages.push_back({QELSeamMessage::Text, 0, box.nType, std::string(), (LPCTSTR)box.strText});
    return messages;
}

const std::vector<std::string>& QELSeam::LogLines()
{
    return g_output;
}

std::vector<unsigned> QELSeam::MessageNumbers()
{
    return {};
}

void QELSeam::PushAnswer(int nAnswer)
{
    FxTestHook::PushMessageBoxAnswer(nAnswer);
}

namespace qeltest {
namespace {

// The console program with one node "alpha" whose job script prints its
// arguments and its start input file; the workstation's job script under
// the installation home; a seeded SQLite repository.
class CollectionJobsOnConsole : public RepositoryTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(0, RunToEnd(ProgramDirectory() + "console.exe.so /RegServer"));
        char pattern[] = "/tmp/qelcoljobs.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        s_dir = pattern;
        std::string root = s_dir + "/alpha";
        for (const std::string& d : {root, root + "/var", root + "/var/jobs", root + "/h1", root + "/h1/ovlo",
                                     root + "/h1/ovlo/scripts", root + "/h1/ovlo/scripts/tcl"})
            mkdir(d.c_str(), 0700);
        WriteUnixFile(root + "/homes", "/h1\n");
        WriteUnixFile(root + "/h1/ovlo/scripts/tcl/asndjob.tcl",
                      "puts \"ARGS=[join $argv |]\"\n"
                      "if {$env(ASND_INPUT) ne {}} {\n"
                      "    set f [open $env(ASND_INPUT)]\n"
                      "    fconfigure $f -translation binary\n"
                      "    puts \"INPUT=[read $f]\"\n"
                      "    close $f\n"
                      "}\n"
                      "exit 0\n");
        WriteUnixFile(s_dir + "/console.conf",
                      "[repository]\nuser = qel_demo\npassword = demo_pw\nservice = demo\nrole =\n"
                      "[node alpha]\nroot = " + root + "\ndatabase = ORCL\n");

        // The workstation's own job script only has to exist.
        s_script = std::string(QELRegistrySettings::GetArduneHome().GetString()) + "\\ovlo\\scripts\\tcl\\asndjob.tcl";
        if (::GetFileAttributesA(s_script.c_str()) == INVALID_FILE_ATTRIBUTES) {
            std::string dir = s_script.substr(0, s_script.rfind('\\'));
            for (size_t i = 3; i <= dir.size(); ++i)
                if (i == dir.size() || dir[i] == '\\')
                    ::CreateDirectoryA(dir.substr(0, i).c_str(), nullptr);
            HANDLE h = ::CreateFileA(s_script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, h) << s_script;
            ::CloseHandle(h);
            s_createdScript = true;
        }

        // Notifications of the program's ProgID come to this test; a
        // registration made here is taken away at the end.
        char value[256] = "";
        LONG cb = sizeof(value);
        s_madeProgID = ::RegQueryValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", value, &cb) != ERROR_SUCCESS;
        if (s_madeProgID)
            ::RegSetValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", REG_SZ,
                           "{3F0B2C61-7A4D-4E2B-9C55-2B7E6D1A0C02}", 38);

        ASSERT_FALSE(ConsoleRuns()) << "a console already runs in this Wine prefix";
        // The console logs to its standard error, shared with this program:
        // it goes to a file.
        int logFd = open((s_dir + "/console.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(logFd, 0);
        int savedFd = dup(2);
        dup2(logFd, 2);
        STARTUPINFOA si = {sizeof si};
        std::string line = ProgramDirectory() + "console.exe.so /Config=" + s_dir + "/console.conf";
        BOOL started = ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &s_process);
        dup2(savedFd, 2);
        close(savedFd);
        close(logFd);
        ASSERT_TRUE(started);
        ::CloseHandle(s_process.hThread);
        ASSERT_TRUE(PumpUntil(
            [] { return ConsoleRuns() || ::WaitForSingleObject(s_process.hProcess, 0) == WAIT_OBJECT_0; }, 30000));
        ASSERT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(s_process.hProcess, 0)) << ReadUnixFile(s_dir + "/console.log");
        ASSERT_TRUE(SUCCEEDED(::RegisterActiveObject(&s_receiver, ClassOf(kProgID), ACTIVEOBJECT_STRONG, &s_cookie)));
        ConsoleDriverRegister();
    }

    static void ConsoleDriverRegister()
    {
        // RegisterApplication as the document does it, through the
        // console's automation object.
        IUnknown* unknown = nullptr;
        ASSERT_TRUE(SUCCEEDED(::GetActiveObject(ClassOf("ArduneQVXConsole"), nullptr, &unknown)));
        IDispatch* console = nullptr;
        unknown->QueryInterface(IID_IDispatch, (void**)&console);
        unknown->Release();
        ASSERT_NE(nullptr, console);
        QELWideText name("RegisterApplication");
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name.GetWide())};
        DISPID id = 0;
        ASSERT_EQ(S_OK, console->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        QELWideText progId(kProgID);
        VARIANT arg;
        ::VariantInit(&arg);
        V_VT(&arg) = VT_BSTR;
        V_BSTR(&arg) = ::SysAllocString(progId.GetWide());
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        VARIANT result;
        ::VariantInit(&result);
        EXPECT_EQ(S_OK, console->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                        nullptr, nullptr));
        ::VariantClear(&arg);
        ::VariantClear(&result);
        console->Release();
    }

    static void TearDownTestSuite()
    {
        if (s_cookie)
            ::RevokeActiveObject(s_cookie, nullptr);
        if (s_process.hProcess) {
            HWND window = ::FindWindowA("ArduneQVXConsoleWindow", nullptr);
            if (window)
                ::PostMessageA(window, WM_CLOSE, 0, 0);
            if (!PumpUntil([] { return ::WaitForSingleObject(s_process.hProcess, 0) == WAIT_OBJECT_0; }, 20000)) {
                ADD_FAILURE() << "the console did not end";
                ::TerminateProcess(s_process.hProcess, 9);
            }
            ::CloseHandle(s_process.hProcess);
            s_process.hProcess = nullptr;
        }
        ::CoDisconnectObject(&s_receiver, 0);
        if (s_madeProgID)
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5");
        if (s_createdScript)
            ::DeleteFileA(s_script.c_str());
        if (!s_dir.empty())
            nftw(s_dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    void SetUp() override
    {
        RepositoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousHook = AfxSetDebugOutputHook(RecordOutput);
        FxTestHook::Enable(TRUE);
        ASSERT_NO_FATAL_FAILURE(Seed());
    }

    void TearDown() override
    {
        for (const std::string& path : m_inputFiles)
            ::DeleteFileA(path.c_str());
        while (!m_choices.IsEmpty())
            delete m_choices.RemoveHead();
        FxTestHook::Enable(FALSE);
        AfxSetDebugOutputHook(m_previousHook);
        RepositoryTest::TearDown();
    }

    // The job row of type nType for record nRecordID: its id and input file.
    std::pair<unsigned long, std::string> JobRow(int nRecordID, int nType)
    {
        Rows rows = Query("SELECT job_id, job_input_filename, job_status FROM qel_cli_job "
                          "WHERE job_collection_id=:1 AND job_type=:2", {I(nRecordID), I(nType)}, "ITI");
        EXPECT_EQ(1u, rows.size()) << "one job row of type " << nType;
        if (rows.size() != 1)
            return {0, ""};
        EXPECT_EQ("0", rows[0][2]);
        return {std::stoul(rows[0][0]), rows[0][1]};
    }

    // What the node's script printed for job id, once it completed.
    std::string NodeOutput(unsigned long id)
    {
        bool done = PumpUntil(
            [id] {
                auto it = s_receiver.last.find(id);
                return it != s_receiver.last.end() && (it->second == 5 || it->second == 6);
            },
            30000);
        EXPECT_TRUE(done) << ReadUnixFile(s_dir + "/console.log");
        EXPECT_EQ(6u, s_receiver.last[id]) << s_receiver.output[id];
        return s_receiver.output[id];
    }

    static std::string s_dir, s_script;
    static bool s_createdScript, s_madeProgID;
    static PROCESS_INFORMATION s_process;
    static Receiver s_receiver;
    static DWORD s_cookie;

    AFX_DEBUG_OUTPUT_HOOK m_previousHook = nullptr;
    CObList m_choices;
    std::vector<std::string> m_inputFiles;
};

std::string CollectionJobsOnConsole::s_dir;
std::string CollectionJobsOnConsole::s_script;
bool CollectionJobsOnConsole::s_createdScript = false;
bool CollectionJobsOnConsole::s_madeProgID = false;
PROCESS_INFORMATION CollectionJobsOnConsole::s_process;
Receiver CollectionJobsOnConsole::s_receiver;
DWORD CollectionJobsOnConsole::s_cookie = 0;

TEST_P(CollectionJobsOnConsole, StartStopAndDeleteReachTheNodeAsSentAndAreRecorded)
{
    // Start: the wizard's record with a full format to the destination.
    m_choices.AddTail(new QELEventSetChoice("kernel", "base", "kernel.fdf", "1", 1, "1.0"));
    QELUserLimitList users;
    QELEventLimitList events;
    QELCollection wizard("col_con", "alpha", "/opt/ardune", "desc", "col_con.cdf", "5", "fmtuser", "fmtpw", "orcl",
                         "/R=I", "Full", "100", "60", &m_choices, &users, &events);
    ASSERT_TRUE(wizard.Start()) << Joined();
    m_inputFiles.push_back(wizard.GetStartInputFile().GetString());
    int collectionID = -1;
    ASSERT_TRUE(QELCollection::GetID("col_con", collectionID).Succeeded());
    auto start = JobRow(collectionID, 1);
    ASSERT_NE(0u, start.first);
    EXPECT_EQ(wizard.GetStartInputFile().GetString(), start.second);
    std::string out = NodeOutput(start.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asndsc|/opt/ardune|60|30|1")) << out;
    const std::string startInput = ReadWinFile(start.second);
    EXPECT_NE(std::string::npos, startInput.find("password= fmtpw\r\n")) << startInput;
    EXPECT_NE(std::string::npos, out.find("INPUT=" + startInput)) << out;

    // Stop: the loaded record names its start job.
    QELCollection loaded;
    ASSERT_TRUE(loaded.Create(collectionID).Succeeded());
    ASSERT_TRUE(loaded.Stop()) << Joined();
    m_inputFiles.push_back(loaded.GetStartInputFile().GetString());
    auto stop = JobRow(collectionID, 2);
    ASSERT_NE(0u, stop.first);
    out = NodeOutput(stop.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asndcc|/opt/ardune|" + std::to_string(start.first))) << out;
    EXPECT_NE(std::string::npos, out.find("INPUT=" + ReadWinFile(loaded.GetStartInputFile().GetString()))) << out;

    // Delete formatted data: the password goes as a parameter only.
    int formatID = 0;
    ASSERT_TRUE(QELFormat::RepositoryInsert("col_con", "07-Dec-2026 09.00.00 AM", "scott", "tiger", "orcl", 0, 3,
                                            formatID).Succeeded());
    QELFormatMgr runs;
    ASSERT_TRUE(runs.GetFormats("col_con").Succeeded());
    QELCollection again;
    ASSERT_TRUE(again.Create(collectionID).Succeeded());
    g_output.clear();
    long first = 0, last = 0, count = 0;
    ASSERT_TRUE(again.DeleteFormattedData(runs, nullptr, nullptr, &first, &last, &count)) << Joined();
    EXPECT_EQ(1, count);
    EXPECT_EQ(first, last);
    auto del = JobRow(formatID, 5);
    EXPECT_EQ((unsigned long)last, del.first);
    EXPECT_EQ("", del.second);
    out = NodeOutput(del.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asnddfd|/opt/ardune|col_con|scott|tiger|orcl")) << out;
    EXPECT_EQ(std::string::npos, out.find("INPUT=")) << "no input file";
    for (const std::string& line : g_output)
        EXPECT_EQ(std::string::npos, line.find("tiger")) << "the log masks the password: " << line;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CollectionJobsOnConsole, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace
}  // namespace qeltest

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR)"", SW_HIDE);
    if (!AfxOleInit())
        return 2;
    // The language resource library beside the program, as the start-up
    // loads it (the notification ProgID is one of its strings).
    HINSTANCE hQelr = ::LoadLibraryA((ProgramDirectory() + "qelr.dll").c_str());
    if (hQelr == NULL)
        return 3;
    AfxSetResourceHandle(hQelr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
