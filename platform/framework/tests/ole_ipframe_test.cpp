// The in-place server's shell: a template's server resources, an in-place
// frame whose resize bar frames its view, and drop targets registered with
// the system and withdrawn with their window.
#include "ext_testutil.h"

#include "fxmdi.h"
#include "fxoleip.h"

namespace {

// Builds an in-place frame that creates its resize bar and registers itself as a drop target while
// its own window is being created. The tests use it first only as a runtime class stored in a
// document template, then as a live window whose layout and registration are measured. Separate
// tests take a drop target through register, revoke and window destruction without the frame. The
// fixture starts OLE and switches a test hook on before each test and off after it.
class ExtIPFrame : public COleIPFrameWnd
{
    DECLARE_DYNCREATE(ExtIPFrame)
public:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The base class goes first, as the bar and the registration both need a working frame
        // window. Returning -1 makes the window creation fail.
        if (COleIPFrameWnd::OnCreate(lpcs) == -1 || !m_wndResizeBar.Create(this))
            return -1;
        // The outcome is kept for the test to check; a refused registration does not stop the
        // frame from being created.
        m_bRegistered = m_dropTarget.Register(this);
        return 0;
    }
    COleResizeBar m_wndResizeBar;
    COleDropTarget m_dropTarget;
    BOOL m_bRegistered = FALSE;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ExtIPFrame, COleIPFrameWnd)
BEGIN_MESSAGE_MAP(ExtIPFrame, COleIPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class OleIPFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxOleInit());
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override
    {
        FxTestHook::Enable(FALSE);
        DrainQuit();
    }
};

TEST_F(OleIPFrameTest, SetServerInfoLoadsTheEmbeddedAndInPlaceResources)
{
    CMultiDocTemplate tmpl(IDR_EXTMDIDOC, RUNTIME_CLASS(ExtTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                           RUNTIME_CLASS(ExtTreeView));
    // The template lives on the stack, so it must not be deleted by the framework.
    tmpl.m_bAutoDelete = FALSE;
    EXPECT_TRUE(tmpl.m_hMenuEmbedding == NULL && tmpl.m_pOleFrameClass == NULL);
    tmpl.SetServerInfo(IDR_EXTSRVR_EMB, IDR_EXTSRVR_IP, RUNTIME_CLASS(ExtIPFrame));
    EXPECT_EQ((UINT)IDR_EXTSRVR_EMB, tmpl.m_nIDEmbeddingResource);
    EXPECT_EQ((UINT)IDR_EXTSRVR_IP, tmpl.m_nIDServerResource);
    EXPECT_EQ(RUNTIME_CLASS(ExtIPFrame), tmpl.m_pOleFrameClass);
    // No view class was passed, so the optional argument leaves this null.
    EXPECT_TRUE(tmpl.m_pOleViewClass == NULL);
    ASSERT_TRUE(tmpl.m_hMenuEmbedding != NULL && tmpl.m_hMenuInPlaceServer != NULL);
    EXPECT_TRUE(tmpl.m_hAccelEmbedding != NULL && tmpl.m_hAccelInPlaceServer != NULL);
    EXPECT_EQ((UINT)0xE106, ::GetMenuItemID(::GetSubMenu(tmpl.m_hMenuEmbedding, 0), 0));
    EXPECT_EQ((UINT)ID_EDIT_UNDO, ::GetMenuItemID(::GetSubMenu(tmpl.m_hMenuInPlaceServer, 0), 0));

    // A second call replaces the first one's menus; a missing resource
    // leaves its handles null.
    HMENU hOldEmbedding = tmpl.m_hMenuEmbedding;
    // No resource has the id 4999, and the frame class is left out, so the values from the first
    // call must be reset and not kept.
    tmpl.SetServerInfo(IDR_EXTSRVR_EMB, 4999);
    // The old handle was saved to show that the replaced menu is destroyed, not leaked.
    EXPECT_FALSE(::IsMenu(hOldEmbedding));
    EXPECT_TRUE(::IsMenu(tmpl.m_hMenuEmbedding));
    EXPECT_TRUE(tmpl.m_hMenuInPlaceServer == NULL && tmpl.m_hAccelInPlaceServer == NULL);
    EXPECT_TRUE(tmpl.m_pOleFrameClass == NULL);
}

TEST_F(OleIPFrameTest, ResizeBarFramesTheViewAndTheFrameIsADropTarget)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(ExtTreeView);
    ExtIPFrame* pFrame = new ExtIPFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_EXTSRVR_IP, WS_OVERLAPPEDWINDOW, NULL, &context));
    pFrame->SetWindowPos(NULL, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout();
    PumpUntilIdle();

    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    CWnd* pBar = pFrame->GetDlgItem(AFX_IDW_RESIZE_BAR);
    CWnd* pView = pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_TRUE(pBar != NULL && pView != NULL);
    // The lookup by id returns the frame's own member object, not a temporary wrapper for the
    // handle.
    EXPECT_EQ(&pFrame->m_wndResizeBar, pBar);
    CRect rcBar;
    CRect rcView;
    pBar->GetWindowRect(&rcBar);
    pView->GetWindowRect(&rcView);
    // Window rectangles come in screen coordinates and have to be converted before they can be
    // compared with the client area.
    pFrame->ScreenToClient(&rcBar);
    pFrame->ScreenToClient(&rcView);
    EXPECT_EQ(rcClient, rcBar);
    CRect rcInner = rcClient;
    // The bar covers the whole client area and the view sits 4 pixels inside it on each side: a
    // client area of 380 by 260 would leave the view 372 by 252.
    rcInner.DeflateRect(4, 4);
    EXPECT_EQ(rcInner, rcView);

    EXPECT_TRUE(pFrame->m_bRegistered);
    EXPECT_TRUE(pFrame->m_dropTarget.IsRegistered());
    // The system holds the frame's registration: another target is refused.
    COleDropTarget other;
    EXPECT_FALSE(other.Register(pFrame));
    // The frame was made with new and is not deleted here, since a frame window deletes itself
    // once its window is destroyed.
    pFrame->DestroyWindow();
}

TEST_F(OleIPFrameTest, ADropTargetIsWithdrawnByRevokeAndByItsWindowsEnd)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "target", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL));
    COleDropTarget target;
    EXPECT_FALSE(target.Register(NULL));
    ASSERT_TRUE(target.Register(&wnd));
    EXPECT_EQ(wnd.m_hWnd, target.m_hWnd);
    // A target that is already registered refuses a second registration, even for the same window.
    EXPECT_FALSE(target.Register(&wnd));

    target.Revoke();
    EXPECT_FALSE(target.IsRegistered());
    // Withdrawn from the system too: the window can be registered again.
    ASSERT_TRUE(target.Register(&wnd));
    // No Revoke call precedes this: destroying the window alone has to end the registration and
    // clear the target's handle.
    wnd.DestroyWindow();
    EXPECT_FALSE(target.IsRegistered());
    EXPECT_TRUE(target.m_hWnd == NULL);
}

TEST_F(OleIPFrameTest, AResizeBarNeedsAParentWindow)
{
    COleResizeBar bar;
    EXPECT_FALSE(bar.Create(NULL));
}

} // namespace
