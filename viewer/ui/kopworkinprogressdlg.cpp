// The work-in-progress dialog.
#include "kopworkinprogressdlg.h"

#include "qelkop_preproc_res.h"

#include <commctrl.h>

BEGIN_MESSAGE_MAP(KopWorkInProgressDlg, KopHelpDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_KOP_CLOSE, OnClose1544)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_KOP_ADD_MESSAGE, OnAddMessage)
    ON_MESSAGE(WM_KOP_ADD_LINE, OnAddLine)
    ON_MESSAGE(WM_KOP_STEP, OnStep)
END_MESSAGE_MAP()

namespace {

// Packs both arguments of AddLine into the one LPARAM; the text is borrowed from the caller, not
// copied.
struct Line {
    const KYST_String* text;
    int indent;
};

}  // namespace

KopWorkInProgressDlg::KopWorkInProgressDlg() : KopWorkInProgressDlg(0) {}

KopWorkInProgressDlg::KopWorkInProgressDlg(int cancelMode)
    : KopHelpDialog(IDD_KOP_WORK_IN_PROGRESS, NULL), m_nCancelMode(cancelMode)
{
    m_strLineEnd.LoadString(301);
}

KopWorkInProgressDlg::~KopWorkInProgressDlg()
{
    // The window may already be gone or never have been created. Destroying it here also runs
    // OnDestroy, which stops a step timer.
    if (m_hWnd) DestroyWindow();
}

BOOL KopWorkInProgressDlg::Create() { return KopHelpDialog::Create(IDD_KOP_WORK_IN_PROGRESS, NULL) && m_hWnd; }

BOOL KopWorkInProgressDlg::OnInitDialog()
{
    KopHelpDialog::OnInitDialog();
    // Matches the empty log of a new window; AppendText takes this as its insert position.
    m_nLogLength = 0;
    if (m_nCancelMode) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_KOP_CLOSE), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_SHOW);
    }
    HWND bar = ::GetDlgItem(m_hWnd, IDC_KOP_PROGRESS);
    ::ShowWindow(bar, SW_HIDE);
    ::SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 20));
    ::SendMessage(bar, PBM_SETSTEP, 1, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_KOP_STATUS, "");
    return TRUE;
}

// The log and bar calls go to the dialog's own thread (the resources and
// the controls belong to it); SendMessage returns once they are done.
void KopWorkInProgressDlg::AddMessage(int id, int indent)
{
    ::SendMessage(m_hWnd, WM_KOP_ADD_MESSAGE, static_cast<WPARAM>(id), static_cast<LPARAM>(indent));
}

void KopWorkInProgressDlg::AddLine(const KYST_String& text, int indent)
{
    // The struct lives on this stack frame, which is enough only because SendMessage does not
    // return before OnAddLine has finished; a posted message would read a dead object.
    Line line = {&text, indent};
    ::SendMessage(m_hWnd, WM_KOP_ADD_LINE, 0, reinterpret_cast<LPARAM>(&line));
}

void KopWorkInProgressDlg::StepProgress() { ::SendMessage(m_hWnd, WM_KOP_STEP, 0, 0); }

LRESULT KopWorkInProgressDlg::OnAddMessage(WPARAM wParam, LPARAM lParam)
{
    CString text;
    text.LoadString(static_cast<UINT>(wParam));
    WriteLine(KYST_String(static_cast<LPCTSTR>(text)), static_cast<int>(lParam));
    return 0;
}

LRESULT KopWorkInProgressDlg::OnAddLine(WPARAM, LPARAM lParam)
{
    const Line* line = reinterpret_cast<const Line*>(lParam);
    WriteLine(*line->text, line->indent);
    return 0;
}

LRESULT KopWorkInProgressDlg::OnStep(WPARAM, LPARAM)
{
    Step();
    return 0;
}

void KopWorkInProgressDlg::WriteLine(const KYST_String& text, int indent)
{
    std::string line;
    // Four spaces per level: indent 2 puts eight before the text, 0 none.
    for (int i = 0; i < indent; ++i) line += "    ";
    line += text.Str();
    line += static_cast<LPCTSTR>(m_strLineEnd);
    AppendText(KYST_String(line));
}

void KopWorkInProgressDlg::AppendText(const KYST_String& text)
{
    // The empty selection at m_nLogLength makes EM_REPLACESEL insert there even if the user has
    // clicked elsewhere in the log, and nothing is overwritten.
    HWND log = ::GetDlgItem(m_hWnd, IDC_KOP_LOG);
    ::SendMessage(log, EM_SETSEL, m_nLogLength, m_nLogLength);
    ::SendMessage(log, EM_SCROLLCARET, 0, 0);
    ::SendMessageA(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.Text()));
    // Has to grow by just what was inserted, or the next text would land inside the log instead of
    // at its end.
    m_nLogLength += text.Length();
}

void KopWorkInProgressDlg::StartProgress(int withTimer)
{
    HWND bar = ::GetDlgItem(m_hWnd, IDC_KOP_PROGRESS);
    ::ShowWindow(bar, SW_SHOW);
    ::SendMessage(bar, PBM_SETPOS, 1, 0);
    // Kept equal to the bar's position, as Step decides by this count when to wrap.
    m_nProgress = 1;
    if (withTimer) m_nStepTimer = SetTimer(5, 3500, NULL);
}

void KopWorkInProgressDlg::StopProgress()
{
    // May be called without a running timer. The bar is left full and m_nProgress as it was; the
    // next StartProgress resets both to 1.
    if (m_nStepTimer != 0) {
        KillTimer(m_nStepTimer);
        m_nStepTimer = 0;
    }
    ::SendDlgItemMessage(m_hWnd, IDC_KOP_PROGRESS, PBM_SETPOS, 20, 0);
}

void KopWorkInProgressDlg::Step()
{
    // From 19 the count becomes 20 and the bar fills; the next call makes it 21, so both start
    // over at 1.
    ++m_nProgress;
    if (m_nProgress > 20) {
        m_nProgress = 1;
        ::SendDlgItemMessage(m_hWnd, IDC_KOP_PROGRESS, PBM_SETPOS, 1, 0);
    } else {
        ::SendDlgItemMessage(m_hWnd, IDC_KOP_PROGRESS, PBM_STEPIT, 0, 0);
    }
}

void KopWorkInProgressDlg::SetStatus(UINT id)
{
    CString text;
    text.LoadString(id);
    ::SetDlgItemTextA(m_hWnd, IDC_KOP_STATUS, text);
}

void KopWorkInProgressDlg::OnSize(UINT nType, int cx, int cy)
{
    KopHelpDialog::OnSize(nType, cx, cy);
    HWND log = ::GetDlgItem(m_hWnd, IDC_KOP_LOG);
    // WM_SIZE can arrive while the dialog's controls do not exist yet.
    if (!log) return;
    HWND button = ::GetDlgItem(m_hWnd, m_nCancelMode ? IDCANCEL : IDC_KOP_CLOSE);
    RECT b, l;
    ::GetWindowRect(button, &b);
    // The button keeps its size, is centred and starts 1.25 of its heights above the lower edge;
    // the log ends 1.5 heights above it. With cy 400 and a button 20 high, the button's top is at
    // 375 and the log ends at 370.
    int bw = b.right - b.left, bh = b.bottom - b.top;
    ::MoveWindow(button, cx / 2 - bw / 2, static_cast<int>(cy - 1.25 * bh), bw, bh, TRUE);
    ::GetWindowRect(log, &l);
    POINT topLeft = {l.left, l.top};
    ::ScreenToClient(m_hWnd, &topLeft);
    ::MoveWindow(log, topLeft.x, topLeft.y, cx - 2 * topLeft.x, static_cast<int>(cy - 1.5 * bh - topLeft.y), TRUE);
}

// Only hides: the window and its log stay, so later texts can still be added.
void KopWorkInProgressDlg::OnClose1544() { ShowWindow(SW_HIDE); }

void KopWorkInProgressDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 5) Step();
    KopHelpDialog::OnTimer(nIDEvent);
}

void KopWorkInProgressDlg::OnDestroy()
{
    if (m_nStepTimer != 0) {
        // Done while the window still exists, since the timer belongs to it.
        KillTimer(m_nStepTimer);
        m_nStepTimer = 0;
    }
    KopHelpDialog::OnDestroy();
}
