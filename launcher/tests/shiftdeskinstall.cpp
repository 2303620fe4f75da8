// An installation of the Java runtime and the tool for the launcher's runs
// (see shiftdeskinstall.h).
#include "shiftdeskinstall.h"

#include <string.h>

namespace shiftfix {

const char kVersion[] = "1.1.8";
const char kVistral[] = "ArduneVistral.155";
const char kRuntimePaths[] = "JavaRuntimeEnvironment.1.1.8\\Paths";
const char kClassKey[] = "CLSID\\{A2941FC1-36F0-4E3D-A110-41BD0A3CCF13}";
const char kMain[] = "ardune.ovlo.zub.ZubVis";

// A fatal assertion returns only from this function, so a caller that must stop too wraps the call
// in ASSERT_NO_FATAL_FAILURE, as Seed does. The stored size counts the terminating null, which
// REG_SZ data includes.
void SetClassesValue(const std::string& key, const char* name, const std::string& text)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &hKey, nullptr))
        << key;
    ::RegSetValueExA(hKey, *name ? name : nullptr, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
    ::RegCloseKey(hKey);
}

std::string EnvironmentValue(const char* name)
{
    char value[8192];
    DWORD n = ::GetEnvironmentVariableA(name, value, sizeof(value));
    // On success n is the length without the null; for a buffer that is too small it is the size
    // needed, so the upper bound rejects a value that was not copied.
    return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A final line feed adds no empty line, but one in the middle is kept: "a\n\nb\n" gives "a",
    // "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string WindowText(HWND hWnd)
{
    int nLen = ::GetWindowTextLengthA(hWnd);
    // The extra character holds the terminating null. With a length of 0 the zeroed buffer still
    // yields an empty string.
    std::vector<char> text(nLen + 1);
    ::GetWindowTextA(hWnd, text.data(), nLen + 1);
    return std::string(text.data());
}

namespace {

// The visible dialog windows (message boxes) of one process.
struct BoxSearch {
    DWORD dwProcessId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectBoxes(HWND hWnd, LPARAM lParam)
{
    BoxSearch* pSearch = (BoxSearch*)lParam;
    DWORD dwPid = 0;
    char cls[32] = "";
    ::GetWindowThreadProcessId(hWnd, &dwPid);
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    if (dwPid == pSearch->dwProcessId && strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd))
        pSearch->found.push_back(hWnd);
    // TRUE keeps the enumeration going, so several boxes of the process can be found in one pass.
    return TRUE;
}

}  // namespace

ProgramRun RunAnsweringBoxes(const std::string& commandLine)
{
    ProgramRun run;
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a non-const command line, hence the local copy.
    std::string line = commandLine;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return run;
    BoxSearch search = {pi.dwProcessId, {}};
    // Runs once per poll of PumpUntil and searches afresh, since one box may appear only after
    // another was answered. The answer is posted, not sent, so this thread does not wait for the
    // other process to handle it.
    auto answered = [&]() {
        search.found.clear();
        ::EnumWindows(CollectBoxes, (LPARAM)&search);
        for (HWND hBox : search.found) {
            run.boxes.push_back(WindowText(::GetDlgItem(hBox, 0xFFFF)));
            ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        // The zero timeout only tests for the end of the process, so control returns to PumpUntil
        // at once.
        return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
    };
    // After a timeout the process is ended with status 99, but nExitCode keeps its -1, so callers
    // do not see the 99.
    if (PumpUntil(answered, 60000)) {
        DWORD dwStatus = (DWORD)-1;
        ::GetExitCodeProcess(pi.hProcess, &dwStatus);
        run.nExitCode = (int)dwStatus;
    } else {
        ::TerminateProcess(pi.hProcess, 99);
    }
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return run;
}

void ShiftDeskInstallation::Install(const std::string& home)
{
    // The guards are taken before anything is written, so that they hold the state to go back to.
    // Seed writes under the first two keys only; the other two belong to the launcher's own server
    // registration.
    for (const char* key : {kVistral, "JavaRuntimeEnvironment.1.1.8", "WelkjJRE.Document", kClassKey})
        m_guards.emplace_back(new RegistryValueGuard(key));
    ASSERT_FALSE(m_tmp.Path().empty());
    const std::string standIn = ProgramDirectory() + "javastandin.exe.so";
    MakeDirectories(m_tmp.Path() + "/jre/bin dir");
    MakeDirectories(m_tmp.Path() + "/path");
    MakeDirectories(m_tmp.Path() + "/empty");
    m_binDir = WindowsPath(m_tmp.Path() + "/jre/bin dir");
    m_jrew = m_binDir + "\\jrew.exe";
    m_java = WindowsPath(m_tmp.Path() + "/path/java.exe");
    ASSERT_TRUE(::CopyFileA(standIn.c_str(), m_jrew.c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(standIn.c_str(), m_java.c_str(), FALSE));
    // Started unquoted, "...\jre\bin dir\jrew.exe" would run this one.
    ASSERT_TRUE(::CopyFileA(standIn.c_str(), WindowsPath(m_tmp.Path() + "/jre/bin.exe").c_str(), FALSE));
    m_out = WindowsPath(m_tmp.Path() + "/argv.txt");
    m_rtClassPath = WindowsPath(m_tmp.Path() + "/jre lib/rt.jar");
    m_toolClassPath = WindowsPath(m_tmp.Path() + "/zub/zub.jar");
    m_home = home.empty() ? WindowsPath(m_tmp.Path() + "/ardune home") : home;

    m_savedPath = EnvironmentValue("PATH");
    // Set only once the old PATH is saved: if an assertion above ends Install early, the
    // destructor must not overwrite PATH with an empty m_savedPath.
    m_bPathSet = true;
    ::SetEnvironmentVariableA("PATH", (WindowsPath(m_tmp.Path() + "/path") + ";" + m_savedPath).c_str());
    ::SetEnvironmentVariableA("SHIFTDESK_STANDIN_OUT", m_out.c_str());
    ASSERT_NO_FATAL_FAILURE(Seed());
}

ShiftDeskInstallation::~ShiftDeskInstallation()
{
    if (m_bPathSet) {
        ::SetEnvironmentVariableA("PATH", m_savedPath.c_str());
        ::SetEnvironmentVariableA("SHIFTDESK_STANDIN_OUT", nullptr);
    }
    // Releases the guards newest first, an order that the vector's own destruction would not
    // promise.
    while (!m_guards.empty())
        m_guards.pop_back();
}

void ShiftDeskInstallation::Seed()
{
    const std::string vistral = kVistral;
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(vistral + "\\JRE_Requirements\\VERSION", "", kVersion));
    // The runtime's settings are named values of one key, whereas the tool's settings are the
    // default values of separate subkeys.
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(kRuntimePaths, "BINPATH", m_binDir));
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(kRuntimePaths, "CLASSPATH", m_rtClassPath));
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(vistral + "\\Paths\\CLASSPATH", "", m_toolClassPath));
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(vistral + "\\Paths\\ARDUNE_HOME", "", m_home));
    // Expected repeats this number as -DTIMEOUT=30, so the two must change together.
    ASSERT_NO_FATAL_FAILURE(SetClassesValue(vistral + "\\Timeout", "", "30"));
}

std::vector<std::string> ShiftDeskInstallation::Started()
{
    const std::string end = std::string(kMain) + "\n";
    std::string text;
    PumpUntil(
        [&]() {
            text = ReadWinFile(m_out);
            // The size test comes first because the unsigned subtraction would wrap around for a
            // text shorter than the ending.
            return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
        },
        30000);
    return text.compare(0, 9, "<missing ") == 0 ? std::vector<std::string>() : Lines(text);
}

std::vector<std::string> ShiftDeskInstallation::StartedArgs()
{
    std::vector<std::string> lines = Started();
    // Drops the command line, which is the first line. The empty case is split off because begin()
    // + 1 is not valid there.
    return lines.empty() ? lines : std::vector<std::string>(lines.begin() + 1, lines.end());
}

bool ShiftDeskInstallation::NothingStarted() const
{
    // Looks once and does not wait, so the answer counts only when the launcher has already had
    // its chance to start something.
    return ::GetFileAttributesA(m_out.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> ShiftDeskInstallation::Expected(const std::string& exe, const std::string& service,
                                                         const std::string& type,
                                                         const std::vector<std::string>& debug,
                                                         const std::vector<std::string>& logon) const
{
    // The order is part of the expectation: debug properties go between the JDBC protocol and the
    // repository, logon arguments just before the main class. An empty service still gives the
    // argument "-DCONTEXT_SERVICE=".
    std::vector<std::string> args = {exe,
                                     "-classpath",
                                     m_rtClassPath + ";" + m_toolClassPath,
                                     "-noclassgc",
                                     "-DTIMEOUT=30",
                                     "-DCONTEXT_SERVICE=" + service,
                                     "-DCONTEXT_TYPE=" + type,
                                     "-DWELKJBRIDGE=false",
                                     "-DJDBC_PROTOCOL=thin"};
    args.insert(args.end(), debug.begin(), debug.end());
    args.push_back("-DREPOSITORY");
    args.push_back("-DARDUNE_HOME=" + m_home);
    args.insert(args.end(), logon.begin(), logon.end());
    args.push_back(kMain);
    args.push_back(kMain);
    return args;
}

}  // namespace shiftfix
