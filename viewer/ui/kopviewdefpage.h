// The pages of the data view definition sheet (KopViewDefSheet): their
// common base KopViewDefPage, the General page (name, descriptions, the
// event in the group box's caption) and the Options page (sort item and
// order, row limit).  The item pages are in kopviewdefitempage.h.
//
// A page reads what it shows from its sheet: the bound multi-view, its
// current data view and whether the sheet is editable.  In the read-only
// sheet every edit is read-only and every option control disabled.
#ifndef KOPVIEWDEFPAGE_H
#define KOPVIEWDEFPAGE_H

#include "framework.h"

class KopDataView;
class KopMultiView;
class KopViewDefSheet;

class KopViewDefPage : public CPropertyPage {
    DECLARE_DYNAMIC(KopViewDefPage)
public:
    KopViewDefPage(KopViewDefSheet* pSheet, UINT nIDTemplate, UINT nIDCaption = 0);

    KopMultiView* GetMultiView() const;
    KopDataView* GetDataView() const;
    int IsEditable() const;
    // Pixels between a page's controls and its edges.
    int GetMargin() const { return 7; }

    KopViewDefSheet* m_pDefSheet;   // the sheet that owns the page
};

class KopViewDefGeneralPage : public KopViewDefPage {
public:
    explicit KopViewDefGeneralPage(KopViewDefSheet* pSheet);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class KopViewDefOptionsPage : public KopViewDefPage {
public:
    explicit KopViewDefOptionsPage(KopViewDefSheet* pSheet);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSortCheck();
    afx_msg void OnRowLimitCheck();
    DECLARE_MESSAGE_MAP()
};

#endif
