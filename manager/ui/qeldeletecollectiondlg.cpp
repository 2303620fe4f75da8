// QELDeleteCollectionDlg: the rows of the collection's format runs, their
// check pictures, the three-state "Delete Formatted Data" box, the
// Advanced toggle and the question before a delete that leaves files or
// formatted data behind.
#include "qeldeletecollectiondlg.h"

#include "qelapp.h"
#include "qelchecklist.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"

// Asks what a delete should remove and leaves the answer in m_chosen, m_bDeleteFiles and
// m_nFormattedState for the caller. OnInitDialog settles m_bActive once, loads the runs into
// m_formats and the list, and chooses them all if the selection is active. A click on a row or on
// the formatted box ends in SetRowState, which keeps m_chosen and the row pictures in step, while
// UpdateFormattedBox derives the box from the rows. OnOK compares m_chosen with the total taken at
// start to decide whether to ask first.
BEGIN_MESSAGE_MAP(QELDeleteCollectionDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_QEL_DELETE_ADVANCED, OnAdvanced)
    ON_BN_CLICKED(IDC_QEL_DELETE_FORMATTED_BOX, OnFormattedBox)
    ON_NOTIFY(NM_CLICK, IDC_QEL_DELETE_LIST, OnClickList)
END_MESSAGE_MAP()

QELDeleteCollectionDlg::QELDeleteCollectionDlg(const LythString& strName, BOOL bFormattedMode, CWnd* pParent)
    : CDialog(IDD_QEL_DELETE_COLLECTION, pParent), m_strName(strName), m_bCollapsed(FALSE),
      m_bFormattedMode(bFormattedMode), m_nFormattedState(BST_CHECKED), m_nTotal(0), m_bActive(FALSE),
      m_bDeleteFiles(FALSE)
{
}

QELDeleteCollectionDlg::~QELDeleteCollectionDlg()
{
    // m_chosen only points at records that m_formats deletes, so it is emptied first and never
    // holds dead pointers.
    m_chosen.RemoveAll();
    m_formats.DeleteAll();
}

void QELDeleteCollectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_QEL_DELETE_LIST, m_list);
    // Only the files box is bound here. The formatted box has no DDX entry because
    // m_nFormattedState is its master copy and the handlers write it to the control.
    DDX_Check(pDX, IDC_QEL_DELETE_FILES_BOX, m_bDeleteFiles);
}

BOOL QELDeleteCollectionDlg::IsSelectionActive()
{
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    return pFrame ? pFrame->IsSelectedActive() : TRUE;
}

BOOL QELDeleteCollectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    LOGFONT lf = {};
    CFont* pFont = GetFont();
    if (pFont && pFont->GetLogFont(&lf)) {
        lf.lfWeight = FW_BOLD;
        // The control does not take ownership of a font given by SetFont, so the bold font is a
        // member and lives as long as the dialog.
        m_fontBold.CreateFontIndirect(&lf);
        GetDlgItem(IDC_QEL_DELETE_PROMPT)->SetFont(&m_fontBold);
    }
    // Asked once and kept: the boxes, the first choice of rows and the click handlers all go by
    // this answer, even if the selection changes later.
    m_bActive = IsSelectionActive();

    LythString strFormat, strPrompt;
    if (m_bFormattedMode) {
        GetDlgItem(IDC_QEL_DELETE_FILES_BOX)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_QEL_DELETE_FORMATTED_BOX)->ShowWindow(SW_HIDE);
        strFormat.LoadString(IDS_DELETE_FORMATTED_PROMPT);
        LythString strCaption;
        strCaption.LoadString(IDS_JOB_DELETE_FORMATTED);
        SetWindowText(strCaption.GetString());
    } else {
        int nBox = m_bActive ? BST_CHECKED : BST_UNCHECKED;
        CheckDlgButton(IDC_QEL_DELETE_FILES_BOX, nBox);
        CheckDlgButton(IDC_QEL_DELETE_FORMATTED_BOX, nBox);
        // CheckDlgButton sends no click notification, so OnFormattedBox does not run and the state
        // has to be stored here as well.
        m_nFormattedState = nBox;
        if (!m_bActive) {
            GetDlgItem(IDC_QEL_DELETE_FILES_BOX)->EnableWindow(FALSE);
            GetDlgItem(IDC_QEL_DELETE_FORMATTED_BOX)->EnableWindow(FALSE);
            GetDlgItem(IDC_QEL_DELETE_ADVANCED)->EnableWindow(FALSE);
        }
        strFormat.LoadString(IDS_DELETE_COLLECTION_PROMPT);
    }
    strPrompt.Format(strFormat.GetString(), m_strName.GetString());
    SetDlgItemText(IDC_QEL_DELETE_PROMPT, strPrompt.GetString());

    // The full size must be taken before ToggleAdvanced shrinks the window, since it is the height
    // restored on expanding. m_bCollapsed is still FALSE here, so that first call collapses the
    // dialog.
    GetWindowRect(&m_rcFull);
    m_list.InitColumns(IDS_FORMAT_RUN_COLUMNS);
    FillList();
    ToggleAdvanced();

    if (!m_bActive)
        return TRUE;
    SetAllRows(QELPIC_CHOSEN);
    QELAttachCheckImages(m_list, m_images);
    // Counted after every row was chosen, so it is the number of different runs, not of rows:
    // three rows of which two are the same run give 2. OnOK compares against this figure.
    m_nTotal = (int)m_chosen.GetCount();
    return TRUE;
}

void QELDeleteCollectionDlg::FillList()
{
    // Rows carry raw QELFormat pointers as item data and m_chosen holds the same pointers, so both
    // are cleared before DeleteAll frees the records.
    m_list.DeleteAllItems();
    m_chosen.RemoveAll();
    m_formats.DeleteAll();
    m_formats.GetFormats(m_strName);
    int nRow = 0;
    for (POSITION pos = m_formats.GetHeadPosition(); pos != nullptr; ++nRow) {
        QELFormat* pRun = static_cast<QELFormat*>(m_formats.GetNext(pos));
        m_list.InsertItem(nRow, pRun->GetService().GetString(), QELPIC_CHOSEN);
        m_list.SetItemText(nRow, 1, pRun->GetUsername().GetString());
        m_list.SetItemText(nRow, 2, pRun->GetTime().GetString());
        m_list.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pRun));
    }
}

void QELDeleteCollectionDlg::ToggleAdvanced()
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    LythString strText;
    CWnd* pButton = GetDlgItem(IDC_QEL_DELETE_ADVANCED);
    int nHeight;
    if (m_bCollapsed) {
        nHeight = m_rcFull.Height();
        strText.LoadString(IDS_ADVANCED_EXPANDED);
    } else {
        CRect rcButton;
        pButton->GetWindowRect(&rcButton);
        // The collapsed window ends half a button height below the Advanced button. With the
        // window top at 100, the button bottom at 300 and a button height of 24, the height is 300
        // + 12 - 100 = 212.
        nHeight = rcButton.bottom + rcButton.Height() / 2 - rcWnd.top;
        strText.LoadString(IDS_ADVANCED_COLLAPSED);
    }
    SetWindowPos(nullptr, 0, 0, rcWnd.Width(), nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pButton->SetWindowText(strText.GetString());
    m_bCollapsed = !m_bCollapsed;
}

void QELDeleteCollectionDlg::OnAdvanced()
{
    ToggleAdvanced();
}

void QELDeleteCollectionDlg::OnPaint()
{
    // Constructed before the early return because CPaintDC validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CWnd* pIcon = GetDlgItem(IDC_QEL_DELETE_ICON);
    if (pIcon == nullptr)
        return;
    CRect rc;
    pIcon->GetWindowRect(&rc);
    ScreenToClient(&rc);
    ::DrawIcon(dc.GetSafeHdc(), rc.left, rc.top, ::LoadIcon(nullptr, IDI_QUESTION));
}

void QELDeleteCollectionDlg::SetRowState(int nRow, int nImage)
{
    QELFormat* pRun = reinterpret_cast<QELFormat*>(m_list.GetItemData(nRow));
    if (pRun == nullptr)
        return;
    // Choosing is idempotent: a run is added only if no chosen record is the same, so SetAllRows
    // may pass over several rows of one run and still add it once.
    if (nImage == QELPIC_CHOSEN) {
        BOOL bThere = FALSE;
        for (POSITION pos = m_chosen.GetHeadPosition(); pos != nullptr && !bThere;)
            bThere = static_cast<QELFormat*>(m_chosen.GetNext(pos))->IsSame(*pRun);
        if (!bThere)
            m_chosen.AddTail(pRun);
    } else {
        // Every chosen twin goes: a twin left behind would be deleted while
        // its rows show unchecked.
        for (POSITION pos = m_chosen.GetHeadPosition(); pos != nullptr;) {
            POSITION posThis = pos;
            if (static_cast<QELFormat*>(m_chosen.GetNext(pos))->IsSame(*pRun))
                m_chosen.RemoveAt(posThis);
        }
    }
    // Every row of the same run gets the picture, not only nRow, and each of them is also
    // selected.
    const int nRows = m_list.GetItemCount();
    for (int i = 0; i < nRows; ++i) {
        QELFormat* pOther = reinterpret_cast<QELFormat*>(m_list.GetItemData(i));
        if (pOther == nullptr || !pOther->IsSame(*pRun))
            continue;
        QELSetRowImage(m_list, i, nImage);
        m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void QELDeleteCollectionDlg::SetAllRows(int nImage)
{
    const int nRows = m_list.GetItemCount();
    for (int i = 0; i < nRows; ++i)
        SetRowState(i, nImage);
}

void QELDeleteCollectionDlg::UpdateFormattedBox()
{
    int nChecked = 0;
    const int nRows = m_list.GetItemCount();
    for (int i = 0; i < nRows; ++i)
        nChecked += QELGetRowImage(m_list, i) == QELPIC_CHOSEN;
    // The zero test comes first, so an empty list would count as unchecked although 0 also equals
    // nRows. With three rows, two chosen ones give the indeterminate state and three give checked.
    m_nFormattedState = nChecked == 0 ? BST_UNCHECKED : nChecked == nRows ? BST_CHECKED : BST_INDETERMINATE;
    CheckDlgButton(IDC_QEL_DELETE_FORMATTED_BOX, m_nFormattedState);
}

void QELDeleteCollectionDlg::OnClickList(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // Without an active selection nothing may be chosen (invariant 2).
    if (!m_bActive)
        return;
    const NMITEMACTIVATE* pClick = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
    const int nRow = QELRowAtPoint(m_list, pClick->ptAction);
    if (nRow < 0)
        return;
    // The picture is the state that is toggled. In formatted-data mode OK then needs at least one
    // chosen row; in collection mode OK is left alone and the box follows the rows.
    SetRowState(nRow, QELGetRowImage(m_list, nRow) == QELPIC_CHOSEN ? QELPIC_UNCHOSEN : QELPIC_CHOSEN);
    if (m_bFormattedMode)
        m_btnOK.EnableWindow(QELAnyRowChosen(m_list));
    else
        UpdateFormattedBox();
}

void QELDeleteCollectionDlg::OnFormattedBox()
{
    if (m_bFormattedMode || !m_bActive)
        return;
    // The decision rests on the stored state, not on what the click did to the control: unchecked
    // chooses all rows, while checked and indeterminate both clear them. The final CheckDlgButton
    // overwrites the control's own state, so a click never leaves it indeterminate.
    if (m_nFormattedState == BST_UNCHECKED) {
        m_nFormattedState = BST_CHECKED;
        SetAllRows(QELPIC_CHOSEN);
    } else {
        m_nFormattedState = BST_UNCHECKED;
        SetAllRows(QELPIC_UNCHOSEN);
    }
    CheckDlgButton(IDC_QEL_DELETE_FORMATTED_BOX, m_nFormattedState);
}

void QELDeleteCollectionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // UpdateData has just refreshed m_bDeleteFiles. The question comes up if the files stay or if
    // some run was unchecked, such as 1 chosen of 2. An inactive selection has its files box
    // unchecked and disabled, so it is always asked. Any answer but Yes keeps the dialog open with
    // its choices.
    if (!m_bFormattedMode && (!m_bDeleteFiles || (int)m_chosen.GetCount() != m_nTotal)) {
        LythString strText, strCaption;
        strText.LoadString(IDS_DELETE_COLLECTION_WARNING);
        strCaption.LoadString(IDS_DELETE_COLLECTION_CAPTION);
        if (FxShowMessageBox(GetSafeHwnd(), strText.GetString(), strCaption.GetString(),
                             MB_ICONWARNING | MB_YESNO) != IDYES)
            return;
    }
    EndDialog(IDOK);
}
