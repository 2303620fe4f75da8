// QELViewFormattedDlg: choosing one format run and starting its viewer.
#include "qelviewformatteddlg.h"

#include "qelapp.h"
#include "qelchecklist.h"
#include "qeldoc.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qelviewersession.h"

#include <cstdlib>

LythString QELFormattedDataLogon(const QELFormat& run)
{
    LythString strLogon = run.GetUsername();
    strLogon += "/";
    strLogon += run.GetPassword();
    strLogon += "@";
    strLogon += run.GetService();
    return strLogon;
}

LythString QELRepositoryLogon(const LythString& strUser, const LythString& strPassword, const LythString& strService)
{
    LythString strLogon = strUser;
    strLogon += "/";
    strLogon += strPassword;
    // An empty service gives "user/password" with no trailing "@".
    if (!strService.IsEmpty()) {
        strLogon += "@";
        strLogon += strService;
    }
    return strLogon;
}

BEGIN_MESSAGE_MAP(QELViewFormattedDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_QEL_VIEW_LIST, OnClickList)
END_MESSAGE_MAP()

QELViewFormattedDlg::QELViewFormattedDlg(QELDoc* pDoc, const LythString& strName, CWnd* pParent)
    : CDialog(IDD_QEL_VIEW_FORMATTED, pParent), m_strName(strName), m_pDoc(pDoc)
{
}

// m_chosen only points at records that m_formats owns, so it is emptied before DeleteAll destroys
// them.
QELViewFormattedDlg::~QELViewFormattedDlg()
{
    m_chosen.RemoveAll();
    m_formats.DeleteAll();
}

void QELViewFormattedDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_QEL_VIEW_LIST, m_list);
}

BOOL QELViewFormattedDlg::IsSelectionActive()
{
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    return pFrame ? pFrame->IsSelectedActive() : TRUE;
}

BOOL QELViewFormattedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const BOOL bActive = IsSelectionActive();
    m_list.InitColumns(IDS_FORMAT_RUN_COLUMNS);
    m_list.DeleteAllItems();
    m_formats.GetFormats(m_strName);
    int nRow = 0;
    for (POSITION pos = m_formats.GetHeadPosition(); pos != nullptr; ++nRow) {
        QELFormat* pRun = static_cast<QELFormat*>(m_formats.GetNext(pos));
        m_list.InsertItem(nRow, pRun->GetService().GetString(), QELPIC_UNCHOSEN);
        m_list.SetItemText(nRow, 1, pRun->GetUsername().GetString());
        m_list.SetItemText(nRow, 2, pRun->GetTime().GetString());
        // The row keeps a pointer to its run's record, which SetRowState reads back; the records
        // must therefore stay in m_formats as long as the rows exist.
        m_list.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pRun));
    }
    // Leaving here skips the check images, so m_images has no handle and OnClickList ignores
    // clicks. OK then finds m_chosen empty and just closes the dialog.
    if (!bActive)
        return TRUE;
    // The first run starts out chosen, so OK works without a click.
    if (m_list.GetItemCount() > 0)
        SetRowState(0, QELPIC_CHOSEN);
    QELAttachCheckImages(m_list, m_images);
    return TRUE;
}

// Makes the row's run the single choice, or leaves no choice, then gives the picture to the rows
// whose run IsSame. m_chosen is emptied for either picture, so a call that unmarks one row also
// drops a choice made through another.
void QELViewFormattedDlg::SetRowState(int nRow, int nImage)
{
    m_chosen.RemoveAll();
    QELFormat* pRun = reinterpret_cast<QELFormat*>(m_list.GetItemData(nRow));
    if (pRun == nullptr)
        return;
    if (nImage == QELPIC_CHOSEN)
        m_chosen.AddTail(pRun);
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        QELFormat* pOther = reinterpret_cast<QELFormat*>(m_list.GetItemData(i));
        if (pOther != nullptr && pOther->IsSame(*pRun))
            QELSetRowImage(m_list, i, nImage);
    }
}

void QELViewFormattedDlg::OnClickList(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // Without an active selection there are no marks to set.
    if (m_images.GetSafeHandle() == nullptr)
        return;
    const NMITEMACTIVATE* pClick = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
    const int nRows = m_list.GetItemCount();
    const int nHit = QELRowAtPoint(m_list, pClick->ptAction);
    if (nHit < 0)
        return;
    // Read before the loop below, which unmarks the rows and would make a chosen row look
    // unchosen. Clicking chosen row 0 thus gives QELPIC_UNCHOSEN: the loop clears the marks,
    // m_chosen ends empty and OK is disabled.
    const int nImage = QELGetRowImage(m_list, nHit) == QELPIC_CHOSEN ? QELPIC_UNCHOSEN : QELPIC_CHOSEN;
    for (int i = 0; i < nRows; ++i)
        SetRowState(i, QELPIC_UNCHOSEN);
    // Must follow the loop, since a later SetRowState for another row would empty m_chosen again.
    SetRowState(nHit, nImage);
    m_btnOK.EnableWindow(QELAnyRowChosen(m_list));
}

// Closes with IDOK in every case, also when nothing is chosen or the run has no number yet; a
// session is made only for a chosen run with a numeric column ID.
void QELViewFormattedDlg::OnOK()
{
    UpdateData(TRUE);
    if (!m_chosen.IsEmpty()) {
        const QELFormat* pRun = static_cast<const QELFormat*>(m_chosen.GetHead());
        const LythString strColumn = pRun->GetFormatColID();
        char* pszEnd = nullptr;
        long nNumber = std::strtol(strColumn.GetString(), &pszEnd, 10);
        // The whole text must be a number: "12" passes, while "12a" stops at the "a" and is
        // refused. Empty text needs its own test, because strtol then leaves pszEnd on the
        // terminator, just as after a full match.
        if (strColumn.IsEmpty() || pszEnd == nullptr || *pszEnd != '\0') {
            // The formatter has not numbered this run: nothing to show yet.
            LythString strText;
            strText.Format("The format run of %s on %s has no formatted data to view yet.",
                           pRun->GetUsername().GetString(), pRun->GetService().GetString());
            QELApp::DisplayText(strText);
        } else {
            LythString strUser, strPassword, strService, strFourth;
            // The call fills four texts; the logon needs only the first three.
            QELApp::GetRepositoryCredentials(strUser, strPassword, strService, strFourth);
            QELViewerSession* pSession =
                new QELViewerSession(QELRepositoryLogon(strUser, strPassword, strService).GetString(),
                                     QELFormattedDataLogon(*pRun).GetString(), pRun->GetCollectionName().GetString(),
                                     (int)nNumber);
            // A session whose thread could not be created is still added to the list; its CanClose
            // answers TRUE, so it does not hold up closing.
            pSession->Start();
            if (m_pDoc != nullptr)
                m_pDoc->GetViewerSessions().AddTail(pSession);
            else
                delete pSession;
        }
    }
    EndDialog(IDOK);
}
