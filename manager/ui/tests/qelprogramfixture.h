// The trace manager program's tests: the application object of the test
// program (with setters for the start-up state), the log record, the real
// main window over a seeded repository, and a console process of the
// tests' own.
#ifndef QELPROGRAMFIXTURE_H
#define QELPROGRAMFIXTURE_H

#include "repositoryfixture.h"
#include "qelseamhook.h"
#include "qeltestsupport.h"

#include "fxext.h"
#include "qelapp.h"

#include <string>
#include <vector>

class QELMainFrame;
class QELNavView;

// The application object, with the start-up state the tests choose.
class ProgramTestApp : public QELApp
{
public:
    void SetLogon(const std::string& user, const std::string& password, const std::string& service);
    void SetAdminMode(BOOL bAdmin) { m_bAdminMode = bAdmin; }
    void SetNoCredentials(BOOL bNone) { m_bNoCredentials = bNone; }
    void SetStartedByAutomation(BOOL bAuto) { m_bStartedByAutomation = bAuto; }
    // Forgets the start-up and the state above (the next StartUp runs).
    void ResetStart();
};
ProgramTestApp& TestApp();
HINSTANCE TestResources();

// Lines logged through the debug output (no log window) since ClearLog.
inline const std::vector<std::string>& LoggedLines() { return HookLogLines(); }
// The debug-output hook that records them.
inline void CaptureLogLine(LPCSTR lpszText) { RecordLogLine(lpszText); }
inline void ClearLog() { HookLogLines().clear(); }
inline bool Logged(const std::string& line) { return HookLogged(line); }

// The texts of the message boxes shown since the hook's records were cleared.
std::vector<std::string> BoxTexts();

// A console of the tests' own (platform/console), started with a
// configuration of the given text and ended by WM_CLOSE.
using TestConsole = ConfiguredConsole;

namespace qeltest {

// The main window of the program (the document template of resource 128
// with QELDoc, QELMainFrame and QELNavView) over a seeded repository; the
// application's logon is the repository's.
class FrameTest : public RepositoryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Runs a catalogue INSERT, UPDATE or DELETE and commits it.
    void Exec(const char* sql, const std::vector<Arg>& binds);

    void OpenWindow();
    void CloseWindow();
    // Fills the navigator with the seeded nodes (as the node
    // synchronisation does when the console lists them).
    void AddSeededNodes();
    // Selects the navigator item of path (the item texts from the top,
    // joined by "|": "Collections|alpha|kernel|col_a") as the user would.
    void Select(const std::string& path);
    HTREEITEM Find(const std::string& path);
    // Whether the frame enables command nID now (its update handlers).
    bool Enabled(UINT nID);
    // The item ids of a popup of the main menu (0 for a separator, the
    // popup's handle value for a sub-popup).
    std::vector<UINT> MenuIds(int nPopup);
    std::vector<std::string> MenuBar();

    CSingleDocTemplate* m_pTemplate = nullptr;
    QELMainFrame* m_pFrame = nullptr;
    QELNavView* m_pNav = nullptr;
};

}  // namespace qeltest

#endif
