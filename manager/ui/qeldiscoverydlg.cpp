// QELDiscoveryDlg: the console's node list against the repository's nodes.
#include "qeldiscoverydlg.h"

#include "consoledriver.h"
#include "qelapp.h"
#include "qelchecklist.h"
#include "qelnavview.h"
#include "qelnode.h"
#include "qelobjectnames.h"
#include "qelr_res.h"

// Lists the nodes the console reports, all checked at first, and hands the checked names on as a
// string list. FillList matches each reported name against the repository's nodes and inserts
// unknown ones there at once. Clicks and the two buttons change only the row pictures, which are
// the sole record of the choice until OnOK collects them into m_pChosen. The sizing handlers keep
// the bottom gaps measured in OnInitDialog and let only the height change.
BEGIN_MESSAGE_MAP(QELDiscoveryDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_QEL_DISCOVERY_LIST, OnClickList)
    ON_BN_CLICKED(IDC_QEL_DISCOVERY_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_QEL_DISCOVERY_CLEAR_ALL, OnClearAll)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

QELDiscoveryDlg::QELDiscoveryDlg(CWnd* pParent)
    : CDialog(IDD_QEL_DISCOVERY, pParent), m_nListGap(0), m_nButtonGap(0), m_bInitialised(FALSE),
      m_pChosen(nullptr)
{
}

QELDiscoveryDlg::~QELDiscoveryDlg()
{
    // The dialog owns the list made by OnOK, so a pointer to it is dead once the dialog is gone.
    // Without an OK it is still null, and deleting null does nothing.
    delete m_pChosen;
}

void QELDiscoveryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnContinue);
    DDX_Control(pDX, IDC_QEL_DISCOVERY_SELECT_ALL, m_btnSelectAll);
    DDX_Control(pDX, IDC_QEL_DISCOVERY_CLEAR_ALL, m_btnClearAll);
    DDX_Control(pDX, IDC_QEL_DISCOVERY_LIST, m_list);
}

BOOL QELDiscoveryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Sizing messages already arrive while the window is being created, before the controls are
    // bound; OnSize and OnGetMinMaxInfo hold back until this flag is set.
    m_bInitialised = TRUE;
    QELAttachCheckImages(m_list, m_images);
    m_list.InitColumns(IDS_DISCOVERY_COLUMNS);
    FillList();

    CRect rcDlg, rc;
    GetWindowRect(&rcDlg);
    m_list.GetWindowRect(&rc);
    // Both gaps are distances from the dialog's bottom edge in screen coordinates. With the dialog
    // bottom at 500 and the list bottom at 420 the gap is 80, so a dialog dragged down to 600 gets
    // its list bottom at 520.
    m_nListGap = rcDlg.bottom - rc.bottom;
    m_btnSelectAll.GetWindowRect(&rc);
    m_nButtonGap = rcDlg.bottom - rc.bottom;
    if (m_list.GetItemCount() == 0) {
        m_btnSelectAll.EnableWindow(FALSE);
        m_btnClearAll.EnableWindow(FALSE);
        m_btnContinue.EnableWindow(FALSE);
    }
    return TRUE;
}

void QELDiscoveryDlg::FillList()
{
    QELNodeMgr nodes;
    nodes.GetNodes();
    ConsoleDriver driver;
    // Without a console the list stays empty, and OnInitDialog then disables all three buttons.
    if (!QELApp::AttachConsole(driver)) {
        nodes.DeleteAll();
        return;
    }
    VARIANT answer;
    ::VariantInit(&answer);
    try {
        driver.GetObjectList("NODE", "", "", FALSE, &answer);
    } catch (COleException* e) {
        e->Delete();
        QELApp::LogText("OLE Exception: Failed to get the node list.\n");
    }
    // The variant starts as VT_EMPTY, so a call that threw before filling it ends here as well,
    // with both messages in the log.
    if (V_VT(&answer) == VT_EMPTY) {
        QELApp::LogText("Discovery returned no nodes.\n");
        nodes.DeleteAll();
        return;
    }
    QELObjectNames names(answer);
    const LONG nCount = names.GetCount();
    // A negative count is reported, but there is no return: the loop below runs zero times and the
    // cleanup after it still happens.
    if (nCount < 0)
        QELApp::DisplayMessage(5, MB_OK);
    int nRow = 0;
    for (LONG i = 0; i < nCount; ++i) {
        LythString strName;
        if (!names.GetName(i, strName)) {
            QELApp::DisplayMessage(5, MB_OK);
            // The rows added so far stay. Leaving by break and not by return lets the variant and
            // the node records be released.
            break;
        }
        m_list.InsertItem(nRow, strName.GetString(), QELPIC_CHOSEN);
        QELNode* pKnown = nullptr;
        for (POSITION pos = nodes.GetHeadPosition(); pos != nullptr && pKnown == nullptr;) {
            QELNode* pNode = static_cast<QELNode*>(nodes.GetNext(pos));
            // Case is ignored, so a reported "host1" matches a stored "HOST1" and is not inserted
            // a second time.
            if (pNode->GetName().CompareNoCase(strName.GetString()) == 0)
                pKnown = pNode;
        }
        LythString strLine;
        if (pKnown != nullptr) {
            m_list.SetItemText(nRow, 1, pKnown->GetStatusText().GetString());
            m_list.SetItemText(nRow, 2, pKnown->GetLastDiscovered().GetString());
        } else {
            // The insert happens while the list is being filled, so cancelling the dialog does not
            // undo it. The row stays listed and checked even if the insert fails, with its status
            // and date columns empty.
            PimoResult r = QELNode::RepositoryInsert(strName, "", "", 0);
            if (r.Succeeded())
                strLine.Format("New Node Discovered and Added to Trace Repository: %s\n", strName.GetString());
            else
                strLine.Format("QELNode::RepositoryInsert() Failed.\n%s\n", r.GetErrorText().GetString());
            QELApp::LogText(strLine);
        }
        strLine.Format("Discovered Node: %s\n", strName.GetString());
        QELApp::LogText(strLine);
        ++nRow;
    }
    ::VariantClear(&answer);
    nodes.DeleteAll();
}

void QELDiscoveryDlg::EnableContinue()
{
    m_btnContinue.EnableWindow(QELAnyRowChosen(m_list));
}

void QELDiscoveryDlg::OnClickList(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const NMITEMACTIVATE* pClick = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
    const int nRow = QELRowAtPoint(m_list, pClick->ptAction);
    // A click outside the rows changes no picture.
    if (nRow >= 0) {
        QELSetRowImage(m_list, nRow,
                       QELGetRowImage(m_list, nRow) == QELPIC_CHOSEN ? QELPIC_UNCHOSEN : QELPIC_CHOSEN);
        m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    EnableContinue();
}

void QELDiscoveryDlg::OnSelectAll()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        QELSetRowImage(m_list, i, QELPIC_CHOSEN);
    // The button state is worked out from the rows again, so it stays disabled if there are none.
    EnableContinue();
}

void QELDiscoveryDlg::OnClearAll()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        QELSetRowImage(m_list, i, QELPIC_UNCHOSEN);
    EnableContinue();
    m_list.SetFocus();
}

void QELDiscoveryDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bInitialised || m_list.GetSafeHwnd() == nullptr)
        return;
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CWnd* apButtons[] = {&m_btnSelectAll, &m_btnClearAll};
    for (CWnd* pButton : apButtons) {
        CRect rc;
        pButton->GetWindowRect(&rc);
        // The top follows from the bottom edge: with the dialog bottom at 600, a gap of 20 and a
        // height of 24 it is 556. Only y is recomputed; the left edge keeps its place. Clear All
        // uses the gap measured at Select All, so their bottoms line up.
        int nTop = rcDlg.bottom - m_nButtonGap - rc.Height();
        ScreenToClient(&rc);
        CPoint pt(0, nTop);
        ScreenToClient(&pt);
        pButton->SetWindowPos(nullptr, rc.left, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect rcList;
    m_list.GetWindowRect(&rcList);
    // The top and the width stay; only the height is stretched to keep the gap below the list.
    m_list.SetWindowPos(nullptr, 0, 0, rcList.Width(), rcDlg.bottom - m_nListGap - rcList.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QELDiscoveryDlg::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    CDialog::OnGetMinMaxInfo(pInfo);
    if (!m_bInitialised)
        return;
    CRect rc;
    GetWindowRect(&rc);
    // The smallest and the largest width are both the present one, so dragging can change only the
    // height.
    pInfo->ptMinTrackSize.x = rc.Width();
    pInfo->ptMaxTrackSize.x = rc.Width();
}

void QELDiscoveryDlg::OnOK()
{
    delete m_pChosen;
    // The list is made even if no row is checked, so after an OK it may be empty but is not null.
    // The names are copied out of column 0 and do not depend on the list control afterwards.
    m_pChosen = new CStringList;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (QELGetRowImage(m_list, i) == QELPIC_CHOSEN)
            m_pChosen->AddTail(m_list.GetItemText(i, 0));
    EndDialog(IDOK);
}
