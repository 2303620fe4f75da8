// Views: CView (a child window that shows a document inside a frame),
// CScrollView (a view larger than its window, scrolled), and the views
// that are a common control themselves: CTreeView, CListView, CEditView.
//
// Life of a view: the frame creates it (CFrameWnd::CreateView or a
// splitter pane) with a CCreateContext; WM_CREATE adds it to the context's
// document; WM_INITIALUPDATE (from InitialUpdateFrame) runs
// OnInitialUpdate; CDocument::UpdateAllViews runs OnUpdate; activation in
// the frame runs OnActivateView; WM_NCDESTROY removes it from the document
// and deletes the object (views are always allocated with new).
//
// Commands reach the active view first (CFrameWnd::OnCmdMsg), then the
// view's document, then the frame and the application.
#ifndef FXVIEW_H
#define FXVIEW_H

#include <windows.h>
#include "fxwin.h"
#include "fxdoc.h"

class CSplitterWnd;

// What printing passes to a view's printing steps.  The print command runs
// pages m_nMinPage to m_nMaxPage (one page unless the view says otherwise)
// on the printer DC that DoPreparePrinting chose; the preview shows the
// first page in a window of its own.
struct CPrintInfo
{
    CPrintInfo()
        : m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(1), m_nMinPage(1),
          m_nMaxPage(1), m_hPrinterDC(NULL)
    {
    }
    BOOL m_bPreview;
    BOOL m_bContinuePrinting;
    UINT m_nCurPage;
    UINT m_nNumPreviewPages;
    UINT m_nMinPage;
    UINT m_nMaxPage;
    HDC m_hPrinterDC;      // the chosen printer (owned by the print command), or null
    CRect m_rectDraw;
};

// The style of views created by frames and splitters.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// Invariant: m_pDocument is the document whose m_viewList holds this view,
// or null before WM_CREATE and after the view left it.
class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
public:
    virtual ~CView();

    CDocument* GetDocument() const { return m_pDocument; }
    // The splitter whose pane this view is, or null.
    CSplitterWnd* GetParentSplitter(BOOL bAnyState = FALSE) const;

    // Draws the document; called for WM_PAINT after OnPrepareDC.
    virtual void OnDraw(CDC* pDC) = 0;
    // Called once the frame is complete; the base calls OnUpdate(NULL, 0, NULL).
    virtual void OnInitialUpdate();
    // Called by UpdateAllViews; the base repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The view becomes (bActivate) or stops being the frame's active view;
    // the base sets the focus to an activated view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // Prepares the device context for drawing; the base does nothing.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL);

    // Printing steps, the hooks views override.  OnPreparePrinting answers
    // FALSE unless a view prints (it then calls DoPreparePrinting).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The print dialog (printer and copies); TRUE with pInfo->m_hPrinterDC
    // set when the user chose a printer.  For a preview the default printer
    // is taken without a dialog, and a preview also goes on without one.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The print command (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT): the view's
    // pages on the chosen printer through OnPrepareDC and OnPrint.
    afx_msg void OnFilePrint();
    // The print-preview command (ID_FILE_PRINT_PREVIEW): the view's first
    // page, drawn through OnPrepareDC and OnPrint, scaled into a popup
    // window over the main window, closed with its window.
    afx_msg void OnFilePrintPreview();
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The view's map, then its document's.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM wParam, LPARAM lParam);

    CDocument* m_pDocument;

protected:
    CView();
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

// A view that scrolls over a document area of m_totalLog (logical units of
// MM_TEXT: pixels).
//
// Invariants:
// 1. m_ptScroll is the document point at the view's top-left corner; each
//    coordinate lies in [0, max(0, total - client size)].
// 2. The scroll bars show exactly when the total size exceeds the client
//    size in that direction.
class CScrollView : public CView
{
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;

    // Sets the document size and the page and line steps; sizeDefault
    // takes a tenth of the total as the page and a tenth of the page as
    // the line.  Only MM_TEXT is offered.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    CPoint GetDeviceScrollPosition() const { return m_ptScroll; }
    // Scrolls so that pt (clamped to the scroll range) is at the top left.
    void ScrollToPosition(POINT pt);

    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

protected:
    CScrollView();
    void UpdateBars();
    void OnScroll(int nBar, UINT nSBCode);

    int m_nMapMode;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
    CPoint m_ptScroll;

    DECLARE_MESSAGE_MAP()
};

// A view whose window is a control of a given window class; the view
// object is bound to the control window (its notifications reach the view
// reflected, ON_NOTIFY_REFLECT).
class CCtrlView : public CView
{
    DECLARE_DYNAMIC(CCtrlView)
public:
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Controls draw themselves.
    virtual void OnDraw(CDC* pDC) override;

    afx_msg void OnPaint();

protected:
    CString m_strClass;
    DWORD m_dwDefaultStyle;
    DECLARE_MESSAGE_MAP()
};

// A view that is a tree control.
class CTreeView : public CCtrlView
{
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView();
    // The view's own window as a tree control (the same window and object).
    CTreeCtrl& GetTreeCtrl() const;
};

// A view that is a list control (report and other list styles).
class CListView : public CCtrlView
{
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    CListCtrl& GetListCtrl() const;
};

// A view that is a multi-line edit control.
class CEditView : public CCtrlView
{
    DECLARE_DYNCREATE(CEditView)
public:
    CEditView();
    CEdit& GetEditCtrl() const;
    // The selected text.
    void GetSelectedText(CString& strResult) const;
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

#endif
