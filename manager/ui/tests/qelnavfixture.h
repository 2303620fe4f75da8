// The navigator and property view tests' fixture: a seeded SQLite
// repository (manager/model/tests/repositoryfixture.h) and, over it, a
// hidden main window whose static splitter holds the navigator (pane 0,0)
// and the property view (pane 0,1), as the main frame arranges them.
//
// The main window records what reaches it: the popup menus opened with it
// as owner (closed again at once) and the commands sent to it.
#ifndef QELNAVFIXTURE_H
#define QELNAVFIXTURE_H

#include "repositoryfixture.h"
#include "qelseamhook.h"
#include "qeltestsupport.h"

#include "fxext.h"
#include "qelapp.h"

#include <string>
#include <vector>

class QELNavView;
class QELPropView;
class QELDetailsList;

// The application object of the test program, with setters for the state
// the views read from it.
class NavTestApp : public QELApp
{
public:
    void SetRepositoryUser(const char* pszUser) { m_strRepositoryUser = pszUser; }
    // The whole repository logon that viewer sessions are given.
    void SetRepositoryLogon(const char* pszUser, const char* pszPassword, const char* pszService)
    {
        m_strRepositoryUser = pszUser;
        m_strRepositoryPassword = pszPassword;
        m_strRepositoryService = pszService;
    }
    void SetAdminMode(BOOL bAdmin) { m_bAdminMode = bAdmin; }
};
NavTestApp& TestApp();

// The language library loaded by main().
HINSTANCE TestResources();

class NavTestDoc : public CDocument
{
    DECLARE_DYNCREATE(NavTestDoc)
};

class NavTestFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(NavTestFrame)
public:
    CSplitterWnd m_wndSplitter;
    // Each popup menu opened with this window as owner: its item ids in
    // order (0 for a separator).
    std::vector<std::vector<UINT>> m_menus;
    std::vector<UINT> m_commands;       // WM_COMMAND ids that reached the frame's map

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg void OnCreateLike();
    afx_msg LRESULT OnInitMenuPopupMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The management console (platform/console) with a configuration of the
// given text, ended by WM_CLOSE.
using NavTestConsole = ConfiguredConsole;

namespace qeltest {

class NavTest : public RepositoryTest
{
public:
    // Runs a catalogue INSERT, UPDATE or DELETE and commits it.
    void Exec(const char* sql, const std::vector<Arg>& binds);

protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main window over the seeded repository; the navigator is
    // empty until a test fills it.
    void OpenWindow();
    void CloseWindow();
    // The navigator's tree as one line per item, indented two blanks per
    // level: "text kind=K image=I data=D" and " bold" for a bold item.
    std::vector<std::string> Dump();
    // The item of the path ("alpha/kernel/col_a"; "" is the root), or null.
    HTREEITEM Find(const std::string& path);
    // Selects the item as the user would (the selection notifications run).
    void Select(const std::string& path);
    // Lines logged since the test began (or the last ClearLog).
    const std::vector<std::string>& Log();
    void ClearLog();
    bool Logged(const std::string& line);

    NavTestFrame* m_pFrame = nullptr;
    QELNavView* m_pNav = nullptr;
    QELPropView* m_pProp = nullptr;
    CSingleDocTemplate* m_pTemplate = nullptr;
};

}  // namespace qeltest

#endif
