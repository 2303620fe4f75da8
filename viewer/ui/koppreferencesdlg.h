// KopPreferencesDlg: the collection window's Preferences dialog.  It edits
// the collection's default sort order, maximum rows and discard flag in
// memory; nothing is written to the repository here.
#ifndef KOPPREFERENCESDLG_H
#define KOPPREFERENCESDLG_H

#include "kophelp.h"
#include "kyva.h"

class KopCollection;

class KopPreferencesDlg : public KopHelpDialog {
public:
    // The three values start as the collection's preferences.
    KopPreferencesDlg(KopCollection* collection, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    // The framework's OK (data read back, dialog ended), then the values go
    // into the collection.
    void OnOK() override;

    int m_nSortOrder;          // 0 ascending, 1 descending
    KYVA_Int m_maxRows;        // 0: no limit
    int m_bDiscardChanges;
    KopCollection* m_pCollection;   // not owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRowLimitCheck();
    DECLARE_MESSAGE_MAP()
};

#endif
