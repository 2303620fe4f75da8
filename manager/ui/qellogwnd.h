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
//   3. QELLogFrame::m_pLogView is null until WM_CREATE made the view; the
//      view is a child of the frame and goes with it.
#ifndef QELLOGWND_H
#define QELLOGWND_H

#include "fxext.h"
#include "lythstring.h"

class QELLogView : public CEditView
{
    DECLARE_DYNCREATE(QELLogView)
public:
    QELLogView();
    ~QELLogView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Appends strText at the end position, every "\n" as "\r\n", without
    // undo and without taking the focus.  Nothing when the view has no window.
    void AppendText(const LythString& strText);
    // Characters the view holds.
    int GetEndPos() const { return m_nEndPos; }

protected:
    // Removes the oldest lines (invariant 1) so that nIncoming more
    // characters fit.
    void DropOldestLines(int nIncoming);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnChange();

    LythString m_strText;   // not used; kept empty
    int m_nEndPos;          // characters held, 0 at first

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
