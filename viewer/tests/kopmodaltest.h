// Drives the modal dialogs and wizards that a command runs on the test's
// thread.  Each step runs on an idle pass of the modal loop: a thread
// timer's callback, which the loop dispatches only once its queue is empty,
// so every message the previous step caused has been handled.  A step gets
// the modal window that is up (a top-level dialog of this thread that is
// enabled); without one the step waits for the next pass.
#ifndef KOPMODALTEST_H
#define KOPMODALTEST_H

#include "framework.h"

#include <deque>
#include <functional>
#include <string>

class KopModalScript {
public:
    using Step = std::function<void(CWnd* pModal)>;

    explicit KopModalScript(std::deque<Step> steps) : m_steps(std::move(steps))
    {
        s_current = this;
        m_timer = ::SetTimer(NULL, 0, USER_TIMER_MINIMUM, OnTimer);
    }
    ~KopModalScript()
    {
        if (m_timer) ::KillTimer(NULL, m_timer);
        s_current = nullptr;
    }
    KopModalScript(const KopModalScript&) = delete;
    KopModalScript& operator=(const KopModalScript&) = delete;

    bool Done() const { return m_steps.empty(); }
    // The captions of the modal windows the steps ran on, in order.
    std::deque<std::string> m_seen;

    // A sheet's or dialog's command, as its button sends it.
    static void Click(CWnd* pWnd, int id)
    {
        CWnd* pButton = pWnd->GetDlgItem(id);
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(pButton ? pButton->m_hWnd : NULL));
    }

private:
    static BOOL CALLBACK FindModal(HWND hWnd, LPARAM lParam)
    {
        char cls[16] = "";
        ::GetClassNameA(hWnd, cls, sizeof cls);
        if (std::string(cls) == "#32770" && ::IsWindowEnabled(hWnd) && !(::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        KopModalScript* self = s_current;
        if (self == nullptr || self->m_steps.empty() || self->m_bRunning) return;
        HWND hModal = NULL;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindModal, (LPARAM)&hModal);
        CWnd* pModal = hModal ? CWnd::FromHandlePermanent(hModal) : nullptr;
        if (pModal == nullptr) return;
        Step step = std::move(self->m_steps.front());
        self->m_steps.pop_front();
        char caption[256] = "";
        ::GetWindowTextA(hModal, caption, sizeof caption);
        self->m_seen.push_back(caption);
        // A step may run a loop of its own (a message box); no step starts
        // inside another.
        self->m_bRunning = true;
        step(pModal);
        self->m_bRunning = false;
    }

    std::deque<Step> m_steps;
    UINT_PTR m_timer = 0;
    bool m_bRunning = false;
    static inline KopModalScript* s_current = nullptr;
};

#endif
