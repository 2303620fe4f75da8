// KopViewDefView: the right pane of the collection window.  While no data
// view is selected it shows the banner picture "KopTop.bmp" of the scripts
// directory; the definition sheet of the selected data view joins it later.
#ifndef KOPVIEWDEFVIEW_H
#define KOPVIEWDEFVIEW_H

#include "framework.h"

class BrevDib;
class KopMultiViewRecord;

class KopViewDefView : public CView {
    DECLARE_DYNCREATE(KopViewDefView)
public:
    KopViewDefView();
    ~KopViewDefView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // With a record the banner goes (the pane is repainted); without one it
    // shows again at the next paint.
    void SetMultiView(KopMultiViewRecord* pRecord);
    BOOL IsShowingBanner() const { return m_bShowBanner; }
    const BrevDib* GetBanner() const { return m_pBanner; }

    int m_bShowBanner;
    BrevDib* m_pBanner;   // owned; loaded at the first update

protected:
    void LoadBanner();
    void DrawBanner(CDC* pDC);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

#endif
