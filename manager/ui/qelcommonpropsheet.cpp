// QELCommonPropSheet: the collection property sheet (qelcommonpropsheet.h).
#include "qelcommonpropsheet.h"

#include "qelcollection.h"
#include "qelgeneral.h"
#include "qellimitdatapage.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelobject.h"
#include "qeloutput.h"
#include "qelprogresspage.h"
#include "qelpropview.h"
#include "qelr_res.h"
#include "qelrecordio.h"
#include "qelschedule.h"

// Builds the five-page sheet, swaps the standard button row for one button, and holds the record
// that the pages show. SetCollection turns the selected name into an id and replaces the record. A
// page reaches that record through QELSheetCollectionOf, so a pointer it got earlier is dead after
// the next SetCollection. The button only forwards to the property view.
IMPLEMENT_DYNAMIC(QELCommonPropSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(QELCommonPropSheet, CPropertySheet)
    ON_COMMAND(IDC_QEL_SHEET_CREATE_LIKE, OnCreateLike)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

QELCommonPropSheet::QELCommonPropSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pGeneral(new QELGeneral),
      m_pLimitData(new QELLimitDataPage), m_pOutput(new QELOutput), m_pSchedule(new QELSchedule),
      m_pProgress(new QELProgressPage), m_pCollection(nullptr)
{
    // The Create Like button takes the Apply button's place: the row of
    // the standard buttons stays.
    m_bKeepModelessButtons = TRUE;
    AddPage(m_pGeneral);
    AddPage(m_pLimitData);
    AddPage(m_pOutput);
    AddPage(m_pSchedule);
    AddPage(m_pProgress);
}

QELCommonPropSheet::~QELCommonPropSheet()
{
    // The window goes first, while the pages and the record it shows still exist.
    if (m_hWnd != NULL)
        DestroyWindow();
    delete m_pGeneral;
    delete m_pLimitData;
    delete m_pOutput;
    delete m_pSchedule;
    delete m_pProgress;
    delete m_pCollection;
}

void QELCommonPropSheet::OnFinalRelease()
{
    CPropertySheet::OnFinalRelease();
}

BOOL QELCommonPropSheet::OnInitDialog()
{
    BOOL bResult = CPropertySheet::OnInitDialog();
    // The base call must come first: it creates the Apply button whose place and font are taken
    // here.
    AddCreateLikeButton();
    CenterWindow();
    // Page 0 is the General page, whatever start page the constructor was given. The sheet then
    // stays hidden until its owner shows it.
    SetActivePage(0);
    ShowWindow(SW_HIDE);
    return bResult;
}

void QELCommonPropSheet::AddCreateLikeButton()
{
    if (CWnd* pApply = GetDlgItem(ID_APPLY_NOW)) {
        CRect rc;
        pApply->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, but a child window is placed in its parent's
        // client coordinates. Without an Apply button no Create Like button is made.
        ScreenToClient(&rc);
        LythString strText;
        strText.LoadString(IDS_SHEET_CREATE_LIKE);
        m_btnCreateLike.Create(strText.GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rc, this,
                               IDC_QEL_SHEET_CREATE_LIKE);
        m_btnCreateLike.SetFont(pApply->GetFont());
    }
    for (int nID : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        if (CWnd* pButton = GetDlgItem(nID)) {
            pButton->ShowWindow(SW_HIDE);
            // Hiding alone would leave a button's keyboard mnemonic working; disabling stops that
            // too.
            pButton->EnableWindow(FALSE);
        }
    }
}

void QELCommonPropSheet::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CPropertySheet::OnShowWindow(bShow, nStatus);
    if (bShow) {
        if (CWnd* pParent = GetParent()) {
            pParent->Invalidate(TRUE);
            // Paints the parent at once instead of waiting for its next WM_PAINT.
            pParent->UpdateWindow();
        }
    }
}

void QELCommonPropSheet::SetCollection()
{
    QELQuietReports quiet;
    // The selection of the main window; a host without it (the tests')
    // asks the navigator beside the property view.
    LythString strName;
    if (QELMainFrame* pMain = QELMainFrame::GetMainFrame())
        strName = pMain->GetSelectedName();
    else if (QELPropView* pView = dynamic_cast<QELPropView*>(GetParent()))
        strName = pView->GetNavView() ? pView->GetNavView()->GetSelectedText() : LythString();

    int nID = 0;
    PimoResult result = QELCollection::GetID(strName, nID);
    if (!result.Succeeded())
        QELLogFailure("QELCollection::GetID Failed.\n%s\n", result);
    // The old record goes even when the lookup failed, so the pages cannot go on showing the
    // previous collection under a new selection.
    delete m_pCollection;
    m_pCollection = new QELCollection;
    if (result.Succeeded())
        m_pCollection->Create(nID);
}

void QELCommonPropSheet::OnCreateLike()
{
    QELPropView::ForwardCreateLike();
}

QELCollection* QELSheetCollectionOf(CPropertyPage* pPage)
{
    // The cast gives null for a page without a sheet or in another kind of sheet, so callers must
    // check the result; pPage itself must not be null.
    QELCommonPropSheet* pSheet = dynamic_cast<QELCommonPropSheet*>(pPage->GetSheet());
    return pSheet != nullptr ? pSheet->GetCollection() : nullptr;
}
