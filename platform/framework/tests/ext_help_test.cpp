// Help: the help commands, F1 on the active window, and Shift+F1 help mode
// in which the next click or command names the help context.
#include "ext_testutil.h"

namespace {

class ExtHelpTest : public ExtFrameFixture
{
protected:
    void SetUp() override
    {
        ExtFrameFixture::SetUp();
        ASSERT_TRUE(Open(IDR_EXTFRAME, RUNTIME_CLASS(ExtTestFrame), RUNTIME_CLASS(ExtTreeView)));
        m_pTest = (ExtTestFrame*)m_pFrame;
        FxTestHook::ClearRecords();
    }

    // The one help call recorded so far.
    FxWinHelpRecord OnlyCall()
    {
        std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
        EXPECT_EQ(1u, calls.size());
        return calls.empty() ? FxWinHelpRecord() : calls[0];
    }

    ExtTestFrame* m_pTest = NULL;
};

TEST_F(ExtHelpTest, HelpCommandsCallWinHelpWithTheirCommand)
{
    struct Case
    {
        const char* id;
        void (CWinApp::*pfn)();
        UINT nCmd;
    } cases[] = {
        { "index", &CWinApp::OnHelpIndex, HELP_CONTENTS },
        { "finder", &CWinApp::OnHelpFinder, HELP_FINDER },
        { "using", &CWinApp::OnHelpUsing, HELP_HELPONHELP },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        (TestApp().*c.pfn)();
        FxWinHelpRecord call = OnlyCall();
        EXPECT_EQ(c.nCmd, call.nCmd);
        EXPECT_EQ(0u, call.dwData);
        EXPECT_EQ(m_pFrame->m_hWnd, call.hWnd);
    }
}

TEST_F(ExtHelpTest, F1AsksTheActiveWindowForItsContext)
{
    // The view has no help of its own: the frame answers with its resource.
    m_pFrame->GetActiveView()->SetFocus();
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP);
    FxWinHelpRecord call = OnlyCall();
    EXPECT_EQ((UINT)HELP_CONTEXT, call.nCmd);
    EXPECT_EQ((DWORD_PTR)(HID_BASE_RESOURCE + IDR_EXTFRAME), call.dwData);

    // A dialog with the focus answers with its own id.
    FxTestHook::ClearRecords();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_HELPDLG, m_pFrame));
    dlg.ShowWindow(SW_SHOW);
    ::SetFocus(dlg.GetDlgItem(IDC_HELPDLG_EDIT)->m_hWnd);
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP);
    call = OnlyCall();
    EXPECT_EQ((DWORD_PTR)(HID_BASE_RESOURCE + IDD_HELPDLG), call.dwData);
    dlg.DestroyWindow();
}

TEST_F(ExtHelpTest, HelpModeGivesTheContextOfWhatIsClickedNext)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_HELPDLG, m_pFrame));
    dlg.ShowWindow(SW_SHOWNA);
    CToolBar& bar = m_pTest->m_wndToolBar;
    CRect rcRefresh;
    bar.GetItemRect(1, &rcRefresh);

    struct Case
    {
        const char* id;
        HWND hWnd;              // where the message goes
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
        DWORD_PTR dwExpected;   // 0: no help at all
    } cases[] = {
        { "toolbar-button", bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON,
          MAKELPARAM(rcRefresh.CenterPoint().x, rcRefresh.CenterPoint().y), HID_BASE_COMMAND + ID_EXT_REFRESH },
        { "menu-command", m_pFrame->m_hWnd, WM_COMMAND, ID_EXT_RUN, 0, HID_BASE_COMMAND + ID_EXT_RUN },
        { "dialog-control", dlg.GetDlgItem(IDC_HELPDLG_EDIT)->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2),
          HID_BASE_RESOURCE + IDD_HELPDLG },
        { "view-gives-frame", m_pFrame->GetActiveView()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5),
          HID_BASE_RESOURCE + IDR_EXTFRAME },
        { "escape-cancels", m_pFrame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        m_pTest->m_log.clear();
        ::PostMessage(c.hWnd, c.nMsg, c.wParam, c.lParam);
        m_pFrame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        EXPECT_FALSE(m_pFrame->m_bHelpMode);
        EXPECT_FALSE(TestApp().m_bHelpMode);
        std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
        if (c.dwExpected == 0)
        {
            EXPECT_TRUE(calls.empty());
        }
        else
        {
            ASSERT_EQ(1u, calls.size());
            EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
            EXPECT_EQ(c.dwExpected, calls[0].dwData);
        }
        // In help mode a command asks for help instead of running.
        EXPECT_TRUE(m_pTest->m_log.empty());
        PumpUntilIdle();
    }
    // Out of help mode the command runs again.
    m_pFrame->SendMessage(WM_COMMAND, ID_EXT_RUN);
    EXPECT_EQ(1u, m_pTest->m_log.size());
    dlg.DestroyWindow();
}

}  // namespace
