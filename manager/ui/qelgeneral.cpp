// QELGeneral: the General page (qelgeneral.h).
#include "qelgeneral.h"

#include "qelcollection.h"
#include "qelcommonpropsheet.h"
#include "qeleventset.h"
#include "qelobject.h"
#include "qelr_res.h"

#include <stdlib.h>

IMPLEMENT_DYNCREATE(QELGeneral, QELPage)

BEGIN_MESSAGE_MAP(QELGeneral, QELPage)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

// "%d" for a positive number, else an empty text.
LythString PositiveText(int n)
{
    LythString str;
    if (n > 0)
        str.Format("%d", n);
    return str;
}

}  // namespace

QELGeneral::QELGeneral() : QELPage(IDD_QEL_PAGE_GENERAL, FALSE)
{
}

QELGeneral::~QELGeneral()
{
}

void QELGeneral::DoDataExchange(CDataExchange* pDX)
{
    QELPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QEL_GENERAL_PRODUCTS, m_listProducts);
}

BOOL QELGeneral::OnInitDialog()
{
    QELPage::OnInitDialog();
    SetHelpID(IDD_QEL_PAGE_GENERAL);
    m_listProducts.InitColumns(IDS_SHEET_PRODUCT_COLUMNS);
    return TRUE;
}

BOOL QELGeneral::OnSetActive()
{
    // Page loads show no message boxes: a failed read leaves the fields empty.
    QELQuietReports quiet;
    if (QELCollection* pCollection = QELSheetCollectionOf(this)) {
        SetDlgItemText(IDC_QEL_GENERAL_NAME, pCollection->GetName().GetString());
        SetDlgItemText(IDC_QEL_GENERAL_NODE, pCollection->GetNodeName().GetString());
        SetDlgItemText(IDC_QEL_GENERAL_DESCRIPTION, pCollection->GetDescription().GetString());
        SetDlgItemText(IDC_QEL_GENERAL_HOME, pCollection->GetArduneHome().GetString());
        // A duration that is not a number counts as 0.
        const int nSeconds = atoi(pCollection->GetDurationSeconds().GetString());
        const int nMinutes = nSeconds / 60;
        SetDlgItemText(IDC_QEL_GENERAL_HOURS, PositiveText(nMinutes / 60).GetString());
        SetDlgItemText(IDC_QEL_GENERAL_MINUTES, PositiveText(nMinutes % 60).GetString());
        FillProducts(pCollection);
    }
    return QELPage::OnSetActive();
}

void QELGeneral::FillProducts(QELCollection* pCollection)
{
    m_listProducts.DeleteAllItems();
    // A failed read shows what it read (the record list reports it).
    QELEventSetMgr usage;
    usage.GetUsage(pCollection->GetName());
    for (POSITION pos = usage.GetHeadPosition(); pos != nullptr;) {
        QELEventSet* pSet = static_cast<QELEventSet*>(usage.GetNext(pos));
        int nRow = m_listProducts.InsertItem(m_listProducts.GetItemCount(), pSet->GetProductName().GetString());
        m_listProducts.SetItemText(nRow, 1, pSet->GetEventSetName().GetString());
    }
    usage.DeleteAll();
}

BOOL QELGeneral::OnHelpInfo(HELPINFO*)
{
    WinHelpOnPage(IDD_QEL_PAGE_GENERAL);
    return TRUE;
}
