// Property sheets: a wizard that jumps between pages by template id, modal
// sheets ended by OK and Cancel, a page that refuses to be left, and a
// child sheet inside a view with pages added and removed at run time and
// keys that reach the sheet before the frame's accelerators.
#include "ext_testutil.h"

#include <algorithm>
#include <functional>

namespace {

// A sheet that runs one step of a script each time its modal loop is idle
// and records the active page index before each step.
class ScriptSheet : public CPropertySheet
{
public:
    explicit ScriptSheet(LPCTSTR lpszCaption) : CPropertySheet(lpszCaption) {}

    std::vector<std::function<void(ScriptSheet&)>> m_steps;
    std::vector<int> m_active;   // active index seen before each step
    size_t m_nStep = 0;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        if (m_nStep < m_steps.size())
        {
            m_active.push_back(GetActiveIndex());
            m_steps[m_nStep++](*this);
            // The next step waits for the next idle time.
            PostMessage(WM_NULL);
        }
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScriptSheet, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class ExtSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp().m_pMainWnd = NULL;
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override
    {
        FxTestHook::Enable(FALSE);
        DrainQuit();
    }
    std::vector<std::string> m_log;
};

TEST_F(ExtSheetTest, WizardJumpsToPagesByTemplateId)
{
    ExtPage page1(IDD_WIZ1, &m_log), page2(IDD_WIZ2, &m_log), page3(IDD_WIZ3, &m_log), page4(IDD_WIZ4, &m_log);
    page1.m_dwWizButtons = PSWIZB_NEXT;
    page1.m_nNext = IDD_WIZ3;          // over step 2
    page3.m_nBack = IDD_WIZ1;          // and back over it
    page3.m_dwWizButtons = PSWIZB_BACK | PSWIZB_NEXT;
    page4.m_dwWizButtons = PSWIZB_BACK | PSWIZB_FINISH;
    page4.m_nRefuseFinish = 1;

    ScriptSheet sheet("Wizard");
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.AddPage(&page3);
    sheet.AddPage(&page4);
    sheet.SetWizardMode();
    BOOL bFinishShown = FALSE;
    auto next = [](ScriptSheet& s) { s.PressButton(PSBTN_NEXT); };
    auto back = [](ScriptSheet& s) { s.PressButton(PSBTN_BACK); };
    auto finish = [](ScriptSheet& s) { s.PressButton(PSBTN_FINISH); };
    sheet.m_steps = {
        next,                                     // 0 -> 2 (jump)
        back,                                     // 2 -> 0 (jump back)
        next,                                     // 0 -> 2
        next,                                     // 2 -> 3
        [&](ScriptSheet& s) {
            HWND hWndFinish = ::GetDlgItem(s.m_hWnd, ID_WIZFINISH);
            bFinishShown = hWndFinish != NULL && ::IsWindowVisible(hWndFinish) && ::IsWindowEnabled(hWndFinish);
            s.PressButton(PSBTN_FINISH);          // refused once
        },
        finish,
    };
    INT_PTR nResult = sheet.DoModal();
    EXPECT_EQ(ID_WIZFINISH, nResult);
    EXPECT_EQ((std::vector<int>{ 0, 2, 0, 2, 3, 3 }), sheet.m_active);
    EXPECT_TRUE(bFinishShown);
    // Step 2 was never shown: its page has no window and no activation.
    for (const std::string& entry : m_log)
        EXPECT_NE(0u, entry.find(std::to_string(IDD_WIZ2) + " ")) << entry;
    EXPECT_EQ(NULL, page2.m_hWnd);
    EXPECT_EQ(NULL, sheet.m_hWnd);
    size_t nFinish = 0;
    for (const std::string& entry : m_log)
        nFinish += entry == std::to_string(IDD_WIZ4) + " finish";
    EXPECT_EQ(2u, nFinish);
}

TEST_F(ExtSheetTest, ModalSheetEndsWithTheButtonPressed)
{
    struct Case
    {
        const char* id;
        int nButton;
        INT_PTR nExpected;
        const char* lpszPageAEvent;   // what page A heard at the end
    } cases[] = {
        { "ok-applies", PSBTN_OK, IDOK, "apply" },
        { "cancel-resets", PSBTN_CANCEL, IDCANCEL, "reset" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_log.clear();
        ExtPage pageA(IDD_PAGE_A, &m_log), pageB(IDD_PAGE_B, &m_log);
        ScriptSheet sheet("Properties");
        sheet.AddPage(&pageA);
        sheet.AddPage(&pageB);
        int nButton = c.nButton;
        sheet.m_steps = {
            [](ScriptSheet& s) { s.SetActivePage(1); },
            [nButton](ScriptSheet& s) { s.PressButton(nButton); },
        };
        EXPECT_EQ(c.nExpected, sheet.DoModal());
        EXPECT_EQ((std::vector<int>{ 0, 1 }), sheet.m_active);
        std::string strExpected = std::to_string(IDD_PAGE_A) + " " + c.lpszPageAEvent;
        EXPECT_NE(m_log.end(), std::find(m_log.begin(), m_log.end(), strExpected));
    }
}

TEST_F(ExtSheetTest, PageWithInvalidDataCannotBeLeft)
{
    ExtPage pageA(IDD_PAGE_A, &m_log), pageB(IDD_PAGE_B, &m_log);
    pageA.m_bExchangeNumber = TRUE;
    ScriptSheet sheet("Properties");
    sheet.AddPage(&pageA);
    sheet.AddPage(&pageB);
    sheet.m_steps = {
        [](ScriptSheet& s) {
            s.GetPage(0)->SetDlgItemText(IDC_PAGE_NUMBER, "not a number");
            s.SetActivePage(1);                   // refused: the data is bad
        },
        [](ScriptSheet& s) {
            s.GetPage(0)->SetDlgItemText(IDC_PAGE_NUMBER, "42");
            s.SetActivePage(1);
        },
        [](ScriptSheet& s) { s.PressButton(PSBTN_OK); },
    };
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ((std::vector<int>{ 0, 0, 1 }), sheet.m_active);
    EXPECT_EQ(42, pageA.m_nNumber);
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_STREQ("Please enter an integer.", FxTestHook::GetMessageBoxes()[0].strText);
}

// ---- the child sheet inside a view ------------------------------------------------------------

class ExtChildSheetTest : public ExtFrameFixture
{
protected:
    void SetUp() override
    {
        ExtFrameFixture::SetUp();
        ASSERT_TRUE(Open(IDR_EXTPLAIN, RUNTIME_CLASS(ExtPlainFrame), RUNTIME_CLASS(ExtSheetView)));
        m_pView = (ExtSheetView*)m_pFrame->GetActiveView();
        ASSERT_TRUE(m_pView != NULL && m_pView->IsKindOf(RUNTIME_CLASS(ExtSheetView)));
        ASSERT_TRUE(m_pView->m_sheet.m_hWnd != NULL);
    }

    // Offers a key to the windows from hWnd up, as the message loop does.
    BOOL PreTranslateKey(HWND hWnd, UINT nVK)
    {
        MSG msg = {};
        msg.hwnd = hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = nVK;
        msg.lParam = 1;
        return CWnd::WalkPreTranslateTree(m_pFrame->m_hWnd, &msg);
    }

    ExtSheetView* m_pView = NULL;
};

TEST_F(ExtChildSheetTest, SheetIsAChildOfTheViewWithoutButtons)
{
    CPropertySheet& sheet = m_pView->m_sheet;
    EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
    EXPECT_FALSE(sheet.GetStyle() & WS_CAPTION);
    EXPECT_EQ(m_pView->m_hWnd, ::GetParent(sheet.m_hWnd));
    static const int s_buttons[] = { IDOK, IDCANCEL, ID_APPLY_NOW };
    for (int nID : s_buttons)
    {
        SCOPED_TRACE(nID);
        HWND hWndButton = ::GetDlgItem(sheet.m_hWnd, nID);
        EXPECT_TRUE(hWndButton == NULL || !::IsWindowVisible(hWndButton));
    }
    ASSERT_TRUE(sheet.GetTabControl() != NULL);
    EXPECT_EQ(2, sheet.GetTabControl()->GetItemCount());
    EXPECT_EQ(&m_pView->m_pageA, sheet.GetActivePage());
    EXPECT_EQ(sheet.m_hWnd, ::GetParent(m_pView->m_pageA.m_hWnd));
}

TEST_F(ExtChildSheetTest, PagesAreAddedAndRemovedAtRunTime)
{
    CPropertySheet& sheet = m_pView->m_sheet;
    ExtPage pageC(IDD_PAGE_C, &m_pView->m_log);
    sheet.AddPage(&pageC);
    EXPECT_EQ(3, sheet.GetPageCount());
    EXPECT_EQ(3, sheet.GetTabControl()->GetItemCount());
    EXPECT_TRUE(sheet.SetActivePage(&pageC));
    EXPECT_EQ(2, sheet.GetActiveIndex());
    EXPECT_TRUE(pageC.m_hWnd != NULL);
    EXPECT_NE(m_pView->m_log.end(),
              std::find(m_pView->m_log.begin(), m_pView->m_log.end(), std::to_string(IDD_PAGE_C) + " set-active"));

    sheet.RemovePage(0);
    EXPECT_EQ(2, sheet.GetPageCount());
    EXPECT_EQ(2, sheet.GetTabControl()->GetItemCount());
    EXPECT_EQ(&pageC, sheet.GetActivePage());
    EXPECT_EQ(NULL, m_pView->m_pageA.m_hWnd);
    sheet.RemovePage(&pageC);
    EXPECT_EQ(1, sheet.GetPageCount());
    EXPECT_EQ(NULL, pageC.m_hWnd);
}

TEST_F(ExtChildSheetTest, KeysReachTheSheetBeforeTheFrameAccelerators)
{
    CPropertyPage& pageA = m_pView->m_pageA;
    HWND hWndFirst = ::GetDlgItem(pageA.m_hWnd, IDC_PAGE_FIRST);
    HWND hWndSecond = ::GetDlgItem(pageA.m_hWnd, IDC_PAGE_SECOND);
    ::SetFocus(hWndFirst);
    ASSERT_EQ(hWndFirst, ::GetFocus());

    // Tab moves between the page's controls: the sheet took the key.
    EXPECT_TRUE(PreTranslateKey(hWndFirst, VK_TAB));
    EXPECT_EQ(hWndSecond, ::GetFocus());

    // Ctrl+Page Down turns the page.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    BYTE nOld = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(PreTranslateKey(hWndSecond, VK_NEXT));
    keys[VK_CONTROL] = nOld;
    ::SetKeyboardState(keys);
    PumpUntilIdle();
    EXPECT_EQ(1, m_pView->m_sheet.GetActiveIndex());

    // A key the sheet has no use for goes on to the frame's accelerators.
    ExtPlainFrame* pFrame = (ExtPlainFrame*)m_pFrame;
    HWND hWndOnB = ::GetDlgItem(m_pView->m_pageB.m_hWnd, IDC_PAGE_FIRST);
    EXPECT_TRUE(PreTranslateKey(hWndOnB, VK_F5));
    ASSERT_EQ(1u, pFrame->m_log.size());
    EXPECT_EQ("refresh", pFrame->m_log[0]);
}

}  // namespace

namespace {

// A sheet that ends itself while it initialises (a load that failed).
class EndAtInitSheet : public ScriptSheet
{
public:
    EndAtInitSheet() : ScriptSheet("Properties") {}
    BOOL OnInitDialog() override
    {
        CPropertySheet::OnInitDialog();
        EndDialog(IDABORT);
        return TRUE;
    }
};

// A sheet whose own IDOK handler decides whether the run ends.
class OwnOkSheet : public ScriptSheet
{
public:
    OwnOkSheet() : ScriptSheet("Properties") {}
    int m_nOkCalls = 0;
    BOOL m_bAccept = FALSE;

protected:
    afx_msg void OnOK()
    {
        ++m_nOkCalls;
        if (m_bAccept)
            EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnOkSheet, ScriptSheet)
    ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

}  // namespace

TEST_F(ExtSheetTest, SheetEndedDuringInitDialogReturnsThatResultWithoutItsLoop)
{
    ExtPage pageA(IDD_PAGE_A, &m_log);
    EndAtInitSheet sheet;
    sheet.AddPage(&pageA);
    // A step that would run from the loop's idle time.
    sheet.m_steps = { [](ScriptSheet& s) { s.PressButton(PSBTN_OK); } };
    EXPECT_EQ(IDABORT, sheet.DoModal());
    EXPECT_TRUE(sheet.m_active.empty());
    EXPECT_EQ(NULL, sheet.m_hWnd);
}

TEST_F(ExtSheetTest, DerivedOkHandlerReplacesTheControlsOwnOk)
{
    ExtPage pageA(IDD_PAGE_A, &m_log);
    OwnOkSheet sheet;
    sheet.AddPage(&pageA);
    sheet.m_steps = {
        // Refused: the sheet stays open and its page is not applied.
        [](ScriptSheet& s) { s.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(s.m_hWnd, IDOK)); },
        [&sheet](ScriptSheet& s) {
            sheet.m_bAccept = TRUE;
            s.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(s.m_hWnd, IDOK));
        },
    };
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(2, sheet.m_nOkCalls);
    EXPECT_EQ(2u, sheet.m_active.size());
    std::string strApply = std::to_string(IDD_PAGE_A) + " apply";
    EXPECT_EQ(m_log.end(), std::find(m_log.begin(), m_log.end(), strApply));
}
