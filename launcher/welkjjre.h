// The launcher's server shell: the classes of the document template that
// the launcher registers, at each run, as an in-place server of an empty
// document type ("WelkjJRE.Document").  They hold no data and no behaviour
// of their own beyond the framework's server skeleton: a document that
// keeps the application alive while it exists, its embedded item, a view,
// the main and child frames, and the in-place frame with its resize bar
// and drop target.
#ifndef WELKJJRE_H
#define WELKJJRE_H

#include "fxext.h"
#include "fxmdi.h"
#include "fxole.h"
#include "fxoleip.h"

// The class of the server shell's document ("WelkjJRE.Document") and the
// interface id of its (empty) dispatch interface.
extern const CLSID CLSID_WelkjJRE;
extern const IID IID_IWelkjJRE;

// The server document.
//
// Invariant: while the object exists it holds one OLE lock on the
// application (AfxOleLockApp in the constructor, AfxOleUnlockApp in the
// destructor), as every server document of the skeleton does.
class WelkjJREDoc : public COleServerDoc
{
    DECLARE_DYNCREATE(WelkjJREDoc)
public:
    WelkjJREDoc();
    ~WelkjJREDoc() override;

    // Ends in-place editing (Escape in the view); nothing is active in
    // place here, so there is nothing to end.
    void OnDeactivateUI(BOOL bUndoable);
    // Stores and reads nothing.
    void Serialize(CArchive& ar) override;

protected:
    // A new WelkjJRESrvrItem.
    COleServerItem* OnGetEmbeddedItem() override;

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

// The document's embedded item: 3000 x 3000 units, drawn as nothing.
class WelkjJRESrvrItem : public COleServerItem
{
    DECLARE_DYNAMIC(WelkjJRESrvrItem)
public:
    explicit WelkjJRESrvrItem(WelkjJREDoc* pContainerDoc);

    // Sets an anisotropic mapping of 3000 x 3000 units; rSize is 3000 x 3000.
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;
    // The embedded item stores through its document.
    void Serialize(CArchive& ar) override;
};

// The document's view; command 32769 (Escape in place) ends in-place
// editing through the document.
class WelkjJREView : public CView
{
    DECLARE_DYNCREATE(WelkjJREView)
public:
    WelkjJREDoc* GetDocument() const { return (WelkjJREDoc*)m_pDocument; }
    void OnDraw(CDC* pDC) override;

    afx_msg void OnCancelEditSrvr();

protected:
    DECLARE_MESSAGE_MAP()
};

// The main frame (multiple documents).
class WelkjJREFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(WelkjJREFrame)
};

// The document window.
class WelkjJREChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(WelkjJREChildFrame)
};

// The in-place frame: its creation makes the resize bar and registers the
// frame as a drop target; it fails when the resize bar cannot be made.
class WelkjJREInPlaceFrame : public COleIPFrameWnd
{
    DECLARE_DYNCREATE(WelkjJREInPlaceFrame)
public:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);

    COleResizeBar m_wndResizeBar;
    COleDropTarget m_dropTarget;

protected:
    DECLARE_MESSAGE_MAP()
};

#endif
