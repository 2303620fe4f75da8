// The navigator and property view tests' fixture (see qelnavfixture.h).
#include "qelnavfixture.h"
#include "qelseamhook.h"

#include "fxinit.h"
#include "fxocc.h"
#include "fxole.h"

#include "qelnavview.h"
#include "qelpropview.h"
#include "qelr_res.h"

namespace {

// The framework's application object registers itself in its constructor, so it is a static object
// that already exists when main calls AfxWinInit. The tests share this one object, which is why
// TearDown puts its logon and admin mode back.
NavTestApp theApp;
// Null until main loads the library, which has to happen before the first SetUp hands it to
// AfxSetResourceHandle.
HINSTANCE g_hQelr = nullptr;

}  // namespace

NavTestApp& TestApp()
{
    return theApp;
}

HINSTANCE TestResources()
{
    return g_hQelr;
}

IMPLEMENT_DYNCREATE(NavTestDoc, CDocument)

IMPLEMENT_DYNCREATE(NavTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(NavTestFrame, CFrameWnd)
    ON_COMMAND(ID_QEL_COLLECTION_LIKE, OnCreateLike)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMsg)
END_MESSAGE_MAP()

BOOL NavTestFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // The panes can be created only once the static splitter exists. The left pane takes its class
    // from the template's context, which OpenWindow fills with QELNavView; a FALSE from here makes
    // the creation of the frame fail.
    if (!m_wndSplitter.CreateStatic(this, 1, 2))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(200, 50), pContext))
        return FALSE;
    return m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(QELPropView), CSize(0, 0), pContext);
}

void NavTestFrame::OnCreateLike()
{
    m_commands.push_back(ID_QEL_COLLECTION_LIKE);
}

// Runs inside the menu's own modal loop, before the menu is shown. The ids are copied first and
// then EndMenu closes the menu, since otherwise the right click would wait for a user's choice.
LRESULT NavTestFrame::OnInitMenuPopupMsg(WPARAM wParam, LPARAM)
{
    HMENU hMenu = (HMENU)wParam;
    std::vector<UINT> ids;
    // GetMenuItemID gives -1 for a submenu and 0 for a separator, so both are recorded as 0.
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
        ids.push_back(::GetMenuItemID(hMenu, i) == (UINT)-1 ? 0 : ::GetMenuItemID(hMenu, i));
    m_menus.push_back(ids);
    ::EndMenu();
    return 0;
}

namespace qeltest {

void NavTest::SetUp()
{
    RepositoryTest::SetUp();
    // A fatal failure or a skip returns only from the function it happens in, so it is checked
    // here before anything builds on the repository.
    if (IsSkipped() || HasFatalFailure())
        return;
    AfxSetResourceHandle(g_hQelr);
    FxTestHook::Enable(TRUE);
    // A viewer's first load offers its statistics (Compute Statistics,
    // template 2370): these tests decline them.
    FxTestHook::SetDialogCommand(2370, IDCANCEL);
    // The seed is written before the log is cleared and the hook installed, so a test's log starts
    // without the seeding.
    Seed();
    HookLogLines().clear();
    AfxSetDebugOutputHook(RecordLogLine);
}

void NavTest::TearDown()
{
    // The window goes first, so that its views are gone before the base class takes down the
    // repository.
    CloseWindow();
    AfxSetDebugOutputHook(nullptr);
    FxTestHook::Enable(FALSE);
    TestApp().SetRepositoryLogon("", "", "");
    TestApp().SetAdminMode(FALSE);
    RepositoryTest::TearDown();
}

void NavTest::OpenWindow()
{
    m_pTemplate = new CSingleDocTemplate(0xE0FF, RUNTIME_CLASS(NavTestDoc), RUNTIME_CLASS(NavTestFrame),
                                         RUNTIME_CLASS(QELNavView));
    ASSERT_NE(nullptr, m_pTemplate->OpenDocumentFile(nullptr));
    m_pFrame = static_cast<NavTestFrame*>(TestApp().m_pMainWnd);
    ASSERT_NE(nullptr, m_pFrame);
    m_pNav = static_cast<QELNavView*>(m_pFrame->m_wndSplitter.GetPane(0, 0));
    m_pProp = static_cast<QELPropView*>(m_pFrame->m_wndSplitter.GetPane(0, 1));
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER);
    PumpUntilIdle();
}

void NavTest::CloseWindow()
{
    CloseTemplateWindow(m_pTemplate);
    m_pFrame = nullptr;
    m_pNav = nullptr;
    m_pProp = nullptr;
}

std::vector<std::string> NavTest::Dump()
{
    std::vector<std::string> lines;
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    struct Walker {
        CTreeCtrl& tree;
        std::vector<std::string>& lines;
        void Walk(HTREEITEM h, int depth)
        {
            // Depth first: an item's line comes before those of its children, which are indented
            // by two more blanks.
            for (; h != nullptr; h = tree.GetNextSiblingItem(h)) {
                QELTreeItem* p = reinterpret_cast<QELTreeItem*>(tree.GetItemData(h));
                int image = -1, selected = -1;
                tree.GetItemImage(h, image, selected);
                std::string line(depth * 2, ' ');
                line += (LPCTSTR)tree.GetItemText(h);
                line += " kind=" + std::to_string(p ? p->GetKind() : -1);
                line += " image=" + std::to_string(image);
                // Printed just when the two pictures differ, so an expected line without it also
                // checks that they are equal.
                if (selected != image)
                    line += " selected-image=" + std::to_string(selected);
                line += " data=" + std::to_string(p ? p->GetData() : -1);
                if (tree.GetItemState(h, TVIS_BOLD) & TVIS_BOLD)
                    line += " bold";
                lines.push_back(line);
                Walk(tree.GetChildItem(h), depth + 1);
            }
        }
    } walker{tree, lines};
    walker.Walk(tree.GetRootItem(), 0);
    return lines;
}

HTREEITEM NavTest::Find(const std::string& path)
{
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    return FindTreePath(tree, tree.GetRootItem(), path, '/');
}

void NavTest::Select(const std::string& path)
{
    HTREEITEM h = Find(path);
    ASSERT_NE(nullptr, h) << path;
    // Selecting the item that is already selected sends no selection notification.
    m_pNav->GetTreeCtrl().SelectItem(h);
    PumpUntilIdle();
}

const std::vector<std::string>& NavTest::Log()
{
    return HookLogLines();
}

void NavTest::ClearLog()
{
    HookLogLines().clear();
}

bool NavTest::Logged(const std::string& line)
{
    return HookLogged(line);
}

void NavTest::Exec(const char* sql, const std::vector<Arg>& binds)
{
    PimoResult r = Change(sql, binds);
    ASSERT_TRUE(r.Succeeded()) << sql << "\n" << r.GetErrorText().GetString();
}

}  // namespace qeltest

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    // As the application's start-up: the sheet's Schedule page hosts the
    // scheduler control.
    AfxEnableControlContainer();
    // The language resource library beside the program, as the start-up
    // loads it.
    g_hQelr = ::LoadLibraryA((ProgramDirectory() + "qelr.dll").c_str());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
