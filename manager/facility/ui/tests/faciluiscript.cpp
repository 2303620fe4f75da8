// The dialog scripts and control helpers (see faciluiscript.h).
#include "faciluiscript.h"

#include "qelgtest.h"

#include <deque>

namespace {

// Runs queued test scripts inside modal dialogs and offers helpers that act on their controls. A
// window hook numbers each top-level dialog as it is created, and a one-shot thread timer,
// delivered by the dialog's own message loop, pairs the front script with the first live dialog
// numbered above the last one used. The queue, the dialog list and the two counters are shared by
// the hook, the timer and OnNextDialog. The hook must be installed before a dialog opens, and a
// script queued before the call that opens it.
std::deque<FacilScript> g_scripts;
HHOOK g_hCbtHook = nullptr;
UINT_PTR g_nTimer = 0;
// Dialog windows in creation order (with their creation number).
std::vector<std::pair<unsigned, HWND>> g_dialogs;
unsigned g_nCreated = 0;
unsigned g_nLastRun = 0;   // creation number of the dialog the last script ran on

LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND) {
        CBT_CREATEWND* pCreate = reinterpret_cast<CBT_CREATEWND*>(lParam);
        // Windows registers its standard dialog class under the atom 32770, so the class field can
        // be compared as an atom and not as text. The child test leaves out property pages and
        // other embedded dialogs, which would otherwise take a script meant for their parent.
        if (pCreate->lpcs->lpszClass == MAKEINTATOM(32770) && !(pCreate->lpcs->style & WS_CHILD))
            g_dialogs.push_back({++g_nCreated, (HWND)wParam});
    }
    return ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
}

void ArmTimer();

void CALLBACK TimerProc(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    // Clearing the id after the kill makes the timer one-shot and lets ArmTimer set a new one.
    g_nTimer = 0;
    if (g_scripts.empty())
        return;
    HWND hTarget = nullptr;
    unsigned nNumber = 0;
    // Numbers rise in creation order, so the first match is the oldest dialog not yet used. With
    // last run 1 and dialogs 1, 2 and 3 alive, number 2 is taken; if 2 has been destroyed, 3 is.
    for (auto& d : g_dialogs)
        if (d.first > g_nLastRun && ::IsWindow(d.second)) {
            hTarget = d.second;
            nNumber = d.first;
            break;
        }
    // The hook sees a window before the framework has attached its object, so a null here means
    // waiting for another tick.
    CWnd* pWnd = hTarget != nullptr ? CWnd::FromHandlePermanent(hTarget) : nullptr;
    if (pWnd == nullptr) {
        ArmTimer();   // the dialog is not up yet
        return;
    }
    FacilScript script = g_scripts.front();
    g_scripts.pop_front();
    g_nLastRun = nNumber;
    // The timer is armed before the script runs because the script may open a further modal dialog
    // and return only when that one ends. The nested loop then delivers the tick for the next
    // script.
    if (!g_scripts.empty())
        ArmTimer();
    script(*pWnd);
}

void ArmTimer()
{
    if (g_nTimer == 0)
        g_nTimer = ::SetTimer(nullptr, 0, 0, TimerProc);
}

}  // namespace

void InstallDialogScripts()
{
    g_hCbtHook = ::SetWindowsHookEx(WH_CBT, CbtProc, nullptr, ::GetCurrentThreadId());
}

void RemoveDialogScripts()
{
    ::UnhookWindowsHookEx(g_hCbtHook);
    g_hCbtHook = nullptr;
}

void ClearDialogScripts()
{
    // A timer still armed is left alone; its tick finds the queue empty and stops.
    g_scripts.clear();
}

void OnNextDialog(FacilScript script)
{
    // Dialogs created so far are ruled out when the queue starts afresh: after three of them the
    // script waits for number 4. With scripts still waiting the mark must stay, or a dialog meant
    // for one of them would be skipped.
    if (g_scripts.empty())
        g_nLastRun = g_nCreated;
    g_scripts.push_back(script);
    ArmTimer();
}

size_t PendingScripts()
{
    return g_scripts.size();
}

void ClickButton(CWnd& dlg, int nID)
{
    // The message is sent, not posted, so a handler that opens a modal dialog returns here after
    // that dialog has ended. Its script has to be queued before the click.
    HWND hCtl = ::GetDlgItem(dlg.m_hWnd, nID);
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)hCtl);
}

static void Notify(CWnd& dlg, int nID, int nCode)
{
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, nCode), (LPARAM)::GetDlgItem(dlg.m_hWnd, nID));
}

void SelectListEntries(CWnd& dlg, int nID, std::initializer_list<int> indexes)
{
    ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_SETSEL, FALSE, -1);
    // The old selection was cleared above, so the result is exactly the given indexes. Setting it
    // by message raises no notification, hence the one sent below.
    for (int n : indexes)
        ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_SETSEL, TRUE, n);
    Notify(dlg, nID, LBN_SELCHANGE);
}

void SelectListEntry(CWnd& dlg, int nID, int nIndex)
{
    ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_SETCURSEL, nIndex, 0);
    Notify(dlg, nID, LBN_SELCHANGE);
}

// Finds the entry by its item data, not its position or text. Without a match the test fails but
// goes on, with the selection unchanged and no notification sent.
void SelectComboValue(CWnd& dlg, int nID, int nItemData)
{
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++)
        if ((int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETITEMDATA, i, 0) == nItemData) {
            ::SendDlgItemMessage(dlg.m_hWnd, nID, CB_SETCURSEL, i, 0);
            Notify(dlg, nID, CBN_SELCHANGE);
            return;
        }
    ADD_FAILURE() << "no entry with the value " << nItemData << " in " << nID;
}

int ComboValue(CWnd& dlg, int nID)
{
    int nSel = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETCURSEL, 0, 0);
    // A combo box without a selection reports a negative index, answered here as -1.
    return nSel < 0 ? -1 : (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETITEMDATA, nSel, 0);
}

std::vector<std::string> ListTexts(CWnd& dlg, int nID)
{
    std::vector<std::string> v;
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++) {
        char sz[512] = "";
        ::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETTEXT, i, (LPARAM)sz);
        v.push_back(sz);
    }
    return v;
}

std::vector<std::string> ComboTexts(CWnd& dlg, int nID)
{
    std::vector<std::string> v;
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++) {
        char sz[512] = "";
        ::SendDlgItemMessage(dlg.m_hWnd, nID, CB_GETLBTEXT, i, (LPARAM)sz);
        v.push_back(sz);
    }
    return v;
}

std::vector<int> ListSelection(CWnd& dlg, int nID)
{
    std::vector<int> v;
    int nCount = (int)::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETCOUNT, 0, 0);
    // Compared with zero because an error is reported as a negative value, which a plain truth
    // test would count as selected.
    for (int i = 0; i < nCount; i++)
        if (::SendDlgItemMessage(dlg.m_hWnd, nID, LB_GETSEL, i, 0) > 0)
            v.push_back(i);
    return v;
}

std::string ControlText(CWnd& dlg, int nID)
{
    char sz[1024] = "";
    ::GetDlgItemTextA(dlg.m_hWnd, nID, sz, sizeof sz);
    return sz;
}

bool IsEnabled(CWnd& dlg, int nID)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, nID)) != FALSE;
}

void SetControlText(CWnd& dlg, int nID, const char* psz)
{
    ::SetDlgItemTextA(dlg.m_hWnd, nID, psz);
}

