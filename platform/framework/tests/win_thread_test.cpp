// Threads: a second user-interface thread with its own dialog, loop and
// state; thread messages, also inside modal loops; idle counts; suspended
// start and exit codes.
#include "win_testutil.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string.h>

namespace
{

// Pumps this thread's messages until cond holds or timeoutMs passed;
// answers cond.  Waits for messages, never for a fixed time.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs = 10000)
{
    DWORD start = ::GetTickCount();
    while (!cond())
    {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
        PumpUntilIdle();
    }
    return true;
}

// The dialog of the second thread: it routes one command itself nowhere,
// so commands go on to its thread and the application.
class FxThreadDialog : public CDialog
{
public:
    FxThreadDialog() : CDialog(IDD_THREAD) {}
};

// A user-interface thread that runs a modeless dialog as its main window
// and answers the main thread's thread messages.
class FxDialogThread : public CWinThread
{
    DECLARE_DYNCREATE(FxDialogThread)
public:
    DWORD m_nMainThreadID = 0;

    // What the thread saw of its own state, read once it has ended.
    CWinApp* m_pSeenApp = nullptr;
    CWinThread* m_pSeenThread = nullptr;
    CWnd* m_pSeenMainWnd = nullptr;
    CWnd* m_pSeenPermanent = nullptr;
    std::vector<std::string> m_log;
    std::mutex m_logLock;
    HWND m_hDialog = NULL;

    FxThreadDialog m_dlg;
    FxScriptDialog* m_pModal = nullptr;

    BOOL InitInstance() override
    {
        if (!m_dlg.Create(IDD_THREAD))
            return FALSE;
        m_pMainWnd = &m_dlg;
        m_hDialog = m_dlg.m_hWnd;
        m_pSeenApp = AfxGetApp();
        m_pSeenThread = AfxGetThread();
        m_pSeenMainWnd = AfxGetMainWnd();
        m_pSeenPermanent = CWnd::FromHandlePermanent(m_hDialog);
        return TRUE;
    }
    int ExitInstance() override
    {
        CWinThread::ExitInstance();
        return 7;
    }

protected:
    void Log(const char* lpsz)
    {
        std::lock_guard<std::mutex> guard(m_logLock);
        m_log.push_back(lpsz);
    }
    afx_msg void OnPing(WPARAM wParam, LPARAM)
    {
        Log("ping");
        m_dlg.SetDlgItemText(IDC_STATUS, "pinged");
        if (m_pModal != nullptr)
            m_pModal->EndDialog(IDOK);
        ::PostThreadMessage(m_nMainThreadID, WM_TEST_THREAD_PING, wParam * 10, 0);
    }
    afx_msg void OnRoute(WPARAM, LPARAM)
    {
        // As menu commands of the thread's dialog.
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CMD_THREAD, 0), 0);
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CMD_APP, 0), 0);
        ::PostThreadMessage(m_nMainThreadID, WM_TEST_THREAD_PING, 77, 0);
    }
    afx_msg void OnModal(WPARAM, LPARAM)
    {
        FxScriptDialog dlg(IDD_THREAD);
        // Inside the modal loop a thread message arrives and ends it.
        dlg.m_script = [this](FxScriptDialog&) {
            ::PostThreadMessage(::GetCurrentThreadId(), WM_TEST_THREAD_PING, 8, 0);
        };
        m_pModal = &dlg;
        INT_PTR nResult = dlg.DoModal();
        m_pModal = nullptr;
        Log(nResult == IDOK ? "modal-ended-by-thread-message" : "modal-other-end");
    }
    afx_msg void OnQuit(WPARAM, LPARAM)
    {
        // The main window going away ends the thread's loop.
        m_dlg.DestroyWindow();
    }
    afx_msg void OnCmdThread() { Log("thread-command"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(FxDialogThread, CWinThread)

BEGIN_MESSAGE_MAP(FxDialogThread, CWinThread)
    ON_THREAD_MESSAGE(WM_TEST_THREAD_PING, OnPing)
    ON_THREAD_MESSAGE(WM_TEST_THREAD_ROUTE, OnRoute)
    ON_THREAD_MESSAGE(WM_TEST_THREAD_MODAL, OnModal)
    ON_THREAD_MESSAGE(WM_TEST_THREAD_QUIT, OnQuit)
    ON_COMMAND(IDC_CMD_THREAD, OnCmdThread)
END_MESSAGE_MAP()

bool HasThreadMessage(WPARAM wParam)
{
    const std::vector<WPARAM>& seen = TestApp().m_threadMessages;
    return std::find(seen.begin(), seen.end(), wParam) != seen.end();
}

} // namespace

TEST(UiThread, RunsItsOwnDialogLoopAndStateBesideTheMainThread)
{
    TestApp().m_threadMessages.clear();
    TestApp().m_log.clear();
    FxDialogThread* pThread =
        (FxDialogThread*)AfxBeginThread(RUNTIME_CLASS(FxDialogThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->m_nMainThreadID = ::GetCurrentThreadId();
    EXPECT_NE(0u, pThread->m_nThreadID);

    // The queue exists while the thread is still suspended.
    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_THREAD_PING, 5, 0));
    DWORD dwExit = 0;
    ASSERT_TRUE(::GetExitCodeThread(pThread->m_hThread, &dwExit));
    EXPECT_EQ((DWORD)STILL_ACTIVE, dwExit);
    EXPECT_EQ(1u, pThread->ResumeThread());

    // The ping posted before the start is answered once the loop runs.
    ASSERT_TRUE(WaitUntil([] { return HasThreadMessage(50); }));
    // The dialog belongs to the other thread's handle map, not to ours.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(pThread->m_hDialog));
    EXPECT_EQ(nullptr, AfxGetMainWnd());

    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_THREAD_ROUTE, 0, 0));
    ASSERT_TRUE(WaitUntil([] { return HasThreadMessage(77); }));
    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_THREAD_MODAL, 0, 0));
    ASSERT_TRUE(WaitUntil([] { return HasThreadMessage(80); }));

    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_THREAD_QUIT, 0, 0));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 10000));
    ASSERT_TRUE(::GetExitCodeThread(pThread->m_hThread, &dwExit));
    EXPECT_EQ(7u, dwExit);

    EXPECT_EQ(&TestApp(), pThread->m_pSeenApp);
    EXPECT_EQ(pThread, pThread->m_pSeenThread);
    EXPECT_EQ(&pThread->m_dlg, pThread->m_pSeenMainWnd);
    EXPECT_EQ(&pThread->m_dlg, pThread->m_pSeenPermanent);
    EXPECT_FALSE(::IsWindow(pThread->m_hDialog));
    // The dialog's commands went to its thread first, then to the
    // application; the modal dialog ended by the thread message.
    std::vector<std::string> expectedLog = { "ping", "thread-command", "ping", "modal-ended-by-thread-message" };
    EXPECT_EQ(expectedLog, pThread->m_log);
    EXPECT_EQ(std::vector<std::string>{ "app" }, TestApp().m_log);
    delete pThread;
}

namespace
{

// A window-less thread that logs its idle calls and the messages it pumps.
class FxIdleThread : public CWinThread
{
    DECLARE_DYNCREATE(FxIdleThread)
public:
    std::vector<std::string> m_log;
    HANDLE m_hIdleDone = ::CreateEvent(NULL, FALSE, FALSE, NULL);
    ~FxIdleThread() override { ::CloseHandle(m_hIdleDone); }

    BOOL InitInstance() override { return TRUE; }
    BOOL OnIdle(LONG lCount) override
    {
        m_log.push_back("idle " + std::to_string(lCount));
        BOOL bMore = lCount < 2;
        if (!bMore)
            ::SetEvent(m_hIdleDone);
        return bMore;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_log.push_back(pMsg->message == WM_PAINT ? "paint" : "message");
        return CWinThread::PreTranslateMessage(pMsg);
    }

protected:
    afx_msg void OnQuit(WPARAM wParam, LPARAM) { AfxPostQuitMessage((int)wParam); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(FxIdleThread, CWinThread)

BEGIN_MESSAGE_MAP(FxIdleThread, CWinThread)
    ON_THREAD_MESSAGE(WM_TEST_THREAD_QUIT, OnQuit)
END_MESSAGE_MAP()

} // namespace

TEST(UiThread, IdleCountsRestartAfterMessagesThatAreNotJustPaints)
{
    FxIdleThread* pThread =
        (FxIdleThread*)AfxBeginThread(RUNTIME_CLASS(FxIdleThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hIdleDone, 10000));
    // A paint does not start idle work again; the message after it does.
    pThread->PostThreadMessage(WM_PAINT, 0, 0);
    pThread->PostThreadMessage(WM_TEST_THREAD_PING, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hIdleDone, 10000));
    pThread->PostThreadMessage(WM_TEST_THREAD_QUIT, 3, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 10000));

    DWORD dwExit = 0;
    ::GetExitCodeThread(pThread->m_hThread, &dwExit);
    EXPECT_EQ(3u, dwExit);
    std::vector<std::string> expected = { "idle 0", "idle 1",  "idle 2", "paint",  "message",
                                          "idle 0", "idle 1",  "idle 2", "message" };
    EXPECT_EQ(expected, pThread->m_log);
    delete pThread;
}

namespace
{
UINT WorkerAnswers42(LPVOID pParam)
{
    *(DWORD*)pParam = ::GetCurrentThreadId();
    return 42;
}
} // namespace

TEST(WorkerThread, EndsWithItsFunctionsResult)
{
    DWORD dwRanOn = 0;
    CWinThread* pThread = AfxBeginThread(WorkerAnswers42, &dwRanOn, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    DWORD nThreadID = pThread->m_nThreadID;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 10000));
    DWORD dwExit = 0;
    ::GetExitCodeThread(pThread->m_hThread, &dwExit);
    EXPECT_EQ(42u, dwExit);
    EXPECT_EQ(nThreadID, dwRanOn);
    delete pThread;
}

namespace
{
DWORD s_nTestThread = 0;
DWORD s_nBoxStart = 0;

BOOL CALLBACK FindVisibleDialog(HWND hWnd, LPARAM lParam)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (strcmp(szClass, "#32770") == 0 && ::IsWindowVisible(hWnd))
    {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Closes the message box of this thread once it shows and the thread
// message has been seen.
void CALLBACK CloseBoxTimer(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    HWND hBox = NULL;
    ::EnumThreadWindows(s_nTestThread, FindVisibleDialog, (LPARAM)&hBox);
    // Closed after a few seconds in any case, so a lost message fails the
    // test instead of hanging it.
    if (hBox != NULL && (HasThreadMessage(123) || ::GetTickCount() - s_nBoxStart > 5000))
    {
        ::KillTimer(NULL, idEvent);
        ::PostMessage(hBox, WM_COMMAND, IDOK, 0);
    }
}

void CALLBACK PostPingTimer(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    ::PostThreadMessage(::GetCurrentThreadId(), WM_TEST_THREAD_PING, 123, 0);
}
} // namespace

TEST(ThreadMessages, AreNotLostWhileAWin32MessageBoxRuns)
{
    ASSERT_FALSE(FxTestHook::IsEnabled());
    TestApp().m_threadMessages.clear();
    s_nTestThread = ::GetCurrentThreadId();
    s_nBoxStart = ::GetTickCount();
    ::SetTimer(NULL, 0, 10, PostPingTimer);
    ::SetTimer(NULL, 0, 30, CloseBoxTimer);
    // A real box: its own loop must hand the thread message to the
    // application's map.
    EXPECT_EQ(IDOK, AfxMessageBox("Waiting for a thread message", MB_OK));
    EXPECT_TRUE(HasThreadMessage(123));
}
