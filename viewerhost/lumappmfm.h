// The host's main frame: toolbar, status bar, the Open command and the
// close protocol that waits for the running viewers.
#ifndef LUMAPPMFM_H
#define LUMAPPMFM_H

#include "fxbars.h"
#include "fxframe.h"

// Closing: WM_CLOSE asks every running viewer to end.  While one still
// runs, the frame stays and repeats the request on a short timer (each
// pass asks the viewers that still run again); once none runs, it posts
// WM_QUIT with code 0 and closes.  The main thread's queue is served all
// the while.
class LumappMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(LumappMainFrame)
public:
    LumappMainFrame();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The period of the repeated close request.
    static const UINT kCloseTimerId = 1;
    static const UINT kCloseTimerMs = 100;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    afx_msg void OnOpenCollection();
    afx_msg void OnUpdateOpenCollection(CCmdUI* pCmdUI);

protected:
    // One pass of the close protocol: TRUE when no viewer runs any more.
    BOOL CloseViewers();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    BOOL m_bClosing;
};

#endif
