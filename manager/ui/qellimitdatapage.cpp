// QELLimitDataPage: the Limit Data page (qellimitdatapage.h).
#include "qellimitdatapage.h"

#include "qelcollection.h"
#include "qelcommonpropsheet.h"
#include "qellimitlist.h"
#include "qelobject.h"
#include "qelr_res.h"

// Shows which users and events the sheet's collection is limited to, reloading both lists from the
// collection at each activation. OnSetActive sets the headline, then calls ShowLimits once per
// list.
QELLimitDataPage::QELLimitDataPage() : QELPage(IDD_QEL_PAGE_LIMITS, FALSE)
{
}

QELLimitDataPage::~QELLimitDataPage()
{
}

BOOL QELLimitDataPage::OnSetActive()
{
    // Page loads show no message boxes: a failed read leaves the fields empty.
    QELQuietReports quiet;
    if (QELCollection* pCollection = QELSheetCollectionOf(this)) {
        QELUserLimitList* pUsers = pCollection->GetUserLimits();
        QELEventLimitList* pEvents = pCollection->GetEventLimits();
        CString strHeadline;
        // One list is enough for the "limited" headline: with users but no events it is shown, and
        // the events box stays empty and disabled.
        strHeadline.LoadString(pUsers != nullptr || pEvents != nullptr ? IDS_SHEET_LIMITED : IDS_SHEET_NOT_LIMITED);
        strHeadline.Replace("%1", pCollection->GetName().GetString());
        SetDlgItemText(IDC_QEL_LIMITS_HEADLINE, strHeadline);
        ShowLimits(pUsers, IDC_QEL_LIMITS_USERS_GROUP, IDC_QEL_LIMITS_USERS);
        ShowLimits(pEvents, IDC_QEL_LIMITS_EVENTS_GROUP, IDC_QEL_LIMITS_EVENTS);
    }
    return QELPage::OnSetActive();
}

void QELLimitDataPage::ShowLimits(QELLimitList* pLimits, int nGroup, int nList)
{
    // Emptied before the null test, so entries of an earlier activation neither remain nor appear
    // twice.
    SendDlgItemMessage(nList, LB_RESETCONTENT);
    const BOOL bEnable = pLimits != nullptr;
    GetDlgItem(nGroup)->EnableWindow(bEnable);
    GetDlgItem(nList)->EnableWindow(bEnable);
    if (pLimits == nullptr)
        return;
    for (int i = 0; i < pLimits->GetCount(); ++i) {
        // Declared inside the loop, so no name carries over from the previous entry.
        LythString strName;
        pLimits->GetNameAt(i, strName);
        SendDlgItemMessage(nList, LB_ADDSTRING, 0, (LPARAM)strName.GetString());
    }
}
