// A viewer session over a collection the node's formatter wrote, on both
// back ends: its thread shows the collection window and runs until asked to
// close; the session refuses the close while it runs and allows it once the
// thread has ended; a second Start while it runs starts nothing, one after
// the end opens the collection again.
#include "qelgtest.h"
#include "testdb.h"

#include "fxtesthook.h"
#include "kopapp.h"
#include "kopfixture.h"
#include "qelseamhook.h"
#include "qelviewersession.h"

#include <memory>
#include <string>

namespace {

class ViewerSession : public ::testing::TestWithParam<qelsql::Backend> {
protected:
    void SetUp() override
    {
        std::string why = kopfix::MakeDatabases(GetParam(), m_target, m_repo, m_session);
        if (!why.empty()) {
            if (qeltest::MustHave(GetParam())) FAIL() << why;
            GTEST_SKIP() << why;
        }
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override { FxTestHook::Enable(FALSE); }

    // Pumps this thread's messages until done() or the thread ended (or 20
    // s passed); answers done().
    static bool WaitFor(CWinThread* pThread, const std::function<bool()>& done)
    {
        DWORD start = ::GetTickCount();
        HANDLE hThread = pThread->m_hThread;
        while (!done() && ::GetTickCount() - start < 20000) {
            if (::MsgWaitForMultipleObjects(1, &hThread, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0)
                break;
            PumpUntilIdle();
        }
        return done();
    }
    static bool Running(CWinThread* pThread)
    {
        DWORD dwExit = 0;
        return ::GetExitCodeThread(pThread->m_hThread, &dwExit) && dwExit == STILL_ACTIVE;
    }
    static bool WindowShown(CWinThread* pThread)
    {
        CWnd* pMain = pThread->m_pMainWnd;
        return pMain != nullptr && pMain->m_hWnd != NULL && ::IsWindowVisible(pMain->m_hWnd);
    }

    std::unique_ptr<qeltest::TestDatabase> m_target, m_repo;
    std::unique_ptr<qelsql::Session> m_session;
};

TEST_P(ViewerSession, RefusesTheCloseWhileItsViewerRunsAndStartsAgainAfterIt)
{
    long n = kopfix::Format(*m_session, "col_v", "8.0", {kopfix::Segment(1), kopfix::Segment(2)});
    QELViewerSession session(m_repo->Connect().c_str(), m_target->Connect().c_str(), "col_v", static_cast<int>(n));
    session.Start();
    CWinThread* pFirst = session.GetThread();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_FALSE(pFirst->m_bAutoDelete) << "the session owns the thread object";
    ASSERT_TRUE(WaitFor(pFirst, [&] { return WindowShown(pFirst); }));

    session.Start();
    EXPECT_EQ(pFirst, session.GetThread()) << "a running viewer is not started twice";

    EXPECT_FALSE(session.CanClose());   // asks the viewer to end
    EXPECT_TRUE(WaitFor(pFirst, [&] { return !Running(pFirst); }));
    EXPECT_TRUE(session.CanClose());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << FxTestHook::GetMessageBoxes()[0].strText;

    session.Start();
    CWinThread* pSecond = session.GetThread();
    ASSERT_NE(nullptr, pSecond);
    ASSERT_TRUE(WaitFor(pSecond, [&] { return WindowShown(pSecond); }));
    EXPECT_FALSE(session.CanClose());
    EXPECT_TRUE(WaitFor(pSecond, [&] { return !Running(pSecond); }));
    EXPECT_TRUE(session.CanClose());
}

INSTANTIATE_TEST_SUITE_P(Backends, ViewerSession, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
