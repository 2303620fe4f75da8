// Test program of the framework DLL: its application object, the shared
// test helpers of the window half, and main.
#include "win_testutil.h"

// The application object's handlers either write what reached them into its logs or answer a
// command-UI query from its members or a fixed value, so a test can send a command and then read
// the log. main readies the framework and this object's thread before GoogleTest runs the tests.
// No message loop runs around them, so the helpers below pump messages, click buttons and run a
// script inside a modal dialog.
FxTestApp theApp;

FxTestApp& TestApp()
{
    return theApp;
}

// ID_TEST_DELTA and IDC_UI_NOHANDLER have no entry here, so this map leaves them unanswered.
BEGIN_MESSAGE_MAP(FxTestApp, CWinApp)
    ON_COMMAND(IDC_CMD_APP, OnCmdApp)
    ON_COMMAND(IDC_CMD_THREAD, OnCmdThreadAtApp)
    ON_COMMAND(ID_TEST_ALPHA, OnAlpha)
    ON_UPDATE_COMMAND_UI(ID_TEST_ALPHA, OnUpdateAlpha)
    ON_UPDATE_COMMAND_UI(ID_TEST_BETA, OnUpdateBeta)
    ON_UPDATE_COMMAND_UI(ID_TEST_GAMMA, OnUpdateGamma)
    ON_UPDATE_COMMAND_UI(ID_TEST_EPSILON, OnUpdateEpsilon)
    ON_UPDATE_COMMAND_UI(IDC_UI_ENABLED, OnUpdateUiEnabled)
    ON_UPDATE_COMMAND_UI(IDC_UI_DISABLED, OnUpdateUiDisabled)
    ON_UPDATE_COMMAND_UI(IDC_UI_CHECK, OnUpdateUiCheck)
    ON_UPDATE_COMMAND_UI(IDC_UI_TEXT, OnUpdateUiText)
    ON_THREAD_MESSAGE(WM_TEST_THREAD_PING, OnThreadPing)
END_MESSAGE_MAP()

FxTestApp::FxTestApp() : CWinApp("Framework Tests")
{
}

void FxTestApp::OnCmdApp() { m_log.push_back("app"); }
// Logged under its own text, which shows that the command got as far as the application object.
void FxTestApp::OnCmdThreadAtApp() { m_log.push_back("app-thread-command"); }
void FxTestApp::OnAlpha() { m_log.push_back("alpha"); }
void FxTestApp::OnUpdateAlpha(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bAlphaEnabled); }
void FxTestApp::OnUpdateBeta(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nBetaCheck); }
void FxTestApp::OnUpdateGamma(CCmdUI* pCmdUI) { pCmdUI->SetText(m_strGammaText); }
void FxTestApp::OnUpdateEpsilon(CCmdUI* pCmdUI) { pCmdUI->SetRadio(m_bEpsilonRadio); }
void FxTestApp::OnUpdateUiEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
void FxTestApp::OnUpdateUiDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void FxTestApp::OnUpdateUiCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
void FxTestApp::OnUpdateUiText(CCmdUI* pCmdUI) { pCmdUI->SetText("New text"); }
void FxTestApp::OnThreadPing(WPARAM wParam, LPARAM) { m_threadMessages.push_back(wParam); }

void PumpUntilIdle()
{
    MSG msg;
    // The message is only peeked at, because AfxPumpMessage retrieves it itself. A WM_QUIT ends
    // the loop and is not taken out here.
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE))
    {
        if (msg.message == WM_QUIT)
            break;
        AfxPumpMessage();
    }
}

BEGIN_MESSAGE_MAP(FxScriptDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

LRESULT FxScriptDialog::OnKickIdle(WPARAM, LPARAM)
{
    // The count goes up before the script runs, so a script that pumps messages and causes another
    // WM_KICKIDLE is not entered twice.
    if (m_nKickIdle++ == 0 && m_script)
        m_script(*this);
    return FALSE;
}

// BM_CLICK is sent, not posted, so the parent has handled the resulting WM_COMMAND when this
// returns.
void ClickButton(CWnd* pDlg, int nID)
{
    ::SendMessage(::GetDlgItem(pDlg->GetSafeHwnd(), nID), BM_CLICK, 0, 0);
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    // The main thread becomes the application's thread, as WinMain would
    // make it; the tests drive windows without running the message loop.
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR)"", SW_HIDE);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
