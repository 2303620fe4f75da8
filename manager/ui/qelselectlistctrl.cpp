// QELSelectListCtrl: the parent follows the selected row (qelselectlistctrl.h).
#include "qelselectlistctrl.h"

BEGIN_MESSAGE_MAP(QELSelectListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

QELSelectListCtrl::QELSelectListCtrl()
{
}

QELSelectListCtrl::~QELSelectListCtrl()
{
}

void QELSelectListCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // LVN_ITEMCHANGED also reports text and image changes, and uNewState means something only when
    // LVIF_STATE is set.
    const NMLISTVIEW* pInfo = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if ((pInfo->uChanged & LVIF_STATE) && (pInfo->uNewState & LVIS_SELECTED)) {
        // The permanent map yields the parent's own C++ object; a temporary CWnd wrapper would
        // fail the cast to QELSelectedRowOwner.
        QELSelectedRowOwner* pOwner = dynamic_cast<QELSelectedRowOwner*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
        ASSERT(pOwner != nullptr);
        if (pOwner != nullptr)
            pOwner->SetSelectedRow(pInfo->iItem);
    }
    *pResult = 0;
}
