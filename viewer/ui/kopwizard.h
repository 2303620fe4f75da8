// The Data View Wizard (KopViewerWizard) and the page bases that it shares
// with the drilldown wizard: KopWizardPage (title, picture) and
// KopItemListPage (the displayed and available item lists).  Every page
// works directly on one data view that the caller owns.
//
// Invariants:
//   1. The wizard owns its pages and its own Finish button; the data view
//      is the caller's and is changed only as a page's data is read back
//      (leaving the page either way, and at Finish).
//   2. The own Finish button (1581) exists from the first EnableFinish on;
//      Next and Back have moved left to make room for it then.
//
//   Welcome -> Event -> Items (skipped without items) -> Sort By ->
//   Number of Rows -> Summary; the own Finish (OnFinish) jumps from Sort By
//   or Number of Rows to the Summary and finishes from the Summary.
#ifndef KOPWIZARD_H
#define KOPWIZARD_H

#include "framework.h"
#include "kopitemsource.h"

class KopCollection;
class KopDataView;

class KopWizardPage : public CPropertyPage {
public:
    // A step of 0 (welcome) or -1 (summary) keeps the dialog's caption as
    // the title; any other step is titled "Data View Wizard - Step <step>
    // of <total>" and the suffix string (none when 0).
    KopWizardPage(UINT nIDTemplate, KopDataView* view, int step, int total, UINT nIDSuffix);

    virtual CWnd* GetBitmapControl() = 0;
    virtual int GetTotalSteps() { return m_nTotalSteps; }
    virtual int GetStep() { return m_nStep; }
    virtual UINT GetBitmapId() { return 2372; }

    // The page after this one becomes active (as Next does), unless this is
    // the summary.
    void GoToNextPage();
    // The data view wizard's own Finish button; nothing in another sheet.
    void EnableFinish(BOOL bEnable);
    CPropertySheet* Sheet() const { return static_cast<CPropertySheet*>(GetParent()); }
    // The collection of the data view, or null.
    KopCollection* GetCollection() const;

    CString m_strTitle;
    KopDataView* m_pDataView;   // not owned; may be null
    int m_nUnused = 0;
    int m_nStep;
    int m_nTotalSteps;
    UINT m_nIDSuffix;

protected:
    // Shows an information box with string nID over the page; -1 for the
    // wizard (the page stays).
    LRESULT Refuse(UINT nID);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class KopItemListPage : public KopWizardPage {
public:
    KopItemListPage(UINT nIDTemplate, KopDataView* view, int step, int total, UINT nIDSuffix);

    CWnd* GetBitmapControl() override { return &m_picture; }
    // The source of the lists; none gives empty lists.
    virtual KopItemSource* GetItemSource() = 0;
    virtual void GetExplanation(CString& text) = 0;
    virtual KYLI_List& GetAvailableItems();
    virtual KYLI_List& GetSelectedItems();
    virtual void GetCaption(KYST_String& text);
    virtual void StoreSelection();

    BOOL OnInitDialog() override;
    // Refused while the source offers nothing (the wizard passes on in the
    // direction of travel); otherwise the own Finish is disabled.
    BOOL OnSetActive() override;

    CListBox m_displayed;     // 1516, extended selection, not sorted
    CListBox m_available;     // 1515, extended selection, sorted
    CStatic m_picture;        // 1506
    CBitmapButton m_up;       // 1519
    CBitmapButton m_down;     // 1520
    CEdit m_description;      // 1535

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnAvailableSelChange();
    afx_msg void OnDisplayedSelChange();
    DECLARE_MESSAGE_MAP()

    KYLI_List m_none;   // what a page without a source answers
};

class KopWelcomePage : public KopWizardPage {
public:
    explicit KopWelcomePage(KopDataView* view);
    CWnd* GetBitmapControl() override { return &m_picture; }
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    int m_bShowWelcome;   // check box 1540; starts as the collection's SHOW_WELCOME
    CStatic m_picture;

protected:
    // Reading back a changed box writes the preferences at once.
    void DoDataExchange(CDataExchange* pDX) override;
};

class KopEventPage : public KopWizardPage {
public:
    explicit KopEventPage(KopDataView* view, int step = 1, int total = 4);
    CWnd* GetBitmapControl() override { return &m_picture; }
    UINT GetBitmapId() override { return 2366; }
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    CStatic m_picture;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnEventDblClk();
    DECLARE_MESSAGE_MAP()
};

class KopItemsPage : public KopItemListPage {
public:
    KopItemsPage(KopDataView* view, int step, int total);
    UINT GetBitmapId() override { return 2367; }
    KopItemSource* GetItemSource() override { return &m_source; }
    void GetExplanation(CString& text) override;
    // A standard multi-view's view needs one displayed item.
    LRESULT OnWizardNext() override;

    KopEventItemSource m_source;
};

class KopSortByPage : public KopWizardPage {
public:
    KopSortByPage(KopDataView* view, int step, int total);
    CWnd* GetBitmapControl() override { return &m_picture; }
    UINT GetBitmapId() override { return 2368; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    CStatic m_picture;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSortCheck();
    DECLARE_MESSAGE_MAP()
};

class KopRowLimitPage : public KopWizardPage {
public:
    KopRowLimitPage(KopDataView* view, int step, int total);
    CWnd* GetBitmapControl() override { return &m_picture; }
    UINT GetBitmapId() override { return 2369; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    CStatic m_picture;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRowLimitCheck();
    DECLARE_MESSAGE_MAP()
};

class KopSummaryPage : public KopWizardPage {
public:
    explicit KopSummaryPage(KopDataView* view);
    CWnd* GetBitmapControl() override { return &m_picture; }
    UINT GetBitmapId() override { return 2370; }
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;

    CStatic m_picture;
};

// The wizard buttons Back and Next, with Back shown (the Welcome page hides
// it while it is active).
void KopShowBackAndNext(CPropertySheet* pSheet);

class KopViewerWizard : public CPropertySheet {
    DECLARE_DYNAMIC(KopViewerWizard)
public:
    // view may be null (a data view without data views to start from);
    // DoModal answers ID_WIZFINISH when the user finished.
    KopViewerWizard(UINT nIDCaption, KopDataView* view, CWnd* pParentWnd, UINT iSelectPage = 0);
    ~KopViewerWizard() override;

    BOOL OnInitDialog() override;
    void EnableFinish(BOOL bEnable);

    KopDataView* m_pDataView;   // not owned
    KopWelcomePage* m_pWelcome;
    KopEventPage* m_pEvent;
    KopItemsPage* m_pItems;
    KopSortByPage* m_pSortBy;
    KopRowLimitPage* m_pRowLimit;
    KopSummaryPage* m_pSummary;
    CButton* m_pFinishButton = nullptr;   // owned; made by the first EnableFinish

protected:
    void AddFinishButton();
    afx_msg void OnFinish();
    DECLARE_MESSAGE_MAP()
};

#endif
