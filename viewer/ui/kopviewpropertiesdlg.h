// KopViewPropertiesDlg: a data view's summary (event, items, sort, row
// limit, statement) in one read-only text that fills the dialog.
#ifndef KOPVIEWPROPERTIESDLG_H
#define KOPVIEWPROPERTIESDLG_H

#include "kophelp.h"

class KopDataView;

class KopViewPropertiesDlg : public KopHelpDialog {
public:
    KopViewPropertiesDlg(KopDataView* pDataView, CWnd* pParentWnd);
    BOOL OnInitDialog() override;

    CEdit m_wndText;            // 1538, read-only, multi-line
    KopDataView* m_pDataView;   // not owned

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

#endif
