// The event-set page of the collection wizard (qelwizardfac.h).
#include "qelwizardfac.h"

#include "qelapp.h"
#include "qeleventset.h"
#include "qelproduct.h"
#include "qelr_res.h"
#include "qelrecordio.h"
#include "qelservice.h"

IMPLEMENT_DYNAMIC(QELWizardFac, QELWizardPage)

QELWizardFac::QELWizardFac(const LythString& strTemplateName, const LythString& strProductPreset)
    : QELWizardPage(IDD_QEL_WIZARD_EVENTSETS, IDS_QEL_WIZARD_TITLE_EVENTSETS, IDB_QEL_WIZARD_EVENTSETS),
      m_strTemplateName(strTemplateName), m_strProductPreset(strProductPreset)
{
}

BOOL QELWizardFac::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    // The chooser is attached to its control first, because the column and image list calls need
    // the window.
    m_list.SubclassDlgItem(IDC_QEL_WIZARD_EVENTSET_LIST, this);
    m_list.InitColumns();
    m_list.CreateImageList();
    return TRUE;
}

// Answers the chooser's question from the sheet's context; without a context the name is empty, as
// is the home below.
LythString QELWizardFac::GetChooserNodeName()
{
    QELWizardContext* pContext = GetContext();
    return pContext != nullptr ? pContext->GetNodeName() : LythString();
}

LythString QELWizardFac::GetChooserInstallationHome()
{
    QELWizardContext* pContext = GetContext();
    return pContext != nullptr ? pContext->GetInstallationHome() : LythString();
}

void QELWizardFac::ShowEventSetDescription(const LythString& strDescription)
{
    SetDlgItemText(IDC_QEL_WIZARD_EVENTSET_TEXT, strDescription.GetString());
}

void QELWizardFac::ChooserSelectionChanged()
{
    if (QELWizardContext* pContext = GetContext())
        pContext->UpdateFinishButton();
}

// Works in two passes: one row per product with the "none" text as its event set, then the
// template's event sets written over that text where the product names match.
void QELWizardFac::ShowProductData()
{
    LythString strNode = GetChooserNodeName();
    LythString strHome = GetChooserInstallationHome();
    // Node "HOST1" after "host1" keeps the rows and their choices, but a home that differs only in
    // case refills them. Both shown texts start empty, so a first call with an empty node and home
    // also returns here.
    if (strHome == m_strHomeShown && strNode.CompareNoCase(m_strNodeShown.GetString()) == 0)
        return;
    m_strNodeShown = strNode;
    m_strHomeShown = strHome;
    m_list.DeleteAllItems();
    m_list.DestroyCombo();

    LythString strNone;
    strNone.LoadString(IDS_QEL_EVENTSET_NONE);
    QELProductMgr products;
    if (products.GetProducts(strNode, strHome).Succeeded()) {
        for (POSITION pos = products.GetHeadPosition(); pos != NULL;) {
            const QELProduct* pProduct = static_cast<const QELProduct*>(products.GetNext(pos));
            // Only database services are asked for their state; other products get a row at once.
            if (pProduct->IsDatabaseService()) {
                int nActive = 0;
                PimoResult result = QELService::GetActive(strNode, strHome, pProduct->GetName(), nActive);
                // A service whose state cannot be read keeps its row: the
                // failure is in the log, and hiding it would hide a service
                // the user may mean to trace.
                if (!result.Succeeded()) {
                    QELLogFailure("QELService::GetActive Failed.\n%s\n", result);
                } else if (nActive == 0) {
                    QELLogValues("QELWizardFac::ShowProductData - Skipping inactive service '%s' on node '%s'\n",
                                 pProduct->GetName().GetString(), strNode.GetString());
                    continue;
                }
            }
            // Appends at the current count and uses the returned index, because skipped services
            // make the row number differ from the product's place in the list.
            int nRow = m_list.InsertItem(m_list.GetItemCount(), pProduct->GetName().GetString(), 0);
            m_list.SetItemText(nRow, 1, strNone.GetString());
        }
    }

    if (!m_strTemplateName.IsEmpty()) {
        QELEventSetMgr usage;
        if (usage.GetUsage(m_strTemplateName).Succeeded()) {
            for (POSITION pos = usage.GetHeadPosition(); pos != NULL;) {
                const QELEventSet* pUsage = static_cast<const QELEventSet*>(usage.GetNext(pos));
                // Names are compared exactly, case included; usage of a product that has no row is
                // passed over.
                for (int i = 0; i < m_list.GetItemCount(); i++)
                    if (pUsage->GetProductName() == LythString(m_list.GetItemText(i, 0)))
                        m_list.SetItemText(i, 1, pUsage->GetEventSetName().GetString());
            }
        }
        // Cleared even when the usage could not be read, so a later refill for another node or
        // home starts from the "none" text.
        m_strTemplateName = LythString();
    }
}

// The rows must be filled before the preset product is looked up and before editing starts.
BOOL QELWizardFac::OnSetActive()
{
    BOOL bResult = QELWizardPage::OnSetActive();
    ShowProductData();
    int nRow = 0;
    if (!m_strProductPreset.IsEmpty()) {
        // A preset product without a row leaves nRow at 0, so editing starts at the first row.
        for (int i = 0; i < m_list.GetItemCount(); i++)
            if (m_strProductPreset == LythString(m_list.GetItemText(i, 0))) {
                nRow = i;
                break;
            }
        // From now on, coming back to the page starts at row 0.
        m_strProductPreset = LythString();
    }
    m_list.StartEditing(nRow);
    // A refill may have changed the choices, so the Finish button is brought up to date here as
    // well.
    if (QELWizardContext* pContext = GetContext())
        pContext->UpdateFinishButton();
    return bResult;
}

BOOL QELWizardFac::CheckEventSets()
{
    CObList* pChoices = nullptr;
    if (m_list.GetSelectedEventSets(pChoices) > 0)
        return TRUE;
    QELApp::DisplayMessage(24, MB_ICONWARNING);
    return FALSE;
}

// The wizard stays on -1, moves to the following page on 0 and jumps to the page whose dialog ID
// is returned.
LRESULT QELWizardFac::OnWizardNext()
{
    if (!CheckEventSets())
        return -1;
    // Cleared first, so that after Back and a new choice without a database product the earlier
    // one does not linger.
    m_strDatabaseProduct = LythString();
    m_strDatabaseEventSet = LythString();
    CObList* pChoices = nullptr;
    m_list.GetSelectedEventSets(pChoices);
    for (POSITION pos = pChoices->GetHeadPosition(); pos != NULL;) {
        const QELEventSetChoice* pChoice = static_cast<const QELEventSetChoice*>(pChoices->GetNext(pos));
        if (pChoice->IsDatabaseProduct()) {
            m_strDatabaseProduct = pChoice->GetProductName();
            m_strDatabaseEventSet = pChoice->GetEventSetName();
            // The first database product in the list is the one recorded; further ones are not
            // looked at.
            break;
        }
    }
    QELWizardContext* pContext = GetContext();
    if (pContext != nullptr && pContext->UsersApply())
        return 0;
    return IDD_QEL_WIZARD_OUTPUT;
}
