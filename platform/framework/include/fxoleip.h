// The pieces of an in-place server's shell: COleIPFrameWnd (the frame a
// server document is edited in while it is active in a client's window),
// COleResizeBar (the hatched border with handles around that frame's
// view) and COleDropTarget (registers a window as a target of the system's
// drag and drop).
//
// This framework activates nothing in place (fxole.h): a program names its
// in-place frame class to its template (CDocTemplate::SetServerInfo) and
// can create such a frame itself; its bars and drop target then work as
// in any frame.
#ifndef FXOLEIP_H
#define FXOLEIP_H

#include <windows.h>
#include <ole2.h>
#include "fxframe.h"
#include "fxbars.h"
#include "fxole.h"

// What a drop may do: DROPEFFECT_NONE, _COPY, _MOVE, _LINK (and _SCROLL).
typedef DWORD DROPEFFECT;

// The child id of the resize bar.
#define AFX_IDW_RESIZE_BAR      0xE803

// The frame of a server document edited in place.  It is a plain frame:
// what it holds (a resize bar, a drop target) its program's class adds in
// OnCreate.
class COleIPFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd();
    virtual ~COleIPFrameWnd();
};

// The border with handles around an in-place frame's view.  It lies over
// the room the other bars leave and hands the view that room less its
// border (m_nBorder pixels each side).
class COleResizeBar : public CControlBar
{
    DECLARE_DYNAMIC(COleResizeBar)
public:
    COleResizeBar();
    virtual ~COleResizeBar();

    // Creates the bar as child nID of pParentWnd; FALSE when it cannot be
    // made.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_RESIZE_BAR);

    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();

    int m_nBorder;                // width of the hatched border, pixels (default 4)

protected:
    DECLARE_MESSAGE_MAP()
};

// A window's registration as a drop target.
//
// Invariants:
// 1. m_hWnd is the window registered with the system (RegisterDragDrop)
//    from a successful Register to Revoke, else null.
// 2. The registration ends by Revoke, by the window's destruction (the
//    target watches its window) or by the object's destructor, whichever
//    comes first; the system never keeps a pointer to a freed target.
class COleDropTarget : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    virtual ~COleDropTarget();

    // Registers pWnd; FALSE when it has no window, a target is registered
    // already, OLE is not initialised or the system refuses.
    BOOL Register(CWnd* pWnd);
    void Revoke();
    BOOL IsRegistered() const { return m_hWnd != NULL; }

    // What a drag over the window may do (DROPEFFECT_*); the base takes
    // nothing.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, IDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    // The data dropped; TRUE when it was taken.  The base takes nothing.
    virtual BOOL OnDrop(CWnd* pWnd, IDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

    HWND m_hWnd;

private:
    struct XDropTarget;
    XDropTarget* m_pxDropTarget;
    IDataObject* m_pDataObject;   // the drag under way (held), or null
    void ReleaseDrag();
    static LRESULT CALLBACK WatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                      DWORD_PTR dwRefData);
};

#endif
