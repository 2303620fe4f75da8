// Multiple documents in one main window: a multiple-document template
// opening each document in a child frame of the MDI client, the shared
// menu of the active document, command routing to the active child,
// refused documents, and the main window's end with documents open.
#include "ext_testutil.h"

#include "fxmdi.h"

namespace {

// Child frame whose one handler records the title of the document it shows, so a test can tell
// which child a routed command reached.
class ExtMdiChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(ExtMdiChild)
public:
    afx_msg void OnDocOnly() { s_log.push_back((LPCTSTR)GetActiveDocument()->GetTitle()); }
    // Static because the template creates the child frames from their run-time class, so a test
    // has no instance to read. SetUp empties it, which keeps one test's entries out of the next.
    static std::vector<std::string> s_log;
    DECLARE_MESSAGE_MAP()
};

std::vector<std::string> ExtMdiChild::s_log;
IMPLEMENT_DYNCREATE(ExtMdiChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(ExtMdiChild, CMDIChildWnd)
    ON_COMMAND(ID_EXT_DOC_ONLY, OnDocOnly)
END_MESSAGE_MAP()

class ExtMdiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp().m_pMainWnd = NULL;
        ExtTestDoc::s_bFailNew = FALSE;
        ExtMdiChild::s_log.clear();
        FxTestHook::Enable(TRUE);
        // Later checks compare against this baseline, so a document still alive from elsewhere
        // does not upset the counts.
        m_nAliveBefore = ExtTestDoc::s_nAlive;
        // The frame comes before the template is used: a document only opens while the main window
        // is an MDI frame. If this fails, SetUp returns with m_pTemplate still NULL, which
        // TearDown copes with.
        ASSERT_TRUE(OpenFrame());
        m_pTemplate = new CMultiDocTemplate(IDR_EXTMDIDOC, RUNTIME_CLASS(ExtTestDoc), RUNTIME_CLASS(ExtMdiChild),
                                            RUNTIME_CLASS(ExtTreeView));
    }

    void TearDown() override
    {
        // NULL when the test destroyed the frame itself or it never opened. The window goes before
        // the template, because its end closes documents that are still on the template's list.
        if (m_pFrame != NULL)
            m_pFrame->DestroyWindow();
        m_pFrame = NULL;
        delete m_pTemplate;
        m_pTemplate = NULL;
        // A WM_QUIT left in the thread's queue would end the message loop of a later test.
        DrainQuit();
        TestApp().m_pMainWnd = NULL;
        FxTestHook::Enable(FALSE);
        ExtTestDoc::s_bFailNew = FALSE;
    }

    BOOL OpenFrame()
    {
        m_pFrame = new CMDIFrameWnd;
        if (!m_pFrame->LoadFrame(IDR_EXTMDIFRAME))
        {
            m_pFrame = NULL;
            return FALSE;
        }
        // Set only once the frame has loaded. Opening a document depends on this pointer, so
        // OpenFrame must succeed before OpenDocumentFile is called.
        TestApp().m_pMainWnd = m_pFrame;
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->SetWindowPos(NULL, 0, 0, 640, 480, SWP_NOZORDER);
        PumpUntilIdle();
        return TRUE;
    }

    // The child frame showing pDoc.
    static CMDIChildWnd* ChildOf(CDocument* pDoc)
    {
        // Goes by way of the document's first view. The result is NULL when the document has no
        // view or when the view's frame is not an MDI child, so callers check it where a failure
        // is possible.
        POSITION pos = pDoc->GetFirstViewPosition();
        CFrameWnd* pFrame = pos != NULL ? pDoc->GetNextView(pos)->GetParentFrame() : NULL;
        return pFrame != NULL && pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? (CMDIChildWnd*)pFrame : NULL;
    }

    // Counts the windows directly under the MDI client rather than the template's documents, so a
    // child window that outlived its document still shows up.
    int ChildWindowCount() const
    {
        int n = 0;
        for (HWND h = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            ++n;
        return n;
    }

    // NULL whenever no main window is open. The test with several rounds relies on that to know
    // when to call OpenFrame again.
    CMDIFrameWnd* m_pFrame = NULL;
    CMultiDocTemplate* m_pTemplate = NULL;
    int m_nAliveBefore = 0;
};

TEST_F(ExtMdiTest, OpensEachDocumentInAChildFrameOfTheClient)
{
    ASSERT_TRUE(m_pFrame->m_hWndMDIClient != NULL);
    EXPECT_EQ((UINT)AFX_IDW_PANE_FIRST, (UINT)::GetDlgCtrlID(m_pFrame->m_hWndMDIClient));
    CDocument* pFirst = m_pTemplate->OpenDocumentFile(NULL);
    CDocument* pSecond = m_pTemplate->OpenDocumentFile(NULL);
    ASSERT_TRUE(pFirst != NULL && pSecond != NULL);
    PumpUntilIdle();
    EXPECT_STREQ("Sheet1", pFirst->GetTitle());
    EXPECT_STREQ("Sheet2", pSecond->GetTitle());
    EXPECT_EQ(2, ChildWindowCount());
    // GetNextDoc moves pos on and leaves it NULL after the last entry, so these four lines prove
    // that the list holds exactly two documents, in the order they were opened.
    POSITION pos = m_pTemplate->GetFirstDocPosition();
    EXPECT_EQ(pFirst, m_pTemplate->GetNextDoc(pos));
    EXPECT_EQ(pSecond, m_pTemplate->GetNextDoc(pos));
    EXPECT_TRUE(pos == NULL);

    CMDIChildWnd* pChild = ChildOf(pSecond);
    ASSERT_TRUE(pChild != NULL);
    EXPECT_EQ(m_pFrame->m_hWndMDIClient, ::GetParent(pChild->m_hWnd));
    EXPECT_EQ(m_pFrame, pChild->GetMDIFrame());
    // The document opened last is the active one, and its shared menu is
    // the main window's.
    EXPECT_EQ(pChild, m_pFrame->MDIGetActive());
    EXPECT_EQ((CFrameWnd*)pChild, m_pFrame->GetActiveFrame());
    // Checked first because two NULL handles would pass the comparison that follows.
    ASSERT_TRUE(m_pTemplate->m_hMenuShared != NULL);
    EXPECT_EQ(m_pTemplate->m_hMenuShared, ::GetMenu(m_pFrame->m_hWnd));

    m_pFrame->MDIActivate(ChildOf(pFirst));
    EXPECT_EQ(ChildOf(pFirst), m_pFrame->MDIGetActive());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
}

TEST_F(ExtMdiTest, CommandsOfTheMainWindowReachTheActiveDocumentsFrame)
{
    m_pTemplate->OpenDocumentFile(NULL);
    CDocument* pSecond = m_pTemplate->OpenDocumentFile(NULL);
    ASSERT_TRUE(pSecond != NULL);
    // Sent to the main window, which has no handler of its own for this command. The log must hold
    // "Sheet2" alone: "Sheet1" would mean the wrong child was asked, and a second entry that the
    // command ran twice.
    m_pFrame->SendMessage(WM_COMMAND, ID_EXT_DOC_ONLY);
    EXPECT_EQ(std::vector<std::string>{ "Sheet2" }, ExtMdiChild::s_log);
}

TEST_F(ExtMdiTest, ClosingADocumentTakesOnlyItsChildFrame)
{
    CDocument* pFirst = m_pTemplate->OpenDocumentFile(NULL);
    CDocument* pSecond = m_pTemplate->OpenDocumentFile(NULL);
    ASSERT_TRUE(pFirst != NULL && pSecond != NULL);
    // pFirst must not be used after this call, since closing destroys the document. The count at
    // the end confirms it: two opened and one closed leaves the baseline plus one.
    pFirst->OnCloseDocument();
    PumpUntilIdle();
    EXPECT_EQ(1, ChildWindowCount());
    POSITION pos = m_pTemplate->GetFirstDocPosition();
    EXPECT_EQ(pSecond, m_pTemplate->GetNextDoc(pos));
    EXPECT_TRUE(pos == NULL);
    EXPECT_EQ(m_nAliveBefore + 1, ExtTestDoc::s_nAlive);
}

TEST_F(ExtMdiTest, RefusedNewDocumentLeavesNothingBehind)
{
    // The refusal comes from OnNewDocument, after the document object exists. The template
    // therefore has to undo its work: no child window, no list entry and no live document may
    // remain.
    ExtTestDoc::s_bFailNew = TRUE;
    EXPECT_TRUE(m_pTemplate->OpenDocumentFile(NULL) == NULL);
    PumpUntilIdle();
    EXPECT_EQ(0, ChildWindowCount());
    EXPECT_TRUE(m_pTemplate->GetFirstDocPosition() == NULL);
    EXPECT_EQ(m_nAliveBefore, ExtTestDoc::s_nAlive);
    // The refused one does not count: the next new document is the first.
    ExtTestDoc::s_bFailNew = FALSE;
    CDocument* pDoc = m_pTemplate->OpenDocumentFile(NULL);
    ASSERT_TRUE(pDoc != NULL);
    EXPECT_STREQ("Sheet1", pDoc->GetTitle());
}

// One template serves all four rounds while the main window is replaced each time, so anything a
// round leaves in the template meets the next window.
TEST_F(ExtMdiTest, TheMainWindowsEndTakesItsDocumentsAndKeepsTheSharedMenu)
{
    // Over and over: a child that outlived its client's list, or a shared
    // menu destroyed with a window, would break a later round.
    for (int nRound = 0; nRound < 4; nRound++)
    {
        SCOPED_TRACE(nRound);
        // The first round uses the frame from SetUp; the later ones open their own, because each
        // round ends with m_pFrame set to NULL.
        if (m_pFrame == NULL)
        {
            ASSERT_TRUE(OpenFrame());
        }
        ASSERT_TRUE(m_pTemplate->OpenDocumentFile(NULL) != NULL);
        ASSERT_TRUE(m_pTemplate->OpenDocumentFile(NULL) != NULL);
        PumpUntilIdle();
        m_pFrame->DestroyWindow();
        m_pFrame = NULL;
        // Must come before the next round opens its frame, or a quit message from this window's
        // end could stop that round's pumping.
        DrainQuit();
        EXPECT_EQ(m_nAliveBefore, ExtTestDoc::s_nAlive);
        EXPECT_TRUE(m_pTemplate->GetFirstDocPosition() == NULL);
        // Windows destroys the menu attached to a window along with the window, so the handle only
        // stays valid if the shared menu was taken off the frame first.
        EXPECT_TRUE(::IsMenu(m_pTemplate->m_hMenuShared));
    }
}

TEST_F(ExtMdiTest, AChildFrameNeedsAnMdiMainWindow)
{
    // Only the pointer is cleared. The frame window still exists, so its client can be searched
    // for a stray child below.
    TestApp().m_pMainWnd = NULL;
    EXPECT_TRUE(m_pTemplate->OpenDocumentFile(NULL) == NULL);
    EXPECT_EQ(0, ChildWindowCount());
    EXPECT_EQ(m_nAliveBefore, ExtTestDoc::s_nAlive);
    // Put back so that the frame is the application's main window again when TearDown destroys it.
    TestApp().m_pMainWnd = m_pFrame;
}

} // namespace
