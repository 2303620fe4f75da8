// The log window: the frame that floats over the main window and the
// read-only edit view inside it.
#include "qellogwnd.h"

#include "qelapp.h"

#include <string.h>

namespace {

// The most characters the view keeps.  An edit control's every change costs
// time in proportion to all it holds, so an unbounded log would make each
// line slower than the one before; past this size the oldest lines go, down
// to three quarters of it (so that this happens once per many lines), and
// the first line says so.
const int kKeepChars = 100000;
const char kDroppedNote[] = "[Earlier lines were dropped: the log window keeps its latest lines.]\r\n";

}  // namespace

IMPLEMENT_DYNCREATE(QELLogView, CEditView)

BEGIN_MESSAGE_MAP(QELLogView, CEditView)
    ON_WM_CREATE()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_MESSAGE(WM_QEL_FLUSH_LOG, OnFlushLog)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetText)
END_MESSAGE_MAP()

QELLogView::QELLogView() : m_nEndPos(0), m_bFlushPosted(false)
{
}

QELLogView::~QELLogView() = default;

BOOL QELLogView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                ES_AUTOHSCROLL | ES_READONLY;
    return CEditView::PreCreateWindow(cs);
}

// An edit control takes 30,000 characters unless told otherwise, and
// silently refuses the rest: the log has no limit of its own (0: the
// largest a multi-line control holds).
int QELLogView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    SendMessage(EM_SETLIMITTEXT, 0, 0);
    return 0;
}

// The view writes only through AppendText: the change is not a user's edit,
// so the document is never marked modified.
void QELLogView::OnChange()
{
}

void QELLogView::AppendText(const LythString& strText)
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    LythString strConverted;
    const char* p = strText.GetString();
    for (; *p; ++p) {
        if (*p == '\n')
            strConverted += "\r\n";
        else
            strConverted += *p;
    }
    m_strPending += strConverted;
    // A shown view is written once per turn of the message loop, however
    // many lines came (invariant 4); the window is painted then anyway.
    if (::IsWindowVisible(hWnd)) {
        if (m_bFlushPosted)
            return;
        if (::PostMessage(hWnd, WM_QEL_FLUSH_LOG, 0, 0)) {
            m_bFlushPosted = true;
            return;
        }
    }
    FlushPending();
}

void QELLogView::FlushPending()
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd == NULL || m_strPending.IsEmpty())
        return;
    LythString strText = m_strPending;
    m_strPending.Empty();
    // Lines that came together and are more than the view keeps after a
    // drop: only their latest whole lines are written, after the note,
    // and nothing of the earlier text stays.
    const int kAfterDrop = kKeepChars * 3 / 4;
    bool bCut = false;
    if (strText.GetLength() > kAfterDrop) {
        const char* pTail = strText.GetString() + strText.GetLength() - kAfterDrop;
        const char* pLine = strstr(pTail, "\n");
        strText = LythString(pLine != nullptr ? pLine + 1 : "");
        bCut = true;
    }
    // A shown edit control redraws its scroll bars at once, twice per
    // change: it is marked not visible while it changes (as WM_SETREDRAW
    // would) and painted, scroll bars included, once afterwards.
    LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    const bool bShown = ::IsWindowVisible(hWnd) != FALSE;
    if (bShown)
        ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle & ~WS_VISIBLE);
    if (bCut || m_nEndPos + strText.GetLength() > kKeepChars)
        DropOldestLines(bCut ? kKeepChars : strText.GetLength());
    // EM_SETSEL and EM_REPLACESEL work on a window without the focus; the
    // focus stays with whatever window the user is working in.
    ::SendMessage(hWnd, EM_SETSEL, (WPARAM)m_nEndPos, (LPARAM)m_nEndPos);
    ::SendMessage(hWnd, EM_REPLACESEL, FALSE, (LPARAM)strText.GetString());
    m_nEndPos += strText.GetLength();
    ::SendMessage(hWnd, EM_SCROLLCARET, 0, 0);
    if (bShown) {
        ::SetWindowLongPtr(hWnd, GWL_STYLE, nStyle);
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
}

LRESULT QELLogView::OnFlushLog(WPARAM, LPARAM)
{
    m_bFlushPosted = false;
    FlushPending();
    return 0;
}

LRESULT QELLogView::OnGetText(WPARAM, LPARAM)
{
    FlushPending();
    return Default();
}

void QELLogView::DropOldestLines(int nIncoming)
{
    HWND hWnd = GetSafeHwnd();
    // Keep the latest lines that fit in three quarters of the limit with
    // the incoming text; cut at the start of a line, taking the note of an
    // earlier drop (the first line) with the rest.
    int nKeep = kKeepChars * 3 / 4 - nIncoming;
    int nCut = m_nEndPos - (nKeep > 0 ? nKeep : 0);
    int nLine = (int)::SendMessage(hWnd, EM_LINEFROMCHAR, (WPARAM)nCut, 0);
    int nEnd = (int)::SendMessage(hWnd, EM_LINEINDEX, (WPARAM)(nLine + 1), 0);
    if (nEnd < 0 || nEnd > m_nEndPos || nCut >= m_nEndPos)
        nEnd = m_nEndPos;
    ::SendMessage(hWnd, EM_SETSEL, 0, (LPARAM)nEnd);
    ::SendMessage(hWnd, EM_REPLACESEL, FALSE, (LPARAM)kDroppedNote);
    m_nEndPos += (int)(sizeof kDroppedNote - 1) - nEnd;
}

IMPLEMENT_DYNCREATE(QELLogFrame, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(QELLogFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

QELLogFrame::QELLogFrame() : m_pLogView(nullptr)
{
}

QELLogFrame::~QELLogFrame() = default;

int QELLogFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    QELLogView* pView = new QELLogView;
    if (!pView->Create(NULL, NULL, WS_CHILD | WS_BORDER, CRect(0, 0, 0, 0), this, 0, NULL)) {
        // A view whose window failed deletes itself only once it had one.
        delete pView;
        return 0;
    }
    m_pLogView = pView;
    return 0;
}

void QELLogFrame::OnSize(UINT nType, int cx, int cy)
{
    CMiniFrameWnd::OnSize(nType, cx, cy);
    if (m_pLogView && ::IsWindow(m_pLogView->GetSafeHwnd())) {
        CRect rect;
        GetClientRect(&rect);
        m_pLogView->SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    }
}

void QELLogFrame::AddText(const LythString& strText)
{
    if (m_pLogView && ::IsWindow(m_pLogView->GetSafeHwnd()))
        m_pLogView->AppendText(strText);
}

void QELLogFrame::OnDestroy()
{
    QELApp* pApp = QELApp::GetApp();
    if (pApp && pApp->GetLogWindow() == this)
        pApp->OnLogWindowDestroyed();
    CMiniFrameWnd::OnDestroy();
}
