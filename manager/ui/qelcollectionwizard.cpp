// The collection wizard sheet and its summary page.
#include "qelcollectionwizard.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeleventset.h"
#include "qelinstallation.h"
#include "qelmainframe.h"
#include "qelr_res.h"
#include "qelwizardfac.h"
#include "qelwizardlimitpage.h"
#include "qelwizardnode.h"
#include "qelwizardoutput.h"
#include "qelwizardproductset.h"
#include "qelwizardschedule.h"

#include <cstdio>
#include <cstdlib>

namespace {

const UINT kFinishButtonID = 105;

LythString LoadText(UINT nID)
{
    LythString strText;
    strText.LoadString(nID);
    return strText;
}

QELCollectionWizard* SheetOf(CWnd* pPage)
{
    return dynamic_cast<QELCollectionWizard*>(pPage->GetParent());
}

// The "%d" conversion of a text: 0 without a leading number.
int LeadingNumber(const LythString& strText)
{
    int nValue = 0;
    if (sscanf(strText.GetString(), "%d", &nValue) != 1)
        return 0;
    return nValue;
}

}   // namespace

// ---------------------------------------------------------------------------
// Summary page

IMPLEMENT_DYNAMIC(QELWizardSummary, QELWizardPage)

QELWizardSummary::QELWizardSummary()
    : QELWizardPage(IDD_QEL_WIZARD_SUMMARY, IDS_QEL_WIZARD_TITLE_SUMMARY, IDB_QEL_WIZARD_SUMMARY)
{
}

BOOL QELWizardSummary::OnSetActive()
{
    BOOL bResult = QELWizardPage::OnSetActive();
    GetParent()->SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK);
    if (CWnd* pButton = GetParent()->GetDlgItem(kFinishButtonID))
        pButton->SetWindowText(LoadText(IDS_QEL_WIZARD_SUBMIT).GetString());
    return bResult;
}

LRESULT QELWizardSummary::OnWizardBack()
{
    QELCollectionWizard* pSheet = SheetOf(this);
    return pSheet != nullptr ? pSheet->LeaveSummary() : 0;
}

// ---------------------------------------------------------------------------
// Sheet

IMPLEMENT_DYNAMIC(QELCollectionWizard, CPropertySheet)

BEGIN_MESSAGE_MAP(QELCollectionWizard, CPropertySheet)
    ON_COMMAND(kFinishButtonID, OnFinish)
END_MESSAGE_MAP()

QELCollectionWizard::QELCollectionWizard(LPCTSTR pszCaption, CWnd* pParent, UINT nStartPage,
                                         const LythString& strNode, const LythString& strHome,
                                         const LythString& strProduct)
    : CPropertySheet(pszCaption, pParent, nStartPage), m_strNodePreset(strNode), m_strHomePreset(strHome),
      m_strProductPreset(strProduct)
{
    SetupPages();
}

QELCollectionWizard::QELCollectionWizard(LPCTSTR pszCaption, CWnd* pParent, UINT nStartPage,
                                         const LythString& strTemplateName)
    : CPropertySheet(pszCaption, pParent, nStartPage), m_strTemplateName(strTemplateName)
{
    SetupPages();
}

QELCollectionWizard::~QELCollectionWizard()
{
    delete m_pFinishButton;
    delete m_pIntro;
    delete m_pNode;
    delete m_pHomes;
    delete m_pFac;
    delete m_pUsers;
    delete m_pWaits;
    delete m_pOutput;
    delete m_pSchedule;
    delete m_pSummary;
}

void QELCollectionWizard::SetupPages()
{
    m_pFinishButton = nullptr;
    m_nReturnPage = -1;
    m_start = [](QELCollection& collection) { return collection.Start(); };
    m_announce = [](QELCollection& collection) { QELMainFrame::UpdateViews(1, &collection); };

    // A template that cannot be read leaves the defaults of a new one.
    QELCollection templ;
    BOOL bTemplate = FALSE;
    if (!m_strTemplateName.IsEmpty()) {
        int nID = -1;
        if (QELCollection::GetID(m_strTemplateName, nID).Succeeded() && templ.Create(nID).Succeeded()) {
            bTemplate = TRUE;
            m_strNodePreset = templ.GetNodeName();
            m_strHomePreset = templ.GetArduneHome();
            m_strDescription = templ.GetDescription();
            m_strResultsFileMax = templ.GetResultsFileMax();
            m_strSchedule = templ.GetScheduleString();
            m_strDuration = templ.GetDurationSeconds();
            m_strFormatUser = templ.GetFormatUsername();
            m_strFormatPassword = templ.GetFormatPassword();
            m_strFormatService = templ.GetFormatService();
            m_strCommitInterval = templ.GetCommitInterval();
            m_nFormatFlag = templ.GetFormatFlags();
            m_nPartialFormat = templ.IsPartialFormat() ? 1 : 0;
        }
    }

    m_pIntro = new QELCollectionWizardIntro();
    m_pNode = new QELWizardNode(m_strNodePreset);
    m_pHomes = new QELWizardProductSet(m_strHomePreset);
    m_pFac = new QELWizardFac(m_strTemplateName, m_strProductPreset);
    m_pUsers = new QELWizardUsers(bTemplate ? templ.GetUserLimits() : nullptr);
    m_pWaits = new QELWizardWaits(bTemplate ? templ.GetEventLimits() : nullptr);
    m_pOutput = new QELWizardOutput(m_strDescription);
    m_pSchedule = new QELWizardSchedule(m_strResultsFileMax, m_strSchedule, m_strDuration);
    m_pSummary = new QELWizardSummary();
    AddPage(m_pIntro);
    AddPage(m_pNode);
    AddPage(m_pHomes);
    AddPage(m_pFac);
    AddPage(m_pUsers);
    AddPage(m_pWaits);
    AddPage(m_pOutput);
    AddPage(m_pSchedule);
    AddPage(m_pSummary);
    SetWizardMode();
}

// ---------------------------------------------------------------------------
// Reading the pages

LythString QELCollectionWizard::GetNodeName()
{
    LythString strNode = m_pNode->GetSelectedNode();
    if (!strNode.IsEmpty())
        return strNode;
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    return pFrame != nullptr ? pFrame->GetSelectedNodeName() : m_strNodePreset;
}

LythString QELCollectionWizard::GetInstallationHome()
{
    return m_pHomes->GetHome(GetNodeName());
}

int QELCollectionWizard::GetEventSetChoices(CObList*& rList)
{
    return m_pFac->GetChooser().GetSelectedEventSets(rList);
}

LythString QELCollectionWizard::GetDatabaseProduct()
{
    return m_pFac->GetDatabaseProduct();
}

LythString QELCollectionWizard::GetDatabaseEventSet()
{
    return m_pFac->GetDatabaseEventSet();
}

BOOL QELCollectionWizard::IsCliVersion4()
{
    int nEnvironmentID = -1;
    if (!QELEnviron::GetEnvironmentID(GetNodeName(), GetInstallationHome(), nEnvironmentID).Succeeded())
        return FALSE;
    LythString strVersion;
    QELEnviron::GetCliVersion(nEnvironmentID, strVersion);
    return atoi(strVersion.GetString()) > 3;
}

BOOL QELCollectionWizard::UsersApply()
{
    return !GetDatabaseProduct().IsEmpty() && IsCliVersion4();
}

BOOL QELCollectionWizard::WaitsApply()
{
    return GetDatabaseEventSet() == "ALL" && IsCliVersion4();
}

const QELUserLimitList* QELCollectionWizard::GetUserLimits()
{
    if (!UsersApply())
        return nullptr;
    return static_cast<const QELUserLimitList*>(&m_pUsers->GetSelectionList());
}

const QELEventLimitList* QELCollectionWizard::GetEventLimits()
{
    if (!WaitsApply())
        return nullptr;
    return static_cast<const QELEventLimitList*>(&m_pWaits->GetSelectionList());
}

LythString QELCollectionWizard::GetCollectionName()
{
    return m_pOutput->GetName(QELApp::GetRepositoryUser());
}

LythString QELCollectionWizard::GetDescription()
{
    return m_pOutput->GetDescription();
}

LythString QELCollectionWizard::GetResultsFile()
{
    return m_pOutput->GetResultsFile(QELApp::GetRepositoryUser());
}

LythString QELCollectionWizard::GetResultsFileMax()
{
    return m_pSchedule->GetResultsFileMax();
}

void QELCollectionWizard::GetDurationTexts(LythString& strHours, LythString& strMinutes)
{
    m_pSchedule->GetDurationTexts(strHours, strMinutes);
}

LythString QELCollectionWizard::GetScheduleString()
{
    LythString strSchedule = m_pSchedule->GetScheduleString();
    return strSchedule.IsEmpty() ? LythString("/R=I") : strSchedule;
}

// Until the format page takes part the collection keeps the values the
// wizard started from (the template's, or formatting off for a new one).
void QELCollectionWizard::GetFormatLogon(LythString& strService, LythString& strUser, LythString& strPassword)
{
    strService = m_strFormatService;
    strUser = m_strFormatUser;
    strPassword = m_strFormatPassword;
}

LythString QELCollectionWizard::GetFormatMode(int& nFlag)
{
    if (m_nFormatFlag != 1 || m_strFormatService.IsEmpty()) {
        nFlag = 0;
        return "No";
    }
    nFlag = 1;
    return m_nPartialFormat == 1 ? "Partial" : "Full";
}

LythString QELCollectionWizard::GetCommitInterval()
{
    return m_strCommitInterval;
}

LythString QELCollectionWizard::DurationSeconds(const LythString& strHours, const LythString& strMinutes)
{
    LythString strSeconds;
    strSeconds.Format("%d", LeadingNumber(strHours) * 3600 + LeadingNumber(strMinutes) * 60);
    return strSeconds;
}

// ---------------------------------------------------------------------------
// The extra button and the summary's Back

void QELCollectionWizard::UpdateFinishButton()
{
    if (GetSafeHwnd() == NULL)
        return;
    if (m_pFinishButton == nullptr) {
        CWnd* pBack = GetDlgItem(ID_WIZBACK);
        CWnd* pNext = GetDlgItem(ID_WIZNEXT);
        if (pBack == nullptr || pNext == nullptr)
            return;
        CRect rcBack, rcNext;
        pBack->GetWindowRect(&rcBack);
        ScreenToClient(&rcBack);
        pNext->GetWindowRect(&rcNext);
        ScreenToClient(&rcNext);
        m_pFinishButton = new CButton();
        m_pFinishButton->Create(LoadText(IDS_QEL_WIZARD_FINISH).GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                rcNext, this, kFinishButtonID);
        m_pFinishButton->SetFont(pBack->GetFont());
        CRect rcNewNext = rcBack;
        rcNewNext.OffsetRect(-10, 0);
        pNext->MoveWindow(&rcNewNext);
        CRect rcNewBack = rcNewNext;
        rcNewBack.OffsetRect(-rcBack.Width(), 0);
        pBack->MoveWindow(&rcNewBack);
    }
    CObList* pChoices = nullptr;
    m_pFinishButton->EnableWindow(GetEventSetChoices(pChoices) > 0);
}

BOOL QELCollectionWizard::ValidateActivePage()
{
    CPropertyPage* pPage = GetActivePage();
    if (pPage == m_pFac) {
        CObList* pChoices = nullptr;
        if (GetEventSetChoices(pChoices) < 1) {
            QELApp::DisplayMessage(24, MB_ICONWARNING);
            return FALSE;
        }
        return TRUE;
    }
    if (pPage == m_pOutput)
        return m_pOutput->Validate();
    if (pPage == m_pSchedule)
        return m_pSchedule->Validate();
    return TRUE;
}

void QELCollectionWizard::OnFinish()
{
    int nLast = GetPageCount() - 1;
    int nActive = GetActiveIndex();
    if (nActive == nLast) {
        Submit();
        return;
    }
    if (!ValidateActivePage())
        return;
    m_nReturnPage = nActive;
    CWnd* pBack = GetDlgItem(ID_WIZBACK);
    if (nActive == 0 && pBack != nullptr)
        pBack->ShowWindow(SW_SHOW);
    SetActivePage(nLast);
}

LRESULT QELCollectionWizard::LeaveSummary()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    CWnd* pBack = GetDlgItem(ID_WIZBACK);
    CWnd* pNext = GetDlgItem(ID_WIZNEXT);
    if (pBack != nullptr && pNext != nullptr) {
        pNext->ShowWindow(SW_SHOW);
        CRect rcNext;
        pNext->GetWindowRect(&rcNext);
        ScreenToClient(&rcNext);
        rcNext.OffsetRect(-rcNext.Width(), 0);
        pBack->MoveWindow(&rcNext);
    }
    if (m_pFinishButton != nullptr)
        m_pFinishButton->SetWindowText(LoadText(IDS_QEL_WIZARD_FINISH).GetString());
    // The page is already on show: answering with its own template keeps
    // the framework from moving on.
    if (ReturnToFinishPage())
        return static_cast<LRESULT>(-1);
    return 0;
}

BOOL QELCollectionWizard::ReturnToFinishPage()
{
    if (m_nReturnPage < 0)
        return FALSE;
    int nPage = m_nReturnPage;
    m_nReturnPage = 0;
    SetActivePage(nPage);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Submit

void QELCollectionWizard::Submit()
{
    // Messages below are owned by the main window, so the wizard stays
    // usable under them: a second Submit meanwhile does nothing.
    if (m_bSubmitting)
        return;
    m_bSubmitting = TRUE;

    LythString strMaximum = GetResultsFileMax();
    LythString strName = GetCollectionName();
    LythString strDescription = GetDescription();
    LythString strResultsFile = GetResultsFile();
    LythString strNode = GetNodeName();
    LythString strSchedule = GetScheduleString();
    LythString strService, strUser, strPassword;
    GetFormatLogon(strService, strUser, strPassword);
    LythString strCommit = GetCommitInterval();
    int nFormatFlag = 0;
    LythString strMode = GetFormatMode(nFormatFlag);
    LythString strHome = GetInstallationHome();
    LythString strHours, strMinutes;
    GetDurationTexts(strHours, strMinutes);
    const QELUserLimitList* pUsers = GetUserLimits();
    const QELEventLimitList* pWaits = GetEventLimits();
    LythString strSeconds = DurationSeconds(strHours, strMinutes);

    // The chooser's records live only until its next read: the collection
    // gets copies of its own.
    CObList* pChoices = nullptr;
    CObList choices;
    if (GetEventSetChoices(pChoices) > 0) {
        for (POSITION pos = pChoices->GetHeadPosition(); pos != NULL;) {
            const QELEventSetChoice* p = static_cast<const QELEventSetChoice*>(pChoices->GetNext(pos));
            choices.AddTail(new QELEventSetChoice(p->GetProductName(), p->GetEventSetName(), p->GetFdfFileName(),
                                                 p->GetVendor(), p->GetFacilityNumber(),
                                                 p->GetFacilityVersion()));
        }
    }

    {
        QELCollection collection(strName, strNode, strHome, strDescription, strResultsFile, strMaximum, strUser,
                                 strPassword, strService, strSchedule, strMode, strCommit, strSeconds, &choices,
                                 pUsers, pWaits);
        // Only a started collection exists: the navigator shows it then.
        if (m_start(collection))
            m_announce(collection);
        else
            QELApp::DisplayMessage(2, MB_ICONERROR);
    }
    while (!choices.IsEmpty())
        delete choices.RemoveHead();
    m_bSubmitting = FALSE;
    PressButton(PSBTN_CANCEL);
}
