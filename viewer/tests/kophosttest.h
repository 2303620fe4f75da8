// The data viewer tests' host: an application object that follows the
// host contract's help part (WM_KOP_HELP recorded instead of WinHelp), and
// helpers that wait for viewer threads while pumping the host's messages.
#ifndef KOPHOSTTEST_H
#define KOPHOSTTEST_H

#include "framework.h"
#include "kopapp.h"

#include <functional>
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

#endif
