// Helpers that many test programs share (qeltestsupport.h).
#include "qeltestsupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives tests their surroundings: message pumping with time limits, Unix and Windows files, screen
// pictures, registry and COM lookups, and a console process to talk to. The console part builds on
// the rest: Start launches the program and pumps messages until ConsoleRuns finds its object, and
// Stop asks its window to close and pumps until the process ends. Pumping instead of plain waiting
// matters because COM calls into this thread's apartment arrive as messages. Failures come back as
// return values or placeholder texts, except in the file-making helpers, which use GoogleTest
// assertions.
const DWORD kRunToEndMs = 60000;
const DWORD kConsoleStartMs = 30000;
const DWORD kConsoleEndMs = 20000;

// Callback of the nftw walk in RemoveTree. It returns 0 even when remove fails, because any other
// value would end the walk and leave the remaining entries in place.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

void DispatchWaiting()
{
    MSG msg;
    // PM_REMOVE takes messages until the queue is empty; PeekMessage also delivers calls sent from
    // other threads while it looks.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

std::string ProgramDirectory()
{
    char szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // Cuts the file name off but keeps the separator: "Z:\bin\t.exe" becomes "Z:\bin\". If the
    // module name cannot be had, n is 0 and the result is empty.
    while (n > 0 && szPath[n - 1] != '\\' && szPath[n - 1] != '/')
        --n;
    return std::string(szPath, n);
}

int RunToEnd(const std::string& commandLine)
{
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a non-const command line, hence the copy.
    std::string line = commandLine;
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    ::WaitForSingleObject(pi.hProcess, kRunToEndMs);
    DWORD status = (DWORD)-1;
    ::GetExitCodeProcess(pi.hProcess, &status);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return (int)status;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        DispatchWaiting();
        // Asked before the time check, so the condition is tested at least once even with a
        // timeout of 0.
        if (done())
            return true;
        // The unsigned difference stays right when the tick counter wraps around to 0 between the
        // two readings.
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // Waits for the next message; the short cap lets conditions that no
        // message announces (a file on a node, another process) be seen too.
        DWORD left = timeoutMs - elapsed;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 50 ? left : 50, QS_ALLINPUT);
    }
}

bool PumpUntilEnded(HANDLE hProcess, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        DWORD elapsed = ::GetTickCount() - start;
        // At the limit the process is looked at once more without waiting, so an end that
        // coincides with the timeout still counts.
        if (elapsed >= timeoutMs)
            return ::WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0;
        // Wakes for the process or for a message. WAIT_OBJECT_0 means the process ended; a message
        // gives the next value up, and the loop dispatches and waits again for the time left.
        DWORD r = ::MsgWaitForMultipleObjects(1, &hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0)
            return true;
        DispatchWaiting();
    }
}

std::string MakeTempDir(const char* prefix)
{
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& path)
{
    // The path is empty when a TempDir could not be made. FTW_DEPTH visits a folder's contents
    // before the folder, which remove needs since it deletes only empty folders; FTW_PHYS reports
    // links themselves instead of following them.
    if (!path.empty())
        nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

TempDir::TempDir(const char* prefix) : m_path(MakeTempDir(prefix)) {}

TempDir::~TempDir()
{
    RemoveTree(m_path);
}

void MakeDirectories(const std::string& path)
{
    // Makes one prefix per separator: "/a/b" gives "/a" at 2 and "/a/b" at 4. Starting at 1 skips
    // the empty prefix before a leading slash. The result of mkdir is ignored because existing
    // parents are the usual case; a real failure shows when a file is created there.
    for (size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
            mkdir(path.substr(0, at).c_str(), 0755);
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
    size_t slash = path.rfind('/');
    // A bare name or a file directly under "/" has no folder to make.
    if (slash != std::string::npos && slash > 0)
        MakeDirectories(path.substr(0, slash));
    FILE* f = fopen(path.c_str(), "wb");
    // The assertion returns from this function alone; a caller that must stop too wraps the call
    // in ASSERT_NO_FATAL_FAILURE, as WriteEchoNode does.
    ASSERT_NE(nullptr, f) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string ReadWinFile(const std::string& path)
{
    std::string text;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // Any failure to open gives this text, including a sharing conflict with a handle that has the
    // file open for writing.
    if (h == INVALID_HANDLE_VALUE)
        return "<missing " + path + ">";
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(h);
    return text;
}

std::string WindowsPath(const std::string& unixPath)
{
    // For example, "/tmp/a" becomes "Z:\tmp\a".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

void EnsureWinFile(const std::string& path, bool* pCreated)
{
    *pCreated = false;
    if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    std::string dir = path.substr(0, path.rfind('\\'));
    // Starts at 3 to step over the drive root. For "C:\a\b\f.txt" dir is "C:\a\b", and the folders
    // made are "C:\a" at 4 and "C:\a\b" at 6.
    for (size_t i = 3; i <= dir.size(); ++i)
        if (i == dir.size() || dir[i] == '\\')
            ::CreateDirectoryA(dir.substr(0, i).c_str(), nullptr);
    // CREATE_NEW fails if the file has appeared since the check above, so *pCreated becomes true
    // only for a file this call made.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    ::CloseHandle(h);
    *pCreated = true;
}

bool SaveScreenPicture(const RECT& rc, const std::string& file)
{
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A positive height makes the rows run bottom up, the order a bitmap file uses, so the bits
    // can be written out unchanged.
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pvBits = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    HBITMAP hbm = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    ::BitBlt(hdc, 0, 0, width, height, hScreen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (120 + 31) /
    // 32 * 4 = 16. GdiFlush above completes pending drawing before the bits are read directly.
    const DWORD stride = ((width * 24 + 31) / 32) * 4;
    const DWORD bits = stride * height;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + bits;
    HANDLE h = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    // Headers, then pixels; the chain stops at the first failure, which can leave a partial file
    // behind.
    bool ok = h != INVALID_HANDLE_VALUE && ::WriteFile(h, &fh, sizeof fh, &n, nullptr) &&
              ::WriteFile(h, &bi.bmiHeader, sizeof bi.bmiHeader, &n, nullptr) &&
              ::WriteFile(h, pvBits, bits, &n, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    ::SelectObject(hdc, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hScreen);
    return ok;
}

bool SaveWindowPicture(HWND hWnd, const std::string& defaultFile)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DispatchWaiting();
    ::Sleep(500);   // the X server draws after the window's own painting
    DispatchWaiting();
    const char* named = getenv("QEL_SCREENSHOT_FILE");
    // The rectangle is read after the waits, so it reflects any move or resize handled while
    // pumping.
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return SaveScreenPicture(rc, named ? named : defaultFile);
}

BSTR NewBstr(const char* text)
{
    // With length -1 the count includes the terminator: "abc" gives 4. SysAllocStringLen gets 3
    // and adds room for the terminator itself, so the second conversion of 4 characters fits.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR b = ::SysAllocStringLen(nullptr, (UINT)(n - 1));
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, b, n);
    return b;
}

std::string Narrow(BSTR b)
{
    if (!b)
        return std::string();
    // Converts by the BSTR's own length, so embedded null characters are kept and no terminator is
    // counted. An empty BSTR gives 0 and skips the second call.
    int n = ::WideCharToMultiByte(CP_ACP, 0, b, (int)::SysStringLen(b), nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    if (n)
        ::WideCharToMultiByte(CP_ACP, 0, b, (int)::SysStringLen(b), &s[0], n, nullptr, nullptr);
    return s;
}

std::string ClassesValue(const std::string& key)
{
    char value[512] = "";
    LONG cb = sizeof(value);
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &cb) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

RegistryValueGuard::RegistryValueGuard(const char* pszKey) : m_strKey(pszKey)
{
    char value[512] = "";
    LONG cb = sizeof(value);
    m_bHad = ::RegQueryValueA(HKEY_CLASSES_ROOT, pszKey, value, &cb) == ERROR_SUCCESS;
    m_strValue = value;
}

RegistryValueGuard::~RegistryValueGuard()
{
    // RegSetValueA makes the key again if the test deleted it. A key that was not there before is
    // removed with its subkeys; for one that was, only the default value is put back.
    if (m_bHad)
        ::RegSetValueA(HKEY_CLASSES_ROOT, m_strKey.c_str(), REG_SZ, m_strValue.c_str(), (DWORD)m_strValue.size());
    else
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, m_strKey.c_str());
}

CLSID ClassOf(const char* progId)
{
    // Stays CLSID_NULL when the name does not fit 256 characters with its terminator or is not
    // registered.
    CLSID clsid = CLSID_NULL;
    WCHAR wide[256];
    if (::MultiByteToWideChar(CP_ACP, 0, progId, -1, wide, 256) > 0)
        ::CLSIDFromProgID(wide, &clsid);
    return clsid;
}

bool ConsoleRuns()
{
    IUnknown* unknown = nullptr;
    // The class is looked up anew on every call, so a registration made meanwhile is noticed. A
    // pointer found carries a reference that must be released.
    if (FAILED(::GetActiveObject(ClassOf("ArduneQVXConsole"), nullptr, &unknown)) || !unknown)
        return false;
    unknown->Release();
    return true;
}

void WriteEchoNode(const std::string& root)
{
    // Made explicitly because no file is written into it; WriteUnixFile makes the folders of the
    // other two paths. In the script, standard input holds parameters that each end in a null
    // character, so splitting "b\0c\0" leaves an empty last element, which end-1 drops. ASND_INPUT
    // must be set in the job's environment, even if empty, since Tcl fails on reading an unset
    // one.
    MakeDirectories(root + "/var/jobs");
    ASSERT_NO_FATAL_FAILURE(WriteUnixFile(root + "/homes", "/h1\n"));
    // The input is read as bytes, so that a test can compare it with the
    // file it wrote, line ends and all.
    ASSERT_NO_FATAL_FAILURE(WriteUnixFile(root + "/h1/ovlo/scripts/tcl/asndjob.tcl",
                                          "fconfigure stdin -translation binary\n"
                                          "set input [lrange [split [read stdin] \"\\0\"] 0 end-1]\n"
                                          "puts \"ARGS=[join [concat $argv $input] |]\"\n"
                                          "puts \"CMDLINE=[join $argv |]\"\n"
                                          "if {$env(ASND_INPUT) ne {}} {\n"
                                          "    set f [open $env(ASND_INPUT)]\n"
                                          "    fconfigure $f -translation binary\n"
                                          "    puts \"INPUT=[read $f]\"\n"
                                          "    close $f\n"
                                          "}\n"
                                          "exit 0\n"));
}

TestConsoleProcess::~TestConsoleProcess()
{
    // May block while the console closes, and must run while this thread can still pump messages.
    Stop();
}

int TestConsoleProcess::Register()
{
    return RunToEnd("\"" + ProgramDirectory() + "console.exe.so\" /RegServer");
}

bool TestConsoleProcess::Start(const std::string& configPath, std::string* why, const std::string& logPath)
{
    if (m_hProcess != nullptr || ConsoleRuns()) {
        *why = "a console already runs in this Wine prefix";
        return false;
    }
    // The console writes its log to its standard error, which a program
    // started from here shares with this one: for the start it is pointed
    // at the log file.
    int savedFd = -1;
    if (!logPath.empty()) {
        int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (logFd < 0) {
            *why = "cannot write " + logPath;
            return false;
        }
        // Keeps the real standard error in a second descriptor. It is put back right after
        // CreateProcessA, before the result is checked, so a failed start does not leave this
        // program writing to the log.
        savedFd = dup(2);
        dup2(logFd, 2);
        close(logFd);
    }
    std::string line = "\"" + ProgramDirectory() + "console.exe.so\" /Config=" + configPath;
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    BOOL started = ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (savedFd >= 0) {
        dup2(savedFd, 2);
        close(savedFd);
    }
    if (!started) {
        *why = "cannot start " + line;
        return false;
    }
    ::CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    // Ready once its object is in the running-object table; a console that
    // ends (a refused configuration) is reported at once.
    HANDLE hProcess = m_hProcess;
    bool ready = PumpUntil(
        [hProcess] { return ConsoleRuns() || ::WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; },
        kConsoleStartMs);
    // Checked before ready, because the wait above also succeeds when the process ends. In that
    // case the handle is closed here, so Running() is false again.
    if (::WaitForSingleObject(m_hProcess, 0) == WAIT_OBJECT_0) {
        *why = "the console ended at start";
        if (!logPath.empty())
            *why += ":\n" + ReadUnixFile(logPath);
        ::CloseHandle(m_hProcess);
        m_hProcess = nullptr;
        return false;
    }
    if (!ready) {
        *why = "the console offered no object in time";
        // Ends the process that is still running and clears the handle, so a failed Start leaves
        // nothing behind.
        Stop();
        return false;
    }
    return true;
}

bool TestConsoleProcess::StartWithConfig(const std::string& configText, std::string* why)
{
    // The console reads a Unix path; this program's C library writes one.
    std::string path = "/tmp/qeltest_console_" + std::to_string(::GetCurrentProcessId()) + ".conf";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        *why = "cannot write " + path;
        return false;
    }
    fwrite(configText.data(), 1, configText.size(), f);
    fclose(f);
    // Set before Start, since Start may call Stop, which removes the file through this member.
    m_strWrittenConfig = path;
    if (Start(path, why))
        return true;
    remove(path.c_str());
    m_strWrittenConfig.clear();
    return false;
}

bool TestConsoleProcess::Stop(DWORD* pExitCode, bool* pHadWindow)
{
    bool ended = true;
    if (m_hProcess != nullptr) {
        // Found by window class, not by process; Start refuses to run beside another console,
        // which keeps this the right one. Without a window nothing is posted, and the process has
        // the full time limit to end before it is terminated.
        HWND hWnd = ::FindWindowA("ArduneQVXConsoleWindow", nullptr);
        if (pHadWindow)
            *pHadWindow = hWnd != nullptr;
        if (hWnd)
            ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        ended = PumpUntilEnded(m_hProcess, kConsoleEndMs);
        // TerminateProcess only begins the end, so the second wait lets the exit status become
        // final. The status is then 9 and the result false.
        if (!ended) {
            ::TerminateProcess(m_hProcess, 9);
            ::WaitForSingleObject(m_hProcess, kConsoleEndMs);
        }
        DWORD status = (DWORD)-1;
        ::GetExitCodeProcess(m_hProcess, &status);
        if (pExitCode)
            *pExitCode = status;
        ::CloseHandle(m_hProcess);
        m_hProcess = nullptr;
    }
    // Done after the process has ended, and also when none was running.
    if (!m_strWrittenConfig.empty()) {
        remove(m_strWrittenConfig.c_str());
        m_strWrittenConfig.clear();
    }
    return ended;
}

bool ConfiguredConsole::Start(const std::string& config, std::string* why)
{
    // Registration comes first because the start waits on ConsoleRuns, which finds the class by
    // its ProgID. A positive exit status does not stop the start here.
    if (TestConsoleProcess::Register() < 0) {
        *why = "cannot start " + ProgramDirectory() + "console.exe.so";
        return false;
    }
    return m_console.StartWithConfig(config, why);
}
