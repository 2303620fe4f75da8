// QELLogFrame and QELLogView: the log window, a floating read-only text
// window in the lower right part of the screen that shows every progress
// and failure line of the run.  It exists only when the program was started
// with /L; the application writes to it through QELApp::LogText.
//
// Invariants:
//   1. QELLogView::m_nEndPos is the number of characters the view holds
//      (each "\n" written as "\r\n"); it grows with every line until the
//      view would hold more than it keeps (100,000 characters): then the
//      oldest lines go and a first line says that they were dropped;
//   2. appending never moves the keyboard focus: the user may be typing in
//      another window while job notifications are logged;
//   4. on a shown view, lines wait in m_strPending (converted) until the
//      next turn of the message loop writes them all at once
//      (WM_QEL_FLUSH_LOG, posted once: m_bFlushPosted) or something reads
//      the view's text; a hidden view is written at once.  Under Wine each
//      change of a shown edit control redraws its two scroll bars twice,
//      some milliseconds each, whatever the change's size.
//   3. QELLogFrame::m_pLogView is null until WM_CREATE made the view; the
//      view is a child of the frame and goes with it.
#ifndef QELLOGWND_H
#define QELLOGWND_H

#include "fxext.h"
#include "lythstring.h"

#define WM_QEL_FLUSH_LOG (WM_USER + 109)

class QELLogView : public CEditView
{
    DECLARE_DYNCREATE(QELLogView)
public:
    QELLogView();
    ~QELLogView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Appends strText at the end position, every "\n" as "\r\n", without
    // undo and without taking the focus; on a shown view at the next turn
    // of the message loop (invariant 4).  Nothing when the view has no
    // window.
    void AppendText(const LythString& strText);
    // Writes the lines that wait, the newest scrolled into view.
    void FlushPending();
    // Characters the view holds, the lines that wait included.
    int GetEndPos() const { return m_nEndPos + m_strPending.GetLength(); }

protected:
    // Removes the oldest lines (invariant 1) so that nIncoming more
    // characters fit.
    void DropOldestLines(int nIncoming);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnChange();
    afx_msg LRESULT OnFlushLog(WPARAM, LPARAM);
    // A reader of the text gets the lines that wait too.
    afx_msg LRESULT OnGetText(WPARAM, LPARAM);

    LythString m_strText;   // not used; kept empty
    int m_nEndPos;          // characters held, 0 at first
    LythString m_strPending;   // converted lines not yet written (invariant 4)
    bool m_bFlushPosted;       // a WM_QEL_FLUSH_LOG is on its way

    DECLARE_MESSAGE_MAP()
};

class QELLogFrame : public CMiniFrameWnd
{
    DECLARE_DYNCREATE(QELLogFrame)
public:
    QELLogFrame();
    ~QELLogFrame() override;

    // Passes strText to the view when the view exists and is a window.
    void AddText(const LythString& strText);
    QELLogView* GetLogView() const { return m_pLogView; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The user closed the window: the application stops logging to it.
    afx_msg void OnDestroy();

    QELLogView* m_pLogView;

    DECLARE_MESSAGE_MAP()
};

#endif
