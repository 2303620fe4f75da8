// A whole framework program, run by CTest: the framework's WinMain runs the
// application object through InitInstance, the message loop (idle work,
// thread messages, the main window's close) and ExitInstance, whose answer
// is the exit code: 0 when every step came in the expected order.
#include "framework.h"

#include <string>
#include <vector>

#define WM_MAIN_TEST_PING (WM_APP + 1)

// Steps in the order they ran, written by both the window and the application. ExitInstance
// compares the whole list, so a missing, extra or swapped step fails the program.
static std::vector<std::string> s_log;

class FxMainTestWnd : public CWnd
{
protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        // Idle passes may repeat, so a run of updates counts as one. An update after another step
        // would still be logged and break the expected order.
        if (s_log.empty() || s_log.back() != "idle-update")
            s_log.push_back("idle-update");
        return 0;
    }
    afx_msg void OnClose()
    {
        s_log.push_back("close");
        CWnd::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxMainTestWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class FxMainTestApp : public CWinApp
{
public:
    FxMainTestApp() : CWinApp("Main Test") {}

    BOOL InitInstance() override
    {
        s_log.push_back(std::string("init ") + m_lpCmdLine);
        if (!m_wnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                            NULL, NULL))
            return FALSE;
        m_pMainWnd = &m_wnd;
        return TRUE;
    }
    BOOL OnIdle(LONG lCount) override
    {
        // The idle count starts at 0 again after later messages, so the flag keeps the ping, and
        // with it the close, to a single one.
        if (lCount == 0 && !m_bPinged)
        {
            s_log.push_back("idle");
            m_bPinged = true;
            ::PostThreadMessage(::GetCurrentThreadId(), WM_MAIN_TEST_PING, 0, 0);
        }
        return CWinApp::OnIdle(lCount);
    }
    int ExitInstance() override
    {
        // The base class answers the code the message loop quit with, which must be 0 here.
        int nQuitCode = CWinApp::ExitInstance();
        // The program must be started with -x "two words"; m_lpCmdLine keeps the quotes as typed.
        std::vector<std::string> expected = { "init -x \"two words\"", "idle", "idle-update", "thread-message",
                                              "close" };
        bool bOK = s_log == expected && nQuitCode == 0 && m_pMainWnd == NULL && m_wnd.m_hWnd == NULL;
        if (!bOK)
        {
            for (const std::string& s : s_log)
                printf("step: %s\n", s.c_str());
            printf("quit code %d, main window %p\n", nQuitCode, (void*)m_pMainWnd);
        }
        return bOK ? 0 : 1;
    }

protected:
    afx_msg void OnPing(WPARAM, LPARAM)
    {
        s_log.push_back("thread-message");
        // Posted, not sent, so this handler returns before the close is handled.
        m_pMainWnd->PostMessage(WM_CLOSE);
    }

    FxMainTestWnd m_wnd;
    bool m_bPinged = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxMainTestApp, CWinApp)
    ON_THREAD_MESSAGE(WM_MAIN_TEST_PING, OnPing)
END_MESSAGE_MAP()

FxMainTestApp theApp;
