// The introduction and the node page of the collection wizard (qelwizardnode.h).
#include "qelwizardnode.h"

#include "qelinstallation.h"
#include "qelnode.h"
#include "qelr_res.h"
#include "qelrecordio.h"
#include "qelwizardfac.h"

namespace {

// Bits of a node's status, tested one by one: 0x01 is listed, while 0x11 (active, but with
// discovery pending) and 0x10 are not.
const int kNodeActive = 0x01, kDiscoveryPending = 0x10;

// The wizard buttons are children of the sheet, the page's parent, and not of the page. Without a
// sheet or such a button nothing happens.
void ShowWizardButton(CWnd* pPage, int nID, int nShow)
{
    CWnd* pSheet = pPage->GetParent();
    CWnd* pButton = pSheet != nullptr ? pSheet->GetDlgItem(nID) : nullptr;
    if (pButton != nullptr)
        pButton->ShowWindow(nShow);
}

} // namespace

// ---------------------------------------------------------------------------
// Introduction

IMPLEMENT_DYNAMIC(QELCollectionWizardIntro, QELWizardPage)

QELCollectionWizardIntro::QELCollectionWizardIntro()
    : QELWizardPage(IDD_QEL_WIZARD_INTRO, IDS_QEL_WIZARD_TITLE_INTRO, IDB_QEL_WIZARD_INTRO)
{
}

BOOL QELCollectionWizardIntro::OnSetActive()
{
    BOOL bResult = QELWizardPage::OnSetActive();
    // Enables Next alone, and Back is hidden as well, as there is no page before this one.
    GetParent()->SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    ShowWizardButton(this, ID_WIZBACK, SW_HIDE);
    if (QELWizardContext* pContext = GetContext())
        pContext->UpdateFinishButton();
    return bResult;
}

LRESULT QELCollectionWizardIntro::OnWizardNext()
{
    // The buttons belong to the sheet and would keep their state on the pages that follow, so Back
    // is enabled and shown again before the introduction is left.
    GetParent()->SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    ShowWizardButton(this, ID_WIZBACK, SW_SHOW);
    return 0;
}

// ---------------------------------------------------------------------------
// Node page

IMPLEMENT_DYNAMIC(QELWizardNode, QELWizardPage)

BEGIN_MESSAGE_MAP(QELWizardNode, QELWizardPage)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_QEL_WIZARD_NODE_LIST, OnItemChanging)
END_MESSAGE_MAP()

QELWizardNode::QELWizardNode(const LythString& strNodePreset)
    : QELWizardPage(IDD_QEL_WIZARD_NODE, IDS_QEL_WIZARD_TITLE_NODE, IDB_QEL_WIZARD_NODE),
      m_strNodePreset(strNodePreset), m_nSelectedRow(-1), m_bFirstChange(FALSE)
{
}

BOOL QELWizardNode::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_QEL_WIZARD_NODE_LIST, this);
    CRect rcClient;
    m_list.GetClientRect(&rcClient);
    // The single column takes the full client width, measured after subclassing and before any row
    // exists.
    m_list.InsertColumn(0, "", LVCFMT_LEFT, rcClient.Width(), -1);

    QELNodeMgr nodes;
    // If the nodes cannot be read the list stays empty, and the preselection below then finds no
    // row. Inserting each node at row 0 reverses the order: A, B, C read give C, B, A.
    if (nodes.GetActiveNodes().Succeeded()) {
        for (POSITION pos = nodes.GetHeadPosition(); pos != NULL;) {
            const QELObject* pNode = static_cast<const QELObject*>(nodes.GetNext(pos));
            int nStatus = pNode->GetStatus();
            if ((nStatus & kNodeActive) && !(nStatus & kDiscoveryPending))
                m_list.InsertItem(0, pNode->GetName().GetString(), 0);
        }
    }

    // Magenta is the mask colour and is drawn transparent. The image list is a member because the
    // control goes on using it after this method returns.
    m_images.Create(IDB_NAV_PICTURES, 13, 15, RGB(255, 0, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);

    // A preset that is not in the list leaves nothing selected; there is no fallback to row 0,
    // which is meant for an empty preset. The search stops at the first match.
    int nSelect = -1;
    if (!m_strNodePreset.IsEmpty()) {
        for (int i = 0; i < m_list.GetItemCount() && nSelect == -1; i++)
            if (m_strNodePreset.CompareNoCase(m_list.GetItemText(i, 0)) == 0)
                nSelect = i;
    } else if (m_list.GetItemCount() > 0) {
        nSelect = 0;
    }
    // Has to come after m_list is filled. It raises LVN_ITEMCHANGING, the notification that
    // OnItemChanging lets pass without clearing anything.
    if (nSelect != -1)
        m_list.SetItemState(nSelect, LVIS_SELECTED, LVIS_SELECTED);
    return TRUE;
}

void QELWizardNode::OnItemChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The preselection of OnInitDialog causes the first notification; it
    // must not clear the choices a Create Like preset.
    if (!m_bFirstChange) {
        m_bFirstChange = TRUE;
        return;
    }
    QELWizardContext* pContext = GetContext();
    if (pContext == nullptr)
        return;
    // The event sets were chosen for the node selected before, so a change of node drops them. The
    // Finish button is updated after that, when the choices are already gone.
    if (QELWizardFac* pFac = pContext->GetEventSetPage())
        pFac->GetChooser().ResetEventSets();
    pContext->UpdateFinishButton();
}

BOOL QELWizardNode::OnSetActive()
{
    BOOL bResult = QELWizardPage::OnSetActive();
    if (QELWizardContext* pContext = GetContext())
        pContext->UpdateFinishButton();
    return bResult;
}

LythString QELWizardNode::GetSelectedNode() const
{
    // The row number alone is not enough: without a list window there is no text to read, and -1
    // means that no row was selected yet.
    if (m_list.GetSafeHwnd() == NULL || m_nSelectedRow < 0)
        return LythString();
    return LythString(m_list.GetItemText(m_nSelectedRow, 0));
}

LRESULT QELWizardNode::OnWizardNext()
{
    QELEnvironmentMgr homes;
    // The installation page is skipped when there is nothing to choose, that is with exactly one
    // installation. None, or two and more, lead to it, and so does a failed read, which is logged
    // but does not hold the user on this page.
    PimoResult result = homes.GetEnvironments(GetSelectedNode());
    if (!result.Succeeded()) {
        QELLogFailure("QELEnvironmentMgr::GetEnvironments Failed.\n%s\n", result);
        return IDD_QEL_WIZARD_HOMES;
    }
    return homes.GetCount() == 1 ? IDD_QEL_WIZARD_EVENTSETS : IDD_QEL_WIZARD_HOMES;
}
