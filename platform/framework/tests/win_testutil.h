// Shared pieces of the window-half tests: the test program's application
// object, message pumping, and a dialog that runs a script from inside its
// own modal loop.
#ifndef WIN_TESTUTIL_H
#define WIN_TESTUTIL_H

#include "qelgtest.h"
#include "framework.h"
#include "fxtest_res.h"

#include <functional>
#include <string>
#include <vector>

// Thread messages the tests post.
#define WM_TEST_THREAD_PING (WM_APP + 1)
#define WM_TEST_THREAD_QUIT (WM_APP + 2)
#define WM_TEST_THREAD_MODAL (WM_APP + 3)
#define WM_TEST_THREAD_ROUTE (WM_APP + 4)

// The application object of the test program (defined in fxtest_main.cpp).
// Its handlers append to m_log, and its update handlers answer the states
// set in its members, so tests see what reached the application.
class FxTestApp : public CWinApp
{
public:
    FxTestApp();

    std::vector<std::string> m_log;
    // Answers of the update handlers (the menu and the command-UI dialog).
    BOOL m_bAlphaEnabled = TRUE;
    int m_nBetaCheck = 0;
    CString m_strGammaText = "&Gamma";
    BOOL m_bEpsilonRadio = FALSE;
    // Thread messages that reached the application (wParam values).
    std::vector<WPARAM> m_threadMessages;

    afx_msg void OnCmdApp();
    afx_msg void OnCmdThreadAtApp();
    afx_msg void OnAlpha();
    afx_msg void OnUpdateAlpha(CCmdUI* pCmdUI);
    afx_msg void OnUpdateBeta(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGamma(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEpsilon(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUiEnabled(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUiDisabled(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUiCheck(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUiText(CCmdUI* pCmdUI);
    afx_msg void OnThreadPing(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

FxTestApp& TestApp();

// Dispatches every message waiting for this thread through the framework's
// own pump (thread messages and PreTranslateMessage included), until the
// queue is empty.
void PumpUntilIdle();

// A dialog that runs m_script once, at its first idle time inside its own
// modal loop (the first WM_KICKIDLE), so a test drives a modal dialog from
// inside DoModal.  m_nKickIdle counts the idle calls.
class FxScriptDialog : public CDialog
{
public:
    explicit FxScriptDialog(UINT nIDTemplate, CWnd* pParent = NULL) : CDialog(nIDTemplate, pParent) {}

    std::function<void(FxScriptDialog&)> m_script;
    int m_nKickIdle = 0;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Sends BM_CLICK to control nID of pDlg (as the user's click would).
void ClickButton(CWnd* pDlg, int nID);

#endif
