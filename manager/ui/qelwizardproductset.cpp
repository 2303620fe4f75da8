// The installation page of the collection wizard (qelwizardproductset.h).
#include "qelwizardproductset.h"

#include "qelinstallation.h"
#include "qelproduct.h"
#include "qelr_res.h"
#include "qelwizardfac.h"

// Fills the home box and the product list for the sheet's node and answers which home is chosen.
// Activation and GetHome both call RefreshHomes before RefreshProducts, because the products are
// read for the home selected at that moment. A choice made in the box reloads the products and
// resets the event-set page's choices.
IMPLEMENT_DYNAMIC(QELWizardProductSet, QELWizardPage)

BEGIN_MESSAGE_MAP(QELWizardProductSet, QELWizardPage)
    ON_CBN_SELCHANGE(IDC_QEL_WIZARD_HOME_BOX, OnHomeChanged)
END_MESSAGE_MAP()

QELWizardProductSet::QELWizardProductSet(const LythString& strHomePreset)
    : QELWizardPage(IDD_QEL_WIZARD_HOMES, IDS_QEL_WIZARD_TITLE_HOMES, IDB_QEL_WIZARD_HOMES),
      m_strHomePreset(strHomePreset)
{
}

BOOL QELWizardProductSet::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    m_homes.SubclassDlgItem(IDC_QEL_WIZARD_HOME_BOX, this);
    m_products.SubclassDlgItem(IDC_QEL_WIZARD_PRODUCTS, this);
    CString strTemplate;
    // The template is saved before the first activation writes the formatted caption over it; read
    // later, the text would have lost its "%s" and kept the first node's name.
    GetDlgItemText(IDC_QEL_WIZARD_HOMES_CAPTION, strTemplate);
    m_strCaptionTemplate = LythString(strTemplate);
    return TRUE;
}

void QELWizardProductSet::RefreshHomes(const LythString& strNodeName)
{
    // Returning here keeps the user's selection when the page is shown again for the same node. An
    // empty node name also matches the initial state, so the box stays empty and the preset is
    // kept for a later fill.
    if (strNodeName.CompareNoCase(m_strNodeShown.GetString()) == 0)
        return;
    m_homes.ResetContent();
    QELEnvironmentMgr homes;
    if (homes.GetEnvironments(strNodeName).Succeeded())
        for (POSITION pos = homes.GetHeadPosition(); pos != NULL;)
            m_homes.AddString(static_cast<const QELObject*>(homes.GetNext(pos))->GetName().GetString());
    // Recorded even when the read failed, so the same node is not read again until another name
    // has been shown in between.
    m_strNodeShown = strNodeName;
    if (!m_strHomePreset.IsEmpty()) {
        // SelectString matches a prefix without regard to case; when no entry matches, nothing is
        // selected and GetHome answers an empty string.
        m_homes.SelectString(-1, m_strHomePreset.GetString());
        m_strHomePreset = LythString();
    } else {
        m_homes.SetCurSel(0);
    }
}

void QELWizardProductSet::RefreshProducts(const LythString& strNodeName)
{
    m_products.ResetContent();
    CString strHome;
    // Without a selection the products are asked for with an empty home name.
    if (m_homes.GetCurSel() != CB_ERR)
        m_homes.GetLBText(m_homes.GetCurSel(), strHome);
    QELProductMgr products;
    if (products.GetProducts(strNodeName, LythString(strHome)).Succeeded())
        for (POSITION pos = products.GetHeadPosition(); pos != NULL;)
            m_products.AddString(static_cast<const QELObject*>(products.GetNext(pos))->GetName().GetString());
}

BOOL QELWizardProductSet::OnSetActive()
{
    BOOL bResult = QELWizardPage::OnSetActive();
    QELWizardContext* pContext = GetContext();
    LythString strNode = pContext != nullptr ? pContext->GetNodeName() : LythString();
    LythString strCaption;
    strCaption.Format(m_strCaptionTemplate.GetString(), strNode.GetString());
    SetDlgItemText(IDC_QEL_WIZARD_HOMES_CAPTION, strCaption.GetString());
    RefreshHomes(strNode);
    RefreshProducts(strNode);
    if (pContext != nullptr)
        pContext->UpdateFinishButton();
    return bResult;
}

void QELWizardProductSet::OnHomeChanged()
{
    QELWizardContext* pContext = GetContext();
    RefreshProducts(pContext != nullptr ? pContext->GetNodeName() : m_strNodeShown);
    if (pContext == nullptr)
        return;
    // The combo box sends its change notification for the user's choice only, not for SetCurSel or
    // SelectString, so a refill by RefreshHomes does not come through here.
    if (QELWizardFac* pFac = pContext->GetEventSetPage())
        pFac->GetChooser().ResetEventSets();
    pContext->UpdateFinishButton();
}

LythString QELWizardProductSet::GetHome(const LythString& strNodeName)
{
    // The node may have changed since the page was last active, so the box is brought up to date
    // before its selection counts as the answer.
    if (m_homes.GetSafeHwnd() != NULL) {
        RefreshHomes(strNodeName);
        RefreshProducts(strNodeName);
        int nSel = m_homes.GetCurSel();
        if (nSel == CB_ERR)
            return LythString();
        CString strHome;
        m_homes.GetLBText(nSel, strHome);
        return LythString(strHome);
    }
    // The preset is returned without being looked up on the node, and it stays set for the first
    // fill of the box.
    if (!m_strHomePreset.IsEmpty())
        return m_strHomePreset;
    QELEnvironmentMgr homes;
    if (!homes.GetEnvironments(strNodeName).Succeeded() || homes.IsEmpty())
        return LythString();
    return static_cast<const QELObject*>(homes.GetHead())->GetName();
}
