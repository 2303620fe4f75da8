// The log window: the frame that floats over the main window and the
// read-only edit view inside it.
#include "qellogwnd.h"

#include "qelapp.h"

IMPLEMENT_DYNCREATE(QELLogView, CEditView)

BEGIN_MESSAGE_MAP(QELLogView, CEditView)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

QELLogView::QELLogView() : m_nEndPos(0)
{
}

QELLogView::~QELLogView() = default;

BOOL QELLogView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                ES_AUTOHSCROLL | ES_READONLY;
    return CEditView::PreCreateWindow(cs);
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
    // EM_SETSEL and EM_REPLACESEL work on a window without the focus; the
    // focus stays with whatever window the user is working in.
    ::SendMessage(hWnd, EM_SETSEL, (WPARAM)m_nEndPos, (LPARAM)m_nEndPos);
    ::SendMessage(hWnd, EM_REPLACESEL, FALSE, (LPARAM)strConverted.GetString());
    m_nEndPos += strConverted.GetLength();
    ::SendMessage(hWnd, EM_SCROLLCARET, 0, 0);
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
