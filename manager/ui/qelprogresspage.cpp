// QELProgressPage: the Progress page (qelprogresspage.h).
#include "qelprogresspage.h"

#include "qelcollection.h"
#include "qelcommonpropsheet.h"
#include "qelobject.h"
#include "qelprogress.h"
#include "qelr_res.h"

// Fills a list with the progress records of the collection that the page's property sheet
// currently holds. Each activation empties the list and reads the records again, so the rows
// follow a change of collection; a single new record can be appended in between through the same
// AddProgressRow. The list control is attached during OnInitDialog, so columns and rows can be
// touched only after that.
IMPLEMENT_DYNCREATE(QELProgressPage, QELPage)

BEGIN_MESSAGE_MAP(QELProgressPage, QELPage)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

QELProgressPage::QELProgressPage() : QELPage(IDD_QEL_PAGE_PROGRESS, FALSE)
{
}

QELProgressPage::~QELProgressPage()
{
}

void QELProgressPage::DoDataExchange(CDataExchange* pDX)
{
    QELPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QEL_PROGRESS_LIST, m_listProgress);
}

BOOL QELProgressPage::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_listProgress, so InitColumns has to
    // follow it.
    QELPage::OnInitDialog();
    SetHelpID(IDD_QEL_PAGE_PROGRESS);
    m_listProgress.InitColumns(IDS_SHEET_PROGRESS_COLUMNS);
    return TRUE;
}

BOOL QELProgressPage::OnSetActive()
{
    // Page loads show no message boxes: a failed read leaves the fields empty.
    QELQuietReports quiet;
    LoadProgress();
    return QELPage::OnSetActive();
}

void QELProgressPage::LoadProgress()
{
    QELQuietReports quiet;
    m_listProgress.DeleteAllItems();
    QELCollection* pCollection = QELSheetCollectionOf(this);
    if (pCollection == nullptr)
        return;
    QELProgressMgr progress;
    progress.GetProgress(pCollection->GetName());
    for (POSITION pos = progress.GetHeadPosition(); pos != nullptr;)
        AddProgressRow(static_cast<QELProgress*>(progress.GetNext(pos)));
    // The rows hold copies of the texts, so the records are no longer needed here.
    progress.DeleteAll();
}

void QELProgressPage::AddProgressRow(QELProgress* pProgress)
{
    // Inserting at the current count appends: with 3 rows the new one gets index 3.
    int nRow = m_listProgress.InsertItem(m_listProgress.GetItemCount(), GetTypeText(pProgress->m_nType).GetString());
    m_listProgress.SetItemText(nRow, 1, pProgress->GetText().GetString());
    m_listProgress.SetItemText(nRow, 2, pProgress->GetTime().GetString());
}

LythString QELProgressPage::GetTypeText(int nType)
{
    return QELProgress::GetTypeText(nType);
}

BOOL QELProgressPage::OnHelpInfo(HELPINFO*)
{
    WinHelpOnPage(IDD_QEL_PAGE_PROGRESS);
    return TRUE;
}
