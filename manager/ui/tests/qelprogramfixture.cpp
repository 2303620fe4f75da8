// The trace manager program's test fixture (see qelprogramfixture.h).
#include "qelprogramfixture.h"

#include "fxinit.h"
#include "fxole.h"
#include "qeldoc.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qeldbstatement.h"

namespace {

// The navigator with its tree reset as a refresh starts it (the root
// "Collections"), for tests that add the nodes themselves.
class FixtureNavView : public QELNavView
{
    // The document template in OpenWindow creates its view from a runtime class, so this class
    // must be dynamically creatable.
    DECLARE_DYNCREATE(FixtureNavView)
public:
    // Gives AddSeededNodes a public way to the inherited ResetTree. The cast there holds only
    // because OpenWindow names this class as the template's view.
    void Reset() { ResetTree(); }
};

IMPLEMENT_DYNCREATE(FixtureNavView, QELNavView)

ProgramTestApp theApp;
// Set once in main, before any test runs; FrameTest::SetUp makes it the module that resources are
// loaded from.
HINSTANCE g_hQelr = nullptr;

}  // namespace

void ProgramTestApp::SetLogon(const std::string& user, const std::string& password, const std::string& service)
{
    m_strRepositoryUser = user.c_str();
    m_strRepositoryPassword = password.c_str();
    m_strRepositoryService = service.c_str();
}

// SetUp and TearDown both call this, so a start-up choice made in one test does not reach the
// next.
void ProgramTestApp::ResetStart()
{
    SetLogon("", "", "");
    m_strConnectString = "";
    m_bAdminMode = FALSE;
    m_bNoCredentials = FALSE;
    m_bStartedByAutomation = FALSE;
    m_bStartUpDone = FALSE;
    m_bStartUpResult = FALSE;
    m_bStartUpRunning = FALSE;
}

ProgramTestApp& TestApp()
{
    return theApp;
}

HINSTANCE TestResources()
{
    return g_hQelr;
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        texts.push_back((LPCTSTR)box.strText);
    return texts;
}

namespace qeltest {

void FrameTest::SetUp()
{
    RepositoryTest::SetUp();
    // The base fixture may have skipped or failed, and then there is no repository to seed.
    // GoogleTest still calls TearDown after this return, with m_pTemplate null.
    if (IsSkipped() || HasFatalFailure())
        return;
    AfxSetResourceHandle(g_hQelr);
    FxTestHook::Enable(TRUE);
    // A viewer's first load offers its statistics (Compute Statistics,
    // template 2370): these tests decline them.
    FxTestHook::SetDialogCommand(2370, IDCANCEL);
    Seed();
    // ResetStart also blanks the logon, so SetLogon has to come after it.
    TestApp().ResetStart();
    TestApp().SetLogon(db_->User(), db_->Password(), db_->Service());
    // The lines are dropped before the hook goes in, so the record starts empty for each test.
    HookLogLines().clear();
    AfxSetDebugOutputHook(RecordLogLine);
}

void FrameTest::TearDown()
{
    // The window closes first, while the hooks, the logon and the repository are still in place.
    CloseWindow();
    AfxSetDebugOutputHook(nullptr);
    FxTestHook::Enable(FALSE);
    TestApp().ResetStart();
    RepositoryTest::TearDown();
}

void FrameTest::OpenWindow()
{
    m_pTemplate = new CSingleDocTemplate(IDR_QEL_MAINFRAME, RUNTIME_CLASS(QELDoc), RUNTIME_CLASS(QELMainFrame),
                                         RUNTIME_CLASS(FixtureNavView));
    // A null path makes a new document with its frame and view. The frame becomes the
    // application's main window, which is where the next line finds it.
    ASSERT_NE(nullptr, m_pTemplate->OpenDocumentFile(nullptr));
    m_pFrame = dynamic_cast<QELMainFrame*>(TestApp().m_pMainWnd);
    ASSERT_NE(nullptr, m_pFrame);
    m_pNav = m_pFrame->GetNavView();
    ASSERT_NE(nullptr, m_pNav);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER);
    PumpUntilIdle();
}

void FrameTest::CloseWindow()
{
    CloseTemplateWindow(m_pTemplate);
    m_pFrame = nullptr;
    m_pNav = nullptr;
}

// A failed assertion returns from Exec only, before the commit; the calling test goes on unless it
// checks for the failure itself.
void FrameTest::Exec(const char* sql, const std::vector<Arg>& binds)
{
    QELRepositoryUpdate work;
    PimoResult r = Change(sql, binds);
    ASSERT_TRUE(r.Succeeded()) << sql << "\n" << r.GetErrorText().GetString();
    r = work.Commit();
    ASSERT_TRUE(r.Succeeded()) << r.GetErrorText().GetString();
}

void FrameTest::AddSeededNodes()
{
    CStringList alphaServices, none;
    alphaServices.AddTail("onyx");
    alphaServices.AddTail("test");
    static_cast<FixtureNavView*>(m_pNav)->Reset();
    m_pNav->AddNode("alpha", alphaServices);
    m_pNav->AddNode("beta", none);
    PumpUntilIdle();
}

HTREEITEM FrameTest::Find(const std::string& path)
{
    return FindTreePath(m_pNav->GetTreeCtrl(), TVI_ROOT, path, '|');
}

void FrameTest::Select(const std::string& path)
{
    HTREEITEM h = Find(path);
    ASSERT_NE(nullptr, h) << path;
    m_pNav->GetTreeCtrl().SelectItem(h);
    // The frame routes commands through its active view, so the navigator must be active for
    // Enabled to see its handlers.
    m_pFrame->SetActiveView(m_pNav, FALSE);
    PumpUntilIdle();
}

bool FrameTest::Enabled(UINT nID)
{
    CCmdUI state;
    state.m_nID = nID;
    // The flag starts FALSE, so the answer is true only when an update handler was found and left
    // the command enabled.
    state.m_bEnabled = FALSE;
    if (!state.DoUpdate(m_pFrame, FALSE))
        return false;
    return state.m_bEnabled != FALSE;
}

std::vector<UINT> FrameTest::MenuIds(int nPopup)
{
    std::vector<UINT> ids;
    HMENU hPopup = ::GetSubMenu(::GetMenu(m_pFrame->GetSafeHwnd()), nPopup);
    // A missing popup gives an empty list. GetMenuItemID returns -1 for an item that opens a
    // sub-popup, and such an item is recorded as 0.
    for (int i = 0; hPopup && i < ::GetMenuItemCount(hPopup); ++i)
        ids.push_back(::GetMenuItemID(hPopup, i) == (UINT)-1 ? 0 : ::GetMenuItemID(hPopup, i));
    return ids;
}

std::vector<std::string> FrameTest::MenuBar()
{
    std::vector<std::string> names;
    HMENU hBar = ::GetMenu(m_pFrame->GetSafeHwnd());
    for (int i = 0; hBar && i < ::GetMenuItemCount(hBar); ++i) {
        // Names are cut at 63 characters and keep the ampersand that marks the access key.
        char sz[64] = "";
        ::GetMenuStringA(hBar, i, sz, sizeof sz, MF_BYPOSITION);
        names.push_back(sz);
    }
    return names;
}

}  // namespace qeltest

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    std::string dll = ProgramDirectory() + "qelr.dll";
    // SetUp passes this handle on as the resource module, so the library is loaded before the
    // tests run.
    g_hQelr = ::LoadLibraryA(dll.c_str());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
