// KopViewPropertiesDlg: the summary text of a data view.
#include "kopviewpropertiesdlg.h"

#include "kopdataview.h"
#include "qelkop_viewdef_res.h"

namespace {
const int kMargin = 7;   // pixels around the text on every side
}

BEGIN_MESSAGE_MAP(KopViewPropertiesDlg, KopHelpDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

KopViewPropertiesDlg::KopViewPropertiesDlg(KopDataView* pDataView, CWnd* pParentWnd)
    : KopHelpDialog(IDD_KOP_VIEW_PROPERTIES, pParentWnd), m_pDataView(pDataView)
{
}

BOOL KopViewPropertiesDlg::OnInitDialog()
{
    KopHelpDialog::OnInitDialog();
    m_wndText.SubclassDlgItem(IDC_KOP_PROPERTIES_TEXT, this);
    KYST_String text;
    if (m_pDataView != nullptr)
        m_pDataView->GetSummaryText(text);
    m_wndText.SetWindowText(text.Text());
    // The dialog had its first size before the text was bound.
    CRect rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return TRUE;
}

void KopViewPropertiesDlg::OnSize(UINT nType, int cx, int cy)
{
    KopHelpDialog::OnSize(nType, cx, cy);
    if (m_wndText.m_hWnd != nullptr)
        m_wndText.MoveWindow(kMargin, kMargin, cx - 2 * kMargin, cy - 2 * kMargin);
}
