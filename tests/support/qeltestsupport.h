// Helpers that many test programs share: the test program's own directory,
// running a program to its end, pumping messages until a condition holds,
// temporary folders and small files on the Unix and the Windows side, a
// picture of the screen, COM class lookup by ProgID, registry values kept
// and put back, and the management console program (console.exe) started
// by a test with a configuration of its own and ended again.
//
// Test code only: it may fail the running test through GoogleTest (the
// functions that say so) and uses Win32 and POSIX calls freely.
#ifndef QELTESTSUPPORT_H
#define QELTESTSUPPORT_H

#include "qelgtest.h"

#include <objbase.h>
#include <oleauto.h>

#include <functional>
#include <string>

// ---- programs ----------------------------------------------------------------------------

// The directory of the running test program, as Windows names it, ending in
// its separator ("Z:\...\bin\").
std::string ProgramDirectory();

// Runs commandLine and waits for its end (at most 60 s).  Its exit status;
// -1 when it cannot start.
int RunToEnd(const std::string& commandLine);

// Dispatches this thread's messages until done() holds or timeoutMs passed;
// done() is asked after each round of messages.  True when it held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Dispatches this thread's messages until hProcess ends (calls from the
// other process may come back to this apartment) or timeoutMs passed.
// True when it ended.
bool PumpUntilEnded(HANDLE hProcess, DWORD timeoutMs);

// ---- folders and files -------------------------------------------------------------------

// A new folder "/tmp/<prefix>.XXXXXX"; "" when it cannot be made.
std::string MakeTempDir(const char* prefix);
// Removes path and everything below it (links are not followed).
void RemoveTree(const std::string& path);

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir
{
public:
    explicit TempDir(const char* prefix = "qeltest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // "" when it could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Makes the Unix folder path and its missing parents.
void MakeDirectories(const std::string& path);
// The bytes of a Unix file; "" when it cannot be read.
std::string ReadUnixFile(const std::string& path);
// Writes text to a Unix file, making its folders first; a failure fails
// the running test.
void WriteUnixFile(const std::string& path, const std::string& text);
// The bytes of a file named as Windows names it; "<missing PATH>" when it
// cannot be opened (so a comparison shows which file was not there).
std::string ReadWinFile(const std::string& path);
// A Unix path as a Windows path on drive Z:.
std::string WindowsPath(const std::string& unixPath);
// Makes the empty file path (as Windows names it, "C:\...") with its
// missing folders unless it is there; *pCreated says whether it was made
// here.  A failure fails the running test.
void EnsureWinFile(const std::string& path, bool* pCreated);

// ---- the screen --------------------------------------------------------------------------

// Writes the screen's picture of rc (screen coordinates) to file as a
// 24-bit bitmap.  False when the file cannot be written.
bool SaveScreenPicture(const RECT& rc, const std::string& file);
// Redraws hWnd, lets this thread paint it and the X server draw it, and
// writes the picture of its window rectangle to the bitmap
// QEL_SCREENSHOT_FILE names (a Win32 path), else to defaultFile: for the
// pictures taken by hand on a real display.  False when nothing was written.
bool SaveWindowPicture(HWND hWnd, const std::string& defaultFile);

// ---- COM ---------------------------------------------------------------------------------

// A new BSTR of text (the caller frees it).
BSTR NewBstr(const char* text);
// The text of a BSTR; "" for a null one.
std::string Narrow(BSTR b);

// The default value of key under HKEY_CLASSES_ROOT; "<missing>" when there
// is none.
std::string ClassesValue(const std::string& key);
// The class registered under progId; CLSID_NULL when none is.
CLSID ClassOf(const char* progId);
// True when a console's "ArduneQVXConsole" object is in the running-object
// table.
bool ConsoleRuns();

// Keeps the default value of a key under HKEY_CLASSES_ROOT and puts it
// back at the end, or removes the key when it was not there: the test
// programs of one Wine prefix register the same classes and ProgIDs.
class RegistryValueGuard
{
public:
    explicit RegistryValueGuard(const char* pszKey);
    ~RegistryValueGuard();
    RegistryValueGuard(const RegistryValueGuard&) = delete;
    RegistryValueGuard& operator=(const RegistryValueGuard&) = delete;

private:
    std::string m_strKey;
    std::string m_strValue;
    bool m_bHad;
};

// ---- the console program -----------------------------------------------------------------

// Lays out a node tree at root for the console's jobs: the homes file
// naming the one home "/h1", the jobs folder var/jobs, and the home's job
// script, which prints its parameters (the operation word from its command
// line, the others from its standard input) as "ARGS=a|b|c", its command
// line's arguments alone as "CMDLINE=a" and, when the job has
// a start input file, that file's bytes as "INPUT=...", then ends with
// status 0.  A failure fails the running test.
void WriteEchoNode(const std::string& root);

// The console program of a test's own (console.exe.so beside the test
// program), one per Wine prefix.
//
// Invariants:
// 1. Running() holds from a successful Start until Stop; the process
//    handle is this object's alone.
// 2. A configuration file written by StartWithConfig lives until Stop.
class TestConsoleProcess
{
public:
    TestConsoleProcess() = default;
    ~TestConsoleProcess();
    TestConsoleProcess(const TestConsoleProcess&) = delete;
    TestConsoleProcess& operator=(const TestConsoleProcess&) = delete;

    // Registers the console's classes (console.exe.so /RegServer); its exit
    // status, -1 when it cannot start.
    static int Register();

    // Starts the console with the configuration file configPath (a Unix
    // path) and waits, pumping messages, until its object is in the
    // running-object table.  With logPath the console's standard error (its
    // log) goes to that file.  False with why when a console runs already,
    // when it cannot start, when it ends at start (why holds its log) or
    // when it offers no object within 30 s.
    bool Start(const std::string& configPath, std::string* why, const std::string& logPath = std::string());
    // As Start, with the configuration text written to a file of this
    // object's, removed by Stop.
    bool StartWithConfig(const std::string& configText, std::string* why);

    // Posts WM_CLOSE to the console's window and waits, pumping messages,
    // up to 20 s for its end; a console that does not end is terminated.
    // True when it ended by itself (or none ran).  *pExitCode gets its exit
    // status and *pHadWindow whether its window was found.
    bool Stop(DWORD* pExitCode = nullptr, bool* pHadWindow = nullptr);

    bool Running() const { return m_hProcess != nullptr; }
    HANDLE Process() const { return m_hProcess; }

private:
    HANDLE m_hProcess = nullptr;
    std::string m_strWrittenConfig;   // removed by Stop; "" when none
};

// A console of a test's own, its classes registered first and started with
// a configuration of the given text; ended by WM_CLOSE (Stop or the end of
// the object).
class ConfiguredConsole
{
public:
    // False (with why) when it cannot be registered, does not start or
    // never offers its object.
    bool Start(const std::string& config, std::string* why);
    void Stop() { m_console.Stop(); }

private:
    TestConsoleProcess m_console;
};

#endif
