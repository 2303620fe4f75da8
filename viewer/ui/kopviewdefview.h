// KopViewDefView: the right pane of the collection window.  It embeds the
// read-only definition sheet of the data view selected in the tree; while
// none is selected it shows the banner picture "KopTop.bmp" of the scripts
// directory instead.
#ifndef KOPVIEWDEFVIEW_H
#define KOPVIEWDEFVIEW_H

#include "framework.h"

class BrevDib;
class KopMultiView;
class KopViewDefSheet;

class KopViewDefView : public CView {
    DECLARE_DYNCREATE(KopViewDefView)
public:
    KopViewDefView();
    ~KopViewDefView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // The sheet shows pMultiView (not owned; it must live while it is
    // shown); with one the banner goes (the pane is repainted), without one
    // it shows again at the next paint.
    void SetMultiView(KopMultiView* pMultiView);
    BOOL IsShowingBanner() const { return m_bShowBanner; }
    const BrevDib* GetBanner() const { return m_pBanner; }

    KopViewDefSheet* m_pSheet;   // owned
    int m_bShowBanner;
    BrevDib* m_pBanner;          // owned; loaded at the first update

protected:
    void LoadBanner();
    void DrawBanner(CDC* pDC);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

#endif
