// Documents, views and frames: a single-document template opening a
// splitter frame with a tree view and a list view, view hints, pane
// layout and activation, accelerators, closing, and the shell command.
#include "ext_testutil.h"

namespace {

class ExtDocViewTest : public ExtFrameFixture
{
protected:
    void SetUp() override
    {
        ExtFrameFixture::SetUp();
        ASSERT_TRUE(Open(IDR_EXTFRAME, RUNTIME_CLASS(ExtTestFrame), RUNTIME_CLASS(ExtTreeView)));
        m_pTest = (ExtTestFrame*)m_pFrame;
        // The panes exist only once Open has created the frame, so they are fetched here and not
        // in an initializer.
        m_pTree = (ExtTreeView*)m_pTest->m_wndSplitter.GetPane(0, 0);
        m_pList = (ExtListView*)m_pTest->m_wndSplitter.GetPane(0, 1);
        // GetPane answers a plain window, and the casts above check nothing. These tests of the
        // runtime class stop a wrong pane before a test uses it as a view.
        ASSERT_TRUE(m_pTree != NULL && m_pTree->IsKindOf(RUNTIME_CLASS(ExtTreeView)));
        ASSERT_TRUE(m_pList != NULL && m_pList->IsKindOf(RUNTIME_CLASS(ExtListView)));
    }

    // Answers the child's outer rectangle in the parent's client coordinates, so that edges of
    // neighbouring windows can be compared directly.
    static CRect ChildRect(CWnd* pParent, CWnd* pChild)
    {
        CRect rc;
        pChild->GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        return rc;
    }

    ExtTestFrame* m_pTest = NULL;
    ExtTreeView* m_pTree = NULL;
    ExtListView* m_pList = NULL;
};

TEST_F(ExtDocViewTest, OpensFrameWithViewsOfTheDocument)
{
    // The counter is static, so a document left over from an earlier test would show here as well.
    EXPECT_EQ(1, ExtTestDoc::s_nAlive);
    EXPECT_EQ(m_pDoc, m_pTree->GetDocument());
    EXPECT_EQ(m_pDoc, m_pList->GetDocument());
    EXPECT_EQ(2, m_pDoc->m_viewList.GetCount());
    // Each view had its first update exactly once, and the pane view is active.
    EXPECT_EQ(1, m_pTree->m_nInitialUpdates);
    EXPECT_EQ(1, m_pList->m_nInitialUpdates);
    // The cast gives both sides the same pointer type, so EXPECT_EQ compares the same base class
    // pointers.
    EXPECT_EQ((CView*)m_pTree, m_pFrame->GetActiveView());
    EXPECT_EQ(m_pDoc, m_pFrame->GetActiveDocument());
    EXPECT_EQ(&m_pTest->m_wndSplitter, m_pTree->GetParentSplitter());
    EXPECT_EQ(m_pFrame, m_pTree->GetParentFrame());
    // The tree view is the tree control itself.
    HTREEITEM hItem = m_pTree->GetTreeCtrl().InsertItem("root");
    EXPECT_TRUE(hItem != NULL);
    EXPECT_STREQ("root", m_pTree->GetTreeCtrl().GetItemText(hItem));
    // The caption: the document title first, then the frame's title.
    CString strCaption;
    m_pFrame->GetWindowText(strCaption);
    EXPECT_STREQ("Report - Ext Test", strCaption);
    // The caption must follow a new title at once, without the frame being reopened.
    m_pDoc->SetTitle("Other");
    m_pFrame->GetWindowText(strCaption);
    EXPECT_STREQ("Other - Ext Test", strCaption);
}

TEST_F(ExtDocViewTest, UpdateAllViewsCarriesHintsToEveryViewButTheSender)
{
    // The document serves as the hint object just because it is at hand; only the identity of the
    // pointer is checked.
    CObject* pObject = m_pDoc;
    struct Case
    {
        const char* id;
        int nSender;       // 0 none, 1 tree, 2 list
        LPARAM lHint;
        size_t nTreeHints;
        size_t nListHints;
    } cases[] = {
        { "no-sender-reaches-both", 0, 1, 1, 1 },
        { "tree-sender-skipped", 1, 2, 0, 1 },
        { "list-sender-skipped", 2, 3, 1, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Hints recorded earlier would change the counts and put an old hint at index 0.
        m_pTree->m_hints.clear();
        m_pList->m_hints.clear();
        CView* pSender = c.nSender == 1 ? (CView*)m_pTree : c.nSender == 2 ? (CView*)m_pList : NULL;
        m_pDoc->UpdateAllViews(pSender, c.lHint, pObject);
        ASSERT_EQ(c.nTreeHints, m_pTree->m_hints.size());
        ASSERT_EQ(c.nListHints, m_pList->m_hints.size());
        // A skipped view has no entry to read, so the hint is taken from a view that received one;
        // every case has at least one.
        const ExtHint& hint = c.nTreeHints ? m_pTree->m_hints[0] : m_pList->m_hints[0];
        EXPECT_EQ(c.lHint, hint.lHint);
        EXPECT_EQ(pObject, hint.pHint);
    }
}

TEST_F(ExtDocViewTest, SplitterPanesFillTheRoomBetweenTheBars)
{
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    CRect rcToolBar = ChildRect(m_pFrame, &m_pTest->m_wndToolBar);
    CRect rcStatus = ChildRect(m_pFrame, &m_pTest->m_wndStatusBar);
    CRect rcSplitter = ChildRect(m_pFrame, &m_pTest->m_wndSplitter);
    EXPECT_EQ(0, rcToolBar.top);
    EXPECT_GT(rcToolBar.Height(), 15);
    EXPECT_EQ(rcClient.bottom, rcStatus.bottom);
    // Bar, splitter and status bar must touch one another: a shared edge has the same coordinate
    // on both sides, because right and bottom lie just outside a rectangle.
    EXPECT_EQ(rcToolBar.bottom, rcSplitter.top);
    EXPECT_EQ(rcStatus.top, rcSplitter.bottom);
    EXPECT_EQ(rcClient.Width(), rcSplitter.Width());

    // Pane (0,0) has its ideal width, pane (0,1) the rest after the bar.
    CRect rcTree = ChildRect(&m_pTest->m_wndSplitter, m_pTree);
    CRect rcList = ChildRect(&m_pTest->m_wndSplitter, m_pList);
    EXPECT_EQ(200, rcTree.Width());
    EXPECT_EQ(rcSplitter.Height(), rcTree.Height());
    // The splitter bar takes m_cxSplitter pixels between the panes, so the list starts that far
    // right of the tree.
    EXPECT_EQ(rcTree.right + m_pTest->m_wndSplitter.m_cxSplitter, rcList.left);
    EXPECT_EQ(rcSplitter.Width(), rcList.right);

    struct Case
    {
        const char* id;
        int cxIdeal;
        int cxMin;
        int cxExpected;
    } cases[] = {
        { "ideal-width", 120, 10, 120 },
        { "below-minimum-hides", 5, 10, 0 },
        { "wider-than-room-clamped", 5000, 0, rcSplitter.Width() - m_pTest->m_wndSplitter.m_cxSplitter },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_pTest->m_wndSplitter.SetColumnInfo(0, c.cxIdeal, c.cxMin);
        // SetColumnInfo only stores the wishes; the panes move when the layout is computed.
        m_pTest->m_wndSplitter.RecalcLayout();
        // Starting at -1, a value no width can have, shows whether GetColumnInfo wrote its
        // results.
        int cxCur = -1, cxMin = -1;
        m_pTest->m_wndSplitter.GetColumnInfo(0, cxCur, cxMin);
        EXPECT_EQ(c.cxExpected, cxCur);
        // Checks the real window as well as the reported width, so the two cannot drift apart.
        EXPECT_EQ(c.cxExpected, ChildRect(&m_pTest->m_wndSplitter, m_pTree).Width());
    }
}

TEST_F(ExtDocViewTest, DraggingTheBarResizesThePanes)
{
    CSplitterWnd& splitter = m_pTest->m_wndSplitter;
    // The bar lies right of pane (0,0): press on it, move 50 pixels, release.
    int xBar = 200 + splitter.m_cxSplitter / 2;
    // The press must hit the bar, whose middle is half its width right of the tree's 200 pixels.
    // The height of 20 only has to lie inside the panes.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(xBar, 20));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(xBar + 50, 20));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(xBar + 50, 20));
    int cxCur = 0, cxMin = 0;
    splitter.GetColumnInfo(0, cxCur, cxMin);
    // The pane grows by the distance moved, 200 + 50 = 250, wherever on the bar it was grabbed.
    EXPECT_EQ(250, cxCur);
}

TEST_F(ExtDocViewTest, NextAndPreviousPaneCommandsMoveTheActiveView)
{
    struct Case
    {
        const char* id;
        UINT nCommand;
        int nExpected;     // 1 tree, 2 list
    } cases[] = {
        { "next-from-tree", ID_NEXT_PANE, 2 },
        { "next-wraps-to-tree", ID_NEXT_PANE, 1 },
        { "previous-wraps-to-list", ID_PREV_PANE, 2 },
        { "previous-back-to-tree", ID_PREV_PANE, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_pFrame->SendMessage(WM_COMMAND, c.nCommand);
        CView* pExpected = c.nExpected == 1 ? (CView*)m_pTree : (CView*)m_pList;
        EXPECT_EQ(pExpected, m_pFrame->GetActiveView());
    }
}

TEST_F(ExtDocViewTest, AcceleratorsOfTheFrameReachItsCommandsFromAView)
{
    MSG msg = {};
    // The key goes to the tree, not to the frame.
    msg.hwnd = m_pTree->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    // The walk starts at the window of the message and goes up through its parents to the frame,
    // where F5 becomes a command. TRUE means that the key was used up and must not be dispatched.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(m_pFrame->m_hWnd, &msg));
    ASSERT_EQ(1u, m_pTest->m_log.size());
    EXPECT_EQ("refresh", m_pTest->m_log[0]);
    // A key without an accelerator stays for the view.
    msg.wParam = VK_F7;
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(m_pFrame->m_hWnd, &msg));
}

TEST_F(ExtDocViewTest, ClosingTheDocumentDestroysFrameAndViews)
{
    // The handles are copied first, because closing destroys the objects they would be read from.
    HWND hWndFrame = m_pFrame->m_hWnd;
    HWND hWndTree = m_pTree->m_hWnd;
    m_pDoc->OnCloseDocument();
    EXPECT_FALSE(::IsWindow(hWndFrame));
    EXPECT_FALSE(::IsWindow(hWndTree));
    EXPECT_EQ(0, ExtTestDoc::s_nAlive);
    EXPECT_TRUE(m_pTemplate->GetFirstDocPosition() == NULL);
    EXPECT_TRUE(TestApp().m_pMainWnd == NULL);
    // The document and the frame no longer exist, so the fixture must not go on holding pointers
    // to them.
    m_pDoc = NULL;
    m_pFrame = NULL;
}

TEST_F(ExtDocViewTest, ReopeningReusesTheOneDocumentAndItsFrame)
{
    // Only a modified document asks whether to save before it is reused.
    m_pDoc->SetModifiedFlag(TRUE);
    // Asked to save: No keeps going with the same document.
    FxTestHook::PushMessageBoxAnswer(IDNO);
    // The answer has to be queued before this call, as the question comes up inside it and no user
    // is there to reply.
    CDocument* pAgain = m_pTemplate->OpenDocumentFile(NULL);
    EXPECT_EQ(m_pDoc, pAgain);
    EXPECT_EQ(1, ExtTestDoc::s_nAlive);
    // Answering No gives up the changes, so the reused document starts out unmodified.
    EXPECT_FALSE(m_pDoc->IsModified());
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_STREQ("Save changes to Report?", FxTestHook::GetMessageBoxes()[0].strText);
    // Cancel keeps the modified document and opens nothing.
    m_pDoc->SetModifiedFlag(TRUE);
    FxTestHook::PushMessageBoxAnswer(IDCANCEL);
    EXPECT_TRUE(m_pTemplate->OpenDocumentFile(NULL) == NULL);
    EXPECT_TRUE(m_pDoc->IsModified());
    // Clears the flag so that closing the document afterwards does not ask again, with no answer
    // queued.
    m_pDoc->SetModifiedFlag(FALSE);
}

// ---- opening that fails, and the shell command -------------------------------------------------

class ExtOpenTest : public ExtFrameFixture
{
};

TEST_F(ExtOpenTest, RefusedNewDocumentLeavesNothingBehind)
{
    // The flag is static because Open creates the document itself, leaving the test no object to
    // prepare.
    ExtTestDoc::s_bFailNew = TRUE;
    EXPECT_FALSE(Open(IDR_EXTFRAME, RUNTIME_CLASS(ExtTestFrame), RUNTIME_CLASS(ExtTreeView)));
    EXPECT_EQ(0, ExtTestDoc::s_nAlive);
    EXPECT_TRUE(TestApp().m_pMainWnd == NULL);
    // The template must have dropped the refused document too, not just the frame.
    EXPECT_TRUE(m_pTemplate->GetFirstDocPosition() == NULL);
}

TEST_F(ExtOpenTest, ProcessShellCommandCreatesTheDocumentUnlessStartedByAutomation)
{
    struct Case
    {
        const char* id;
        const char* lpszCmdLine;
        BOOL bExpected;
        int nDocs;
    } cases[] = {
        { "new-document", "", TRUE, 1 },
        { "embedding-creates-nothing", "/Embedding", TRUE, 0 },
        { "automation-creates-nothing", "-Automation", TRUE, 0 },
    };
    CWinApp& app = TestApp();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // A main window left from the previous case would hide the fact that none was created.
        app.m_pMainWnd = NULL;
        m_pTemplate = new CSingleDocTemplate(IDR_EXTFRAME, RUNTIME_CLASS(ExtTestDoc), RUNTIME_CLASS(ExtTestFrame),
                                             RUNTIME_CLASS(ExtTreeView));
        // The application's own document manager is set aside, so that AddDocTemplate starts a
        // fresh one with this template alone.
        CDocManager* pOldManager = app.m_pDocManager;
        app.m_pDocManager = NULL;
        app.AddDocTemplate(m_pTemplate);
        // Keeps the template alive when the temporary manager is deleted below; Close still runs
        // after that.
        m_pTemplate->m_bAutoDelete = FALSE;

        LPTSTR lpOld = app.m_lpCmdLine;
        // The replaced command line is needed only while it is parsed, and the old pointer is put
        // back right after.
        app.m_lpCmdLine = (LPTSTR)c.lpszCmdLine;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        app.m_lpCmdLine = lpOld;
        // User control is state of the whole process, so each case sets it after parsing instead
        // of inheriting what came before.
        AfxOleSetUserCtrl(TRUE);

        EXPECT_EQ(c.bExpected, app.ProcessShellCommand(info));
        EXPECT_EQ(c.nDocs, ExtTestDoc::s_nAlive);
        // A main window must exist exactly when a document was created.
        EXPECT_EQ(c.nDocs != 0, app.m_pMainWnd != NULL);

        // The temporary manager is deleted before the old pointer replaces it; after that it could
        // no longer be reached.
        delete app.m_pDocManager;
        app.m_pDocManager = pOldManager;
        Close();
        EXPECT_EQ(0, ExtTestDoc::s_nAlive);
    }
}

}  // namespace
