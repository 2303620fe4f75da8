// The item pages of the data view definition sheet: the displayed items of
// the data view's own event (KopViewDefEventItemsPage) and of its related
// event (KopViewDefRelatedItemsPage), over their common base
// KopViewDefItemPage.  Which items a page offers and how the choice is
// written back is its item source's business (kopitemsource.h).
#ifndef KOPVIEWDEFITEMPAGE_H
#define KOPVIEWDEFITEMPAGE_H

#include "kopitemsource.h"
#include "kopviewdefpage.h"

class KopViewDefItemPage : public KopViewDefPage {
public:
    explicit KopViewDefItemPage(KopViewDefSheet* pSheet, UINT nIDCaption = 0);
    BOOL OnInitDialog() override;

    // Each forwards to the item source with the current data view; the
    // page must have a source.
    virtual KYLI_List& GetAvailableItems();
    virtual KYLI_List& GetSelectedItems();
    virtual void GetCaption(KYST_String& text);
    virtual void StoreSelection();
    // The page's source, or none while it has none.
    virtual KopItemSource* GetItemSource() = 0;

    CListBox m_wndAvailable;    // 1515
    CListBox m_wndDisplayed;    // 1516
    CEdit m_wndDescription;     // 1535
    CBitmapButton m_btnUp;      // 1519
    CBitmapButton m_btnDown;    // 1520

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnAvailableDblClk();
    afx_msg void OnDisplayedDblClk();
    afx_msg void OnAvailableSelChange();
    afx_msg void OnDisplayedSelChange();
    DECLARE_MESSAGE_MAP()
};

class KopViewDefEventItemsPage : public KopViewDefItemPage {
public:
    explicit KopViewDefEventItemsPage(KopViewDefSheet* pSheet) : KopViewDefItemPage(pSheet) {}
    KopItemSource* GetItemSource() override { return &m_itemSource; }

    KopEventItemSource m_itemSource;
};

class KopViewDefRelatedItemsPage : public KopViewDefItemPage {
public:
    explicit KopViewDefRelatedItemsPage(KopViewDefSheet* pSheet);
    ~KopViewDefRelatedItemsPage() override;
    KopItemSource* GetItemSource() override { return m_pItemSource; }

    KopRelatedItemSource* m_pItemSource;   // owned, none at first

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
