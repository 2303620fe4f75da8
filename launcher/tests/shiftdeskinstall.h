// An installation of the Java runtime and the console tool as their
// installers leave it, for the tests that run the launcher: the registry
// values it reads under HKEY_CLASSES_ROOT (kept and put back), the stand-in
// runtime javastandin.exe copied as jrew.exe into the runtime's program
// folder and as java.exe onto the search path, and the file the stand-in
// writes its start to.  Shared by the launcher's own tests and the road,
// which runs the launcher beside the demo's console.
#ifndef SHIFTDESKINSTALL_H
#define SHIFTDESKINSTALL_H

#include "qeltestsupport.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace shiftfix {

extern const char kVersion[];        // the runtime's version the tool requires
extern const char kVistral[];        // the tool's key
extern const char kRuntimePaths[];   // the runtime's key of that version
extern const char kClassKey[];       // the launcher's server class
extern const char kMain[];           // the tool's main class

// Writes a text value (REG_SZ) of key under HKEY_CLASSES_ROOT; the value
// name "" is the default value.  A failure fails the running test.
void SetClassesValue(const std::string& key, const char* name, const std::string& text);

// The value of an environment variable of this process; "" when unset.
std::string EnvironmentValue(const char* name);
// text cut into its lines (no line feeds).
std::vector<std::string> Lines(const std::string& text);
// The text of a window, however long.
std::string WindowText(HWND hWnd);

// A program run to its end with each message box it showed answered OK:
// its exit status (-1 when it could not start or did not end within 60 s)
// and the boxes' texts.
struct ProgramRun {
    int nExitCode = -1;
    std::vector<std::string> boxes;
};
ProgramRun RunAnsweringBoxes(const std::string& commandLine);

// The installation.  Its runtime folder has a blank in its name and a
// decoy program where that name is cut at the blank; the class paths and
// the default home have blanks too.
//
// Invariants:
// 1. From a successful Install until the end of the object the six values
//    are set as Seed writes them (unless a test spoils one), PATH starts
//    with the folder of java.exe and SHIFTDESK_STANDIN_OUT names m_out.
// 2. The end of the object puts PATH, SHIFTDESK_STANDIN_OUT and the keys
//    back as they were before Install.
class ShiftDeskInstallation {
public:
    ShiftDeskInstallation() = default;
    ~ShiftDeskInstallation();
    ShiftDeskInstallation(const ShiftDeskInstallation&) = delete;
    ShiftDeskInstallation& operator=(const ShiftDeskInstallation&) = delete;

    // Lays the installation out; home is the installation home the keys
    // name ("" for a folder of its own).  A failure fails the running test.
    void Install(const std::string& home = std::string());
    // Writes the six values the launcher reads.
    void Seed();

    // The stand-in's record of its start: the command line, then each
    // argument.  Waits, pumping, for a whole record (it ends with the main
    // class's line); empty when none came within 30 s.
    std::vector<std::string> Started();
    // Only the arguments of that record.
    std::vector<std::string> StartedArgs();
    bool NothingStarted() const;

    // The arguments the tool should get from the executable exe with the
    // context service and type, the debug properties and the logon part.
    std::vector<std::string> Expected(const std::string& exe, const std::string& service = "",
                                      const std::string& type = "", const std::vector<std::string>& debug = {},
                                      const std::vector<std::string>& logon = {}) const;

    TempDir m_tmp{"shiftdesk"};
    std::string m_binDir, m_jrew, m_java, m_out, m_rtClassPath, m_toolClassPath, m_home;
    std::string m_savedPath;   // PATH before Install

private:
    std::vector<std::unique_ptr<RegistryValueGuard>> m_guards;
    bool m_bPathSet = false;
};

}  // namespace shiftfix

#endif
