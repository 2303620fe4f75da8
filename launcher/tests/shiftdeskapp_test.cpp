// The launcher's whole run, in the test's process and as a program: the
// registry keys of the Java runtime and the tool seeded by each test (and
// put back), a stand-in runtime that writes the arguments it was started
// with, the console program with and without a logon, and the DEBUG dialog
// and the message boxes answered by the test.
#include "shiftdesktestapp.h"

#include "shiftdeskinstall.h"

#include "qeltestsupport.h"

#include "fxtesthook.h"
#include "shiftdesk_res.h"

#include <sddl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace shiftfix;

const char kDialogCaption[] = "Debug Application Startup";

// The password holds a blank and a double quote, so the command line has to enclose the whole
// argument and escape the quote. Its 10 characters become 11 in the written form below, and the
// mask tests count on that difference.
const char kConsoleWithLogon[] = "[repository]\n"
                                 "user = shift_user\n"
                                 "password = p4ss \"word\n"
                                 "service = ledger\n"
                                 "role = SYSOPER\n";
// The password as the command line writes it (inside a quoted argument).
const char kWrittenPassword[] = "p4ss \\\"word";

// Writes a value of another type.
void SetClassesRawValue(const std::string& key, const char* name, DWORD dwType, const void* pData, DWORD cb)
{
    HKEY hKey = nullptr;
    // Creates the key or opens an existing one, so a case can replace a text value with one of
    // another type. A failed assertion leaves just this helper; a caller that must stop too wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &hKey, nullptr));
    ::RegSetValueExA(hKey, *name ? name : nullptr, 0, dwType, (const BYTE*)pData, cb);
    ::RegCloseKey(hKey);
}

// Removes one value and leaves its key in place, unlike the RegDeleteTreeA calls in the cases
// below, which take the key away as well. An empty name stands for the key's default value, and a
// key that can't be opened is passed over silently.
void DeleteClassesValue(const std::string& key, const char* name)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueA(hKey, *name ? name : nullptr);
    ::RegCloseKey(hKey);
}

// Gives key the access rights of sddl (a security descriptor's text).
bool SetClassesKeySecurity(const std::string& key, const char* sddl)
{
    PSECURITY_DESCRIPTOR pSD = nullptr;
    // The conversion allocates the descriptor, which is why the function frees it with LocalFree
    // after use, whether or not the key could be opened.
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &pSD, nullptr))
        return false;
    HKEY hKey = nullptr;
    bool bDone = false;
    // Asks for WRITE_DAC and nothing more. Once the key has been made read-only, a request for
    // KEY_ALL_ACCESS is refused, while the key's owner may still change its access list, so the
    // same helper can both lock the key and open it up again.
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, WRITE_DAC, &hKey) == ERROR_SUCCESS)
    {
        bDone = ::RegSetKeySecurity(hKey, DACL_SECURITY_INFORMATION, pSD) == ERROR_SUCCESS;
        ::RegCloseKey(hKey);
    }
    ::LocalFree(pSD);
    return bDone;
}

// Answers the DEBUG dialog when it opens on this thread (a hook sees its
// WM_INITDIALOG done, with its edit filled): records what it shows and
// lets the test's function edit it and choose the button.
class DebugDialogAnswer
{
public:
    explicit DebugDialogAnswer(std::function<int(HWND hEdit)> answer) : m_answer(std::move(answer))
    {
        // A hook procedure gets no pointer of the caller's, so it finds the object through this
        // static. It is set before the hook goes in, and there is room for one answer object at a
        // time: a second would take the first one's place.
        s_pActive = this;
        // WH_CALLWNDPROCRET calls the hook after the window procedure has handled a message. With
        // WH_CALLWNDPROC the edit would still be empty at WM_INITDIALOG. The thread id limits the
        // hook to windows of the test's own thread.
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~DebugDialogAnswer()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
    }
    // A copy would remove the same hook a second time and clear s_pActive while the other object
    // still needs it.
    DebugDialogAnswer(const DebugDialogAnswer&) = delete;
    DebugDialogAnswer& operator=(const DebugDialogAnswer&) = delete;

    int m_nShown = 0;
    std::string m_strShown;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        DebugDialogAnswer* pThis = s_pActive;
        const CWPRETSTRUCT* pMsg = (const CWPRETSTRUCT*)lParam;
        // Other dialogs on the thread get WM_INITDIALOG too, so the caption decides whether this
        // is the one to answer.
        if (nCode == HC_ACTION && pThis != nullptr && pMsg->message == WM_INITDIALOG &&
            WindowText(pMsg->hwnd) == kDialogCaption)
        {
            HWND hDlg = pMsg->hwnd;
            HWND hEdit = ::GetDlgItem(hDlg, IDC_SHIFTDESK_COMMANDLINE);
            ++pThis->m_nShown;
            pThis->m_strShown = WindowText(hEdit);
            // The test's function runs before the click is queued, so text it puts into the edit
            // is there when the button is handled. The click is posted, not sent, so that the
            // dialog finishes opening before it is told to close.
            int nButton = pThis->m_answer(hEdit);
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nButton));
        }
        // Messages are passed on whether or not they were the dialog's, so other hooks on the
        // thread keep working.
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    std::function<int(HWND)> m_answer;
    HHOOK m_hHook = nullptr;
    static DebugDialogAnswer* s_pActive;
};

DebugDialogAnswer* DebugDialogAnswer::s_pActive = nullptr;

// The launcher over a seeded installation: the runtime's program folder
// has a blank in its name and a decoy program where the folder's name is
// cut at the blank, the class paths and the home have blanks, java.exe is
// on the search path, and the stand-in runtime writes its arguments to a
// file of the test's.
class ShiftDeskRun : public ::testing::Test, protected ShiftDeskInstallation
{
protected:
    void SetUp() override
    {
        // A fatal failure in Install ends SetUp here, and googletest then skips the test's body,
        // so no launcher run happens over a half-seeded registry. TearDown still runs.
        ASSERT_NO_FATAL_FAILURE(Install());
        FxTestHook::Enable(TRUE);
    }

    // The installation's PATH, variable and keys go back with its end.
    void TearDown() override
    {
        FxTestHook::Enable(FALSE);
        // Reached also by tests that started no console and by those that stopped it themselves,
        // so Stop has to cope with both.
        m_console.Stop();
    }

    void StartConsole(const std::string& config)
    {
        std::string why;
        ASSERT_TRUE(m_console.Start(config, &why)) << why;
    }

    // One run in this process; the stand-in's file of an earlier run is
    // gone first.
    int Run(const std::string& commandLine)
    {
        ::DeleteFileA(m_out.c_str());
        // Some tests run the launcher several times and expect exactly one box from a run; without
        // this, boxes of the earlier runs would be counted again.
        FxTestHook::ClearRecords();
        return TestApp().Run(commandLine);
    }

    // The logon part for kConsoleWithLogon as the started program reads it: the password has its
    // plain quote again, without the backslash of kWrittenPassword. The order is that of the
    // command line, because the tests compare whole argument lists.
    static std::vector<std::string> ConsoleLogon()
    {
        return { "-DUSERNAME=shift_user", "-DPASSWORD=p4ss \"word", "-DSERVICE=ledger", "-DCONNECTAS=SYSOPER" };
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
            texts.push_back((LPCTSTR)box.strText);
        return texts;
    }

    ConfiguredConsole m_console;
};

TEST_F(ShiftDeskRun, WithoutConsoleStartsTheRuntimeWithoutLogonPart)
{
    EXPECT_EQ(kShiftDeskStarted, Run(""));
    std::vector<std::string> lines = Started();
    // Both the first line and the range starting at begin() + 1 are used below, which needs at
    // least one line.
    ASSERT_FALSE(lines.empty());
    // Each path with a blank is one argument; the empty logon part leaves
    // two blanks after the home, the empty debug part two before
    // -DREPOSITORY.
    EXPECT_EQ(Expected(m_jrew), std::vector<std::string>(lines.begin() + 1, lines.end()));
    // The raw line is checked beside the split arguments because splitting swallows runs of
    // blanks: the doubled blanks of the empty parts show up nowhere else.
    const std::string& raw = lines[0];
    EXPECT_EQ(0u, raw.find("\"" + m_jrew + "\" -classpath "));
    EXPECT_NE(std::string::npos, raw.find(" -DJDBC_PROTOCOL=thin  -DREPOSITORY \"-DARDUNE_HOME="));
    EXPECT_NE(std::string::npos, raw.find(m_home + "\"  " + kMain + " " + kMain));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ShiftDeskRun, RegistersTheServerShellAtEveryRun)
{
    // The key has to be absent beforehand; otherwise the values found after the run could be left
    // over from an earlier registration and would prove nothing.
    ASSERT_EQ("<missing>", ClassesValue("WelkjJRE.Document\\CLSID"));
    EXPECT_EQ(kShiftDeskStarted, Run(""));
    EXPECT_EQ("{A2941FC1-36F0-4E3D-A110-41BD0A3CCF13}", ClassesValue("WelkjJRE.Document\\CLSID"));
    EXPECT_EQ("WelkjJRE.Document", ClassesValue(std::string(kClassKey) + "\\ProgID"));
    EXPECT_NE("<missing>", ClassesValue(std::string(kClassKey) + "\\LocalServer32"));
    Started();
}

TEST_F(ShiftDeskRun, ParametersSetTheContextOnlyForTheKnownTypes)
{
    struct Case
    {
        const char* id;
        const char* commandLine;
        const char* service;
        const char* type;
    };
    // The service counts only together with a type spelled exactly DATABASE or NODE; otherwise
    // both properties stay empty. The order of the two parameters doesn't matter, and a value runs
    // from the first equals sign on, so "service=a=b" gives "a=b".
    const Case cases[] = {
        { "database-then-service", "type=DATABASE service=LEDGER", "LEDGER", "DATABASE" },
        { "service-then-node", "service=LEDGER type=NODE", "LEDGER", "NODE" },
        { "type-in-lower-case", "type=database service=LEDGER", "", "" },
        { "other-type", "type=CLUSTER service=LEDGER", "", "" },
        { "service-without-type", "service=LEDGER", "", "" },
        { "key-with-capital-ignored", "Service=LEDGER type=NODE", "", "NODE" },
        { "switch-with-equals-ignored", "/service=LEDGER type=NODE", "", "NODE" },
        { "value-with-equals", "service=a=b type=NODE", "a=b", "NODE" },
        { "empty-value", "service= type=DATABASE", "", "DATABASE" },
        { "framework-switches-ignored", "-Embedding /Automation type=NODE service=LEDGER", "LEDGER", "NODE" },
        // A value with blanks stays one property: it cannot add options or
        // another main class.
        { "value-with-blanks", "\"service=x -Devil=1 other.Main\" type=NODE", "x -Devil=1 other.Main", "NODE" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(kShiftDeskStarted, Run(c.commandLine));
        EXPECT_EQ(Expected(m_jrew, c.service, c.type), StartedArgs());
    }
}

TEST_F(ShiftDeskRun, TraceAloneChangesNothingDebugWithTraceStartsJavaFromTheSearchPath)
{
    EXPECT_EQ(kShiftDeskStarted, Run("/TRACE"));
    EXPECT_EQ(Expected(m_jrew), StartedArgs());

    // Stays in place for both DEBUG runs below, since the dialog opens in each and would otherwise
    // wait for a click.
    DebugDialogAnswer answer([](HWND) { return IDOK; });
    // The switches are taken with a dash or a slash and in any mix of cases. DEBUG also changes
    // the program from jrew.exe to the java.exe of the search path.
    EXPECT_EQ(kShiftDeskStarted, Run("-debug /tRaCe"));
    EXPECT_EQ(1, answer.m_nShown);
    EXPECT_EQ(Expected(m_java, "", "", { "-DDEBUG_FLAGS=MSG,TRC", "-DFILETRACE=TRUE" }), StartedArgs());

    EXPECT_EQ(kShiftDeskStarted, Run("/DEBUG"));
    EXPECT_EQ(Expected(m_java, "", "", { "-DDEBUG_FLAGS=MSG,TRC" }), StartedArgs());
}

TEST_F(ShiftDeskRun, ConsoleLogonBecomesTheLogonPartUnlessItHasNoUser)
{
    struct Case
    {
        const char* id;
        const char* config;
        bool bLogon;
    };
    // The last case has a password and a service but an empty user, which must drop the whole
    // logon part and not just -DUSERNAME.
    const Case cases[] = {
        { "with-logon", kConsoleWithLogon, true },
        { "without-repository-section", "# no repository\n", false },
        { "empty-user", "[repository]\nuser =\npassword = secret\nservice = ledger\nrole =\n", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        ASSERT_NO_FATAL_FAILURE(StartConsole(c.config));
        EXPECT_EQ(kShiftDeskStarted, Run("type=NODE service=LEDGER"));
        std::vector<std::string> args = StartedArgs();
        EXPECT_EQ(Expected(m_jrew, "LEDGER", "NODE", {}, c.bLogon ? ConsoleLogon() : std::vector<std::string>()),
                  args);
        // The comparison above would already fail on an extra argument; this one looks for the
        // password of the empty-user case inside every argument, wherever it might turn up.
        for (const std::string& arg : args)
            EXPECT_EQ(std::string::npos, arg.find("secret"));
        // The next case starts the console again with its own configuration.
        m_console.Stop();
    }
}

TEST_F(ShiftDeskRun, DebugDialogMasksThePasswordAndContinueStartsWithTheRealOne)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole(kConsoleWithLogon));
    DebugDialogAnswer answer([](HWND) { return IDOK; });
    EXPECT_EQ(kShiftDeskStarted, Run("/DEBUG"));
    ASSERT_EQ(1, answer.m_nShown);
    // The mask is as long as the written form, not the password itself: 11 asterisks for the 10
    // characters, as the escaping backslash is covered too.
    const std::string mask(strlen(kWrittenPassword), '*');
    EXPECT_NE(std::string::npos, answer.m_strShown.find("\"-DPASSWORD=" + mask + "\" -DSERVICE=ledger"))
        << answer.m_strShown;
    EXPECT_EQ(std::string::npos, answer.m_strShown.find("p4ss"));
    EXPECT_EQ(Expected(m_java, "", "", { "-DDEBUG_FLAGS=MSG,TRC" }, ConsoleLogon()), StartedArgs());
}

TEST_F(ShiftDeskRun, DebugDialogTakesWhatTheUserTyped)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole(kConsoleWithLogon));
    const std::string mask(strlen(kWrittenPassword), '*');
    // Replaces just the asterisks, so the quotes around the argument stay. The text becomes
    // \"-DPASSWORD=typed1\", which no longer holds the mask and is therefore passed on unchanged;
    // the program reads it as -DPASSWORD=typed1.
    DebugDialogAnswer answer([&](HWND hEdit) {
        std::string text = WindowText(hEdit);
        size_t at = text.find(mask);
        if (at != std::string::npos)
            text.replace(at, mask.size(), "typed1");
        ::SetWindowTextA(hEdit, text.c_str());
        return IDOK;
    });
    EXPECT_EQ(kShiftDeskStarted, Run("/DEBUG"));
    ASSERT_EQ(1, answer.m_nShown);
    std::vector<std::string> logon = ConsoleLogon();
    logon[1] = "-DPASSWORD=typed1";
    EXPECT_EQ(Expected(m_java, "", "", { "-DDEBUG_FLAGS=MSG,TRC" }, logon), StartedArgs());
}

TEST_F(ShiftDeskRun, ExitInTheDebugDialogStartsNothing)
{
    // IDCANCEL is the dialog's exit button. The run ends with its own code and shows no message
    // box, since leaving is no error.
    DebugDialogAnswer answer([](HWND) { return IDCANCEL; });
    EXPECT_EQ(kShiftDeskCancelled, Run("/DEBUG"));
    EXPECT_EQ(1, answer.m_nShown);
    EXPECT_TRUE(NothingStarted());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ShiftDeskRun, AMissingOrForeignRegistryValueIsNamedAndEndsTheRun)
{
    const std::string vistral = kVistral;
    const DWORD dwNumber = 30;
    const BYTE bytes[] = { 'C', ':', '\\' };
    struct Case
    {
        const char* id;
        std::function<void()> spoil;
        std::string named;
    };
    // The expected text is the key, a backslash and the value's name, so a default value ends in a
    // bare backslash. With the whole runtime key gone, both its values are missing, yet only
    // BINPATH is named: the run ends at the first value it can't read. Values that exist but
    // aren't text, or are too long, are reported in the same way as missing ones.
    const std::vector<Case> cases = {
        { "version-missing", [&] { DeleteClassesValue(vistral + "\\JRE_Requirements\\VERSION", ""); },
          vistral + "\\JRE_Requirements\\VERSION\\" },
        { "runtime-key-missing", [&] { ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kRuntimePaths); },
          std::string(kRuntimePaths) + "\\BINPATH" },
        { "runtime-classpath-missing", [&] { DeleteClassesValue(kRuntimePaths, "CLASSPATH"); },
          std::string(kRuntimePaths) + "\\CLASSPATH" },
        { "tool-classpath-missing", [&] { DeleteClassesValue(vistral + "\\Paths\\CLASSPATH", ""); },
          vistral + "\\Paths\\CLASSPATH\\" },
        { "home-missing", [&] { ::RegDeleteTreeA(HKEY_CLASSES_ROOT, (vistral + "\\Paths\\ARDUNE_HOME").c_str()); },
          vistral + "\\Paths\\ARDUNE_HOME\\" },
        { "timeout-missing", [&] { ::RegDeleteTreeA(HKEY_CLASSES_ROOT, (vistral + "\\Timeout").c_str()); },
          vistral + "\\Timeout\\" },
        { "timeout-a-number",
          [&] { SetClassesRawValue(vistral + "\\Timeout", "", REG_DWORD, &dwNumber, sizeof(dwNumber)); },
          vistral + "\\Timeout\\" },
        { "binpath-binary", [&] { SetClassesRawValue(kRuntimePaths, "BINPATH", REG_BINARY, bytes, sizeof(bytes)); },
          std::string(kRuntimePaths) + "\\BINPATH" },
        { "home-too-long",
          [&] { SetClassesValue(vistral + "\\Paths\\ARDUNE_HOME", "", std::string(8200, 'h')); },
          vistral + "\\Paths\\ARDUNE_HOME\\" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Each case spoils one thing in an otherwise complete installation, and Seed at the end of
        // the loop puts the values back. Without that, a later case would report the fault of an
        // earlier one.
        c.spoil();
        EXPECT_EQ(kShiftDeskRegistryFailed, Run(""));
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_STREQ(("Invalid or Missing Key: " + c.named).c_str(), boxes[0].strText);
        EXPECT_EQ((UINT)(MB_OK | MB_ICONSTOP), boxes[0].nType);
        EXPECT_TRUE(NothingStarted());
        ASSERT_NO_FATAL_FAILURE(Seed());
    }
}

TEST_F(ShiftDeskRun, ReadsKeysThatAStandardUserMayOnlyRead)
{
    const std::string key = std::string(kVistral) + "\\Timeout";
    // Everyone may read the key; nobody may change it.
    ASSERT_TRUE(SetClassesKeySecurity(key, "D:P(A;;KR;;;WD)"));
    HKEY hKey = nullptr;
    // Proves that the restriction holds for the account running the tests. If the key could still
    // be opened for writing, the run below would succeed without showing that read access is
    // enough.
    ASSERT_EQ(ERROR_ACCESS_DENIED, ::RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &hKey));
    EXPECT_EQ(kShiftDeskStarted, Run(""));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Expected(m_jrew), StartedArgs());
    // Full access comes back before the fixture ends, because its clean-up has to change the key.
    SetClassesKeySecurity(key, "D:P(A;;KA;;;WD)");
}

TEST_F(ShiftDeskRun, AnExecutableThatIsNotFoundIsNamed)
{
    // The folder is not created here, so the path built from BINPATH leads to no jrew.exe.
    const std::string empty = WindowsPath(m_tmp.Path() + "/empty");
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(kRuntimePaths, "BINPATH", empty));
    EXPECT_EQ(kShiftDeskNotFound, Run(""));
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ(("Error: " + empty + "\\jrew.exe Not Found.").c_str(), boxes[0].strText);
    EXPECT_EQ((UINT)MB_OK, boxes[0].nType);
    EXPECT_TRUE(NothingStarted());

    // DEBUG looks for java.exe on the search path only.
    ::SetEnvironmentVariableA("PATH", m_savedPath.c_str());
    // The answer is set up although no dialog is expected: if one did open, the test would fail on
    // the count below and not hang.
    DebugDialogAnswer answer([](HWND) { return IDOK; });
    EXPECT_EQ(kShiftDeskNotFound, Run("/DEBUG"));
    EXPECT_EQ(std::vector<std::string>{ "Error: java.exe Not Found." }, BoxTexts());
    EXPECT_EQ(0, answer.m_nShown);
}

TEST_F(ShiftDeskRun, AFailedStartNamesTheExecutableAndTheReason)
{
    // Found, but no program: the system refuses to start it.
    const std::string bad = WindowsPath(m_tmp.Path() + "/bad");
    MakeDirectories(m_tmp.Path() + "/bad");
    // The file exists and so gets past the check that reports "Not Found"; the failure comes when
    // the system tries to run its text as a program.
    WriteUnixFile(m_tmp.Path() + "/bad/jrew.exe", "not a program\n");
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(kRuntimePaths, "BINPATH", bad));
    EXPECT_EQ(kShiftDeskStartFailed, Run(""));
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    const std::string text = (LPCTSTR)boxes[0].strText;
    const std::string prefix = "Error: " + bad + "\\jrew.exe could not be started: ";
    EXPECT_EQ(0u, text.find(prefix)) << text;
    // The reason is the system's own wording and may differ, so the test asks only that some text
    // follows the prefix.
    EXPECT_GT(text.size(), prefix.size());
    EXPECT_EQ((UINT)(MB_OK | MB_ICONSTOP), boxes[0].nType);
}

TEST_F(ShiftDeskRun, LongCommandLinesStartWholeUpToTheSystemLimit)
{
    // Far past 2048 characters: started, nothing cut.
    const std::string service(6000, 's');
    EXPECT_EQ(kShiftDeskStarted, Run("type=NODE service=" + service));
    EXPECT_EQ(Expected(m_jrew, service, "NODE"), StartedArgs());

    // Past what the system starts: a message, no start.
    const std::string huge(33000, 's');
    // The service value of 33000 characters alone is past kShiftDeskMaxCommandLine (32766),
    // whatever the paths of the installation add.
    EXPECT_EQ(kShiftDeskTooLong, Run("type=NODE service=" + huge));
    std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(0u, texts[0].find("The command line of " + m_jrew + " is too long to start: ")) << texts[0];
    EXPECT_TRUE(NothingStarted());
}

TEST_F(ShiftDeskRun, AsAProgramStartsTheRuntimeWithTheConsoleLogon)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole(kConsoleWithLogon));
    ::DeleteFileA(m_out.c_str());
    // This run is a process of its own, so the boxes FxTestHook records in the test's process
    // don't cover it; they come back in run.boxes, and the result code comes back as the exit
    // code.
    ProgramRun run = RunAnsweringBoxes(ProgramDirectory() + "shiftdesk.exe.so type=DATABASE service=LEDGER");
    EXPECT_EQ(kShiftDeskStarted, run.nExitCode);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(Expected(m_jrew, "LEDGER", "DATABASE", {}, ConsoleLogon()), StartedArgs());
    // The program registered itself as the server.
    EXPECT_EQ(ProgramDirectory() + "shiftdesk.exe.so", ClassesValue(std::string(kClassKey) + "\\LocalServer32"));
}

TEST_F(ShiftDeskRun, AsAProgramEndsWithAFailureCodeAfterARegistryFailure)
{
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, (std::string(kVistral) + "\\Timeout").c_str());
    ::DeleteFileA(m_out.c_str());
    ProgramRun run = RunAnsweringBoxes(ProgramDirectory() + "shiftdesk.exe.so");
    EXPECT_EQ(kShiftDeskRegistryFailed, run.nExitCode);
    // The key is written out in full here, not built from kVistral, so a change to that constant
    // shows up as a failure.
    EXPECT_EQ(std::vector<std::string>{ "Invalid or Missing Key: ArduneVistral.155\\Timeout\\" }, run.boxes);
    EXPECT_TRUE(NothingStarted());
}

} // namespace
