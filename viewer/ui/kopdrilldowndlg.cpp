// KopDrilldownDlg: the event's drilldown data views and their descriptions.
#include "kopdrilldowndlg.h"

#include "kopcollection.h"
#include "kopevent.h"
#include "qelkop_viewdef_res.h"

namespace {

// Gaps between the controls and the client area's edges, in pixels.
const int kMargin = 7;

// Moves a child of pParent to the rectangle given in the parent's client
// coordinates.
void MoveChild(CWnd* pParent, int nID, int left, int top, int right, int bottom)
{
    if (CWnd* pWnd = pParent->GetDlgItem(nID))
        pWnd->MoveWindow(left, top, right - left, bottom - top);
}

// The child's rectangle in the parent's client coordinates.
bool ChildRect(CWnd* pParent, int nID, CRect& rc)
{
    CWnd* pWnd = pParent->GetDlgItem(nID);
    if (pWnd == nullptr)
        return false;
    pWnd->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(KopDrilldownDlg, KopHelpDialog)
    ON_WM_SIZE()
    ON_LBN_SELCHANGE(IDC_KOP_DRILLDOWN_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_KOP_DRILLDOWN_LIST, OnOK)
END_MESSAGE_MAP()

KopDrilldownDlg::KopDrilldownDlg(KopEvent* pEvent, CWnd* pParentWnd)
    : KopHelpDialog(IDD_KOP_DRILLDOWN, pParentWnd), m_pEvent(pEvent), m_pSelected(nullptr)
{
}

void KopDrilldownDlg::DoDataExchange(CDataExchange* pDX)
{
    KopHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOP_DRILLDOWN_LIST, m_wndList);
    DDX_Control(pDX, IDC_KOP_VIEW_FULL_DESC, m_wndFullDescription);
    DDX_Control(pDX, IDC_KOP_VIEW_DESCRIPTION, m_wndDescription);
    if (m_pSelected == nullptr) {
        if (!pDX->m_bSaveAndValidate) {
            m_wndDescription.SetWindowText("");
            m_wndFullDescription.SetWindowText("");
        }
        return;
    }
    CString strDescription = m_pSelected->m_viewDescription.Text();
    CString strFull = m_pSelected->m_fullViewDesc.Text();
    DDX_Text(pDX, IDC_KOP_VIEW_DESCRIPTION, strDescription);
    DDX_Text(pDX, IDC_KOP_VIEW_FULL_DESC, strFull);
    if (pDX->m_bSaveAndValidate) {
        m_pSelected->m_viewDescription.Copy((LPCTSTR)strDescription);
        m_pSelected->m_fullViewDesc.Copy((LPCTSTR)strFull);
    }
}

BOOL KopDrilldownDlg::OnInitDialog()
{
    KopHelpDialog::OnInitDialog();
    if (m_pEvent != nullptr) {
        KYLI_List& records = m_pEvent->GetDrilldownViews();
        for (int i = 1; i <= records.Count(); ++i) {
            KopMultiViewRecord* pRecord = static_cast<KopMultiViewRecord*>(records.Lookup(i));
            int n = m_wndList.AddString(pRecord->m_viewName.Text());
            if (n >= 0)
                m_wndList.SetItemDataPtr(n, pRecord);
        }
    }
    m_wndList.SetCurSel(0);
    OnSelChange();
    // The dialog had its first size before its controls were bound.
    CRect rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return TRUE;
}

KopMultiViewRecord* KopDrilldownDlg::SelectedRecord()
{
    int n = m_wndList.GetCurSel();
    return n >= 0 ? static_cast<KopMultiViewRecord*>(m_wndList.GetItemDataPtr(n)) : nullptr;
}

void KopDrilldownDlg::OnSelChange()
{
    m_pSelected = SelectedRecord();
    UpdateData(FALSE);
}

void KopDrilldownDlg::OnOK()
{
    m_pSelected = SelectedRecord();
    KopHelpDialog::OnOK();
}

void KopDrilldownDlg::OnSize(UINT nType, int cx, int cy)
{
    KopHelpDialog::OnSize(nType, cx, cy);
    if (m_wndList.m_hWnd == nullptr)
        return;
    // The buttons keep their size and top at the right edge; the list ends
    // twice the margin left of them; the descriptions reach the right edge.
    int nButtonsLeft = cx - kMargin;
    static const int kButtons[] = {IDOK, IDCANCEL, 0xE146};
    for (int nID : kButtons) {
        CRect rc;
        if (!ChildRect(this, nID, rc))
            continue;
        int left = cx - kMargin - rc.Width();
        MoveChild(this, nID, left, rc.top, cx - kMargin, rc.bottom);
        nButtonsLeft = left;
    }
    CRect rc;
    if (ChildRect(this, IDC_KOP_DRILLDOWN_LIST, rc))
        MoveChild(this, IDC_KOP_DRILLDOWN_LIST, rc.left, rc.top, nButtonsLeft - 2 * kMargin, rc.bottom);
    if (ChildRect(this, IDC_KOP_VIEW_DESCRIPTION, rc))
        MoveChild(this, IDC_KOP_VIEW_DESCRIPTION, rc.left, rc.top, cx - kMargin, rc.bottom);
    if (ChildRect(this, IDC_KOP_VIEW_FULL_DESC, rc))
        MoveChild(this, IDC_KOP_VIEW_FULL_DESC, rc.left, rc.top, cx - kMargin, cy - kMargin);
}
