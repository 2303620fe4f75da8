// The data viewer tests' host: an application object that follows the
// host contract's help part (WM_KOP_HELP recorded instead of WinHelp), and
// helpers that wait for viewer threads while pumping the host's messages.
#ifndef KOPHOSTTEST_H
#define KOPHOSTTEST_H

#include "qelgtest.h"
#include "testdb.h"

#include "framework.h"
#include "kopapp.h"
#include "kopfixture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KopTestHostApp : public CWinApp {
public:
    KopTestHostApp() : CWinApp("Viewer Tests") {}
    // (help data, command) of every WM_KOP_HELP, in order.
    std::vector<std::pair<DWORD_PTR, UINT>> m_help;

protected:
    afx_msg void OnKopHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

KopTestHostApp& HostApp();

// Pumps the host thread's messages until done() answers true or 20 s have
// passed; answers done().
bool PumpUntil(const std::function<bool()>& done);
// Pumps what waits in the host thread's queue now (a WM_QUIT is dropped).
void PumpPending();
// Pumps until the thread has ended; answers its exit code (STILL_ACTIVE
// when it did not end in time).
DWORD WaitForEnd(CWinThread* pThread);

// Fresh formatted-data (with the formatter's schema) and repository
// databases per test, on each back end; message boxes answered by the
// framework's test hook; DROXHOME at the build's scripts for the suite.
class KopDatabaseTest : public ::testing::TestWithParam<qelsql::Backend> {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    // A collection of version 8.0 of the server's facility with these
    // events, written by the node's formatter; answers its number.
    long Format(const std::string& name, const std::vector<std::string>& events);
    std::vector<std::string> RepoRows(const std::string& sql);

    std::unique_ptr<qeltest::TestDatabase> m_target, m_repo;
    std::unique_ptr<qelsql::Session> m_session;

private:
    static kopfix::DroxHome* s_drox;
};

#endif
