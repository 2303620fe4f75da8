// QELOutput: the Output page (qeloutput.h).
#include "qeloutput.h"

#include "qelcollection.h"
#include "qelcommonpropsheet.h"
#include "qelformat.h"
#include "qelobject.h"
#include "qelr_res.h"

#include <stdlib.h>

// Fills the Output page from the property sheet's collection whenever the page becomes active:
// first the results file and its maximum size, then one list row for each format run that was
// read. Each row keeps its run's format id as item data, and a later status change finds the row
// by that id. The list control has to be attached by the data exchange before its columns are set
// up, and the columns must exist before rows are added.
IMPLEMENT_DYNCREATE(QELOutput, QELPage)

BEGIN_MESSAGE_MAP(QELOutput, QELPage)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

QELOutput::QELOutput() : QELPage(IDD_QEL_PAGE_OUTPUT, FALSE)
{
}

QELOutput::~QELOutput()
{
}

void QELOutput::DoDataExchange(CDataExchange* pDX)
{
    QELPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QEL_OUTPUT_FORMATS, m_listFormats);
}

BOOL QELOutput::OnInitDialog()
{
    QELPage::OnInitDialog();
    SetHelpID(IDD_QEL_PAGE_OUTPUT);
    m_listFormats.InitColumns(IDS_SHEET_FORMAT_COLUMNS);
    return TRUE;
}

BOOL QELOutput::OnSetActive()
{
    // Page loads show no message boxes: a failed read leaves the fields empty.
    QELQuietReports quiet;
    if (QELCollection* pCollection = QELSheetCollectionOf(this)) {
        SetDlgItemText(IDC_QEL_OUTPUT_FILE, pCollection->GetResultsFile().GetString());
        LythString strMax = pCollection->GetResultsFileMax();
        // A maximum that atoi reads as 0, such as "0" or an empty text, leaves the field empty;
        // "500" is shown as it stands.
        SetDlgItemText(IDC_QEL_OUTPUT_MAX, atoi(strMax.GetString()) == 0 ? "" : strMax.GetString());
        LoadFormats();
    }
    return QELPage::OnSetActive();
}

void QELOutput::LoadFormats()
{
    QELQuietReports quiet;
    m_listFormats.DeleteAllItems();
    QELCollection* pCollection = QELSheetCollectionOf(this);
    if (pCollection == nullptr)
        return;
    QELFormatMgr formats;
    formats.GetFormats(pCollection->GetName());
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;)
        AddFormatRow(static_cast<QELFormat*>(formats.GetNext(pos)));
    // The rows keep the id and not the pointer, so the list refers to none of these objects
    // afterwards.
    formats.DeleteAll();
}

void QELOutput::AddFormatRow(QELFormat* pFormat)
{
    // The other columns use the returned index, which stays right even if the control places the
    // row somewhere other than at the end.
    int nRow = m_listFormats.InsertItem(m_listFormats.GetItemCount(), pFormat->GetService().GetString());
    m_listFormats.SetItemText(nRow, 1, pFormat->GetUsername().GetString());
    SetFormatStatusText(nRow, pFormat);
    m_listFormats.SetItemText(nRow, 3, pFormat->GetTime().GetString());
    LythString strPartial;
    strPartial.LoadString(pFormat->IsPartial() ? IDS_FORMATTED_YES : IDS_FORMATTED_NO);
    m_listFormats.SetItemText(nRow, 4, strPartial.GetString());
    m_listFormats.SetItemData(nRow, (DWORD_PTR)pFormat->GetFormatID());
}

void QELOutput::UpdateFormatRow(QELFormat* pFormat)
{
    for (int nRow = 0; nRow < m_listFormats.GetItemCount(); ++nRow) {
        if ((int)m_listFormats.GetItemData(nRow) == pFormat->GetFormatID()) {
            SetFormatStatusText(nRow, pFormat);
            return;
        }
    }
}

void QELOutput::SetFormatStatusText(int nRow, QELFormat* pFormat)
{
    m_listFormats.SetItemText(nRow, 2, QELFormat::GetStatusText(pFormat->GetStatus()).GetString());
}

BOOL QELOutput::OnHelpInfo(HELPINFO*)
{
    WinHelpOnPage(IDD_QEL_PAGE_OUTPUT);
    return TRUE;
}
