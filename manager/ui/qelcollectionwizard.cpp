// The collection wizard sheet and its summary page.
#include "qelcollectionwizard.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeleventset.h"
#include "qelinstallation.h"
#include "qelmainframe.h"
#include "qelr_res.h"
#include "qelwizardfac.h"
#include "qelwizardfmt.h"
#include "qelwizardlimitpage.h"
#include "qelwizardnode.h"
#include "qelwizardoutput.h"
#include "qelwizardproductset.h"
#include "qelwizardschedule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// This id ties three places together: UpdateFinishButton creates the button with it, the message
// map routes its click to OnFinish, and the summary page finds the button by it to change the
// caption.
const UINT kFinishButtonID = 105;

LythString LoadText(UINT nID)
{
    LythString strText;
    strText.LoadString(nID);
    return strText;
}

// A page's parent is its property sheet; the dynamic cast turns a parent of another type into
// null, so callers must test the answer before using it.
QELCollectionWizard* SheetOf(CWnd* pPage)
{
    return dynamic_cast<QELCollectionWizard*>(pPage->GetParent());
}

// The "%d" conversion of a text: 0 without a leading number.
int LeadingNumber(const LythString& strText)
{
    int nValue = 0;
    // sscanf answers EOF, not 0, for an empty text, hence the test for exactly one conversion: "90
    // min" gives 90, while "" and "abc" give 0.
    if (sscanf(strText.GetString(), "%d", &nValue) != 1)
        return 0;
    return nValue;
}

}   // namespace

// ---------------------------------------------------------------------------
// Summary page

IMPLEMENT_DYNAMIC(QELWizardSummary, QELWizardPage)

QELWizardSummary::QELWizardSummary()
    : QELWizardPage(IDD_QEL_WIZARD_SUMMARY, IDS_QEL_WIZARD_TITLE_SUMMARY, IDB_QEL_WIZARD_SUMMARY,
                    IDC_QEL_SUMMARY_TITLE)
{
}

BOOL QELWizardSummary::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    CRect rc;
    // The text control is created in code at the spot the dialog template reserves. GetWindowRect
    // answers screen coordinates, but Create wants those of the page, so the rectangle is
    // converted first.
    if (CWnd* pPlaceholder = GetDlgItem(IDC_QEL_SUMMARY_PLACEHOLDER)) {
        pPlaceholder->GetWindowRect(&rc);
        ScreenToClient(&rc);
    }
    m_text.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_READONLY | ES_AUTOHSCROLL |
                      ES_MULTILINE,
                  rc, this, IDC_QEL_SUMMARY_TEXT);
    return TRUE;
}

// The text is rebuilt on each activation, because the user may have gone back and changed other
// pages since the summary was last shown.
BOOL QELWizardSummary::OnSetActive()
{
    BuildText();
    // Passing PSWIZB_BACK alone disables Next. The way forward from here is the extra button,
    // whose click OnFinish treats as Submit while the last page is active.
    GetParent()->SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK);
    // The button exists once UpdateFinishButton has created it. LeaveSummary puts the former
    // caption back, so the two must be changed together.
    if (CWnd* pButton = GetParent()->GetDlgItem(kFinishButtonID))
        pButton->SetWindowText(LoadText(IDS_QEL_WIZARD_SUBMIT).GetString());
    return QELWizardPage::OnSetActive();
}

// Adds one run at the end of the text and moves m_nTextLength past it. The runs must therefore
// arrive in reading order, after BuildText has emptied the control and set the counter to 0.
void QELWizardSummary::AppendRun(const LythString& strText, BOOL bBold)
{
    CHARFORMAT cf = {};
    m_text.GetDefaultCharFormat(cf);
    // Effects named in this mask but missing from dwEffects are switched off, so a plain run
    // following a bold heading does not inherit its bold face.
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_SIZE | CFM_COLOR |
                CFM_OFFSET | CFM_FACE;
    cf.dwEffects = CFE_AUTOCOLOR | (bBold ? CFE_BOLD : 0);
    // Character heights are in twips, a twentieth of a point: 150 makes 7.5 point text.
    cf.yHeight = 150;
    cf.yOffset = 0;
    cf.crTextColor = RGB(0, 0, 255);
    cf.bCharSet = 0;
    cf.bPitchAndFamily = 0;
    LythString strFace = LoadText(IDS_QEL_SUMMARY_FACE);
    // strncpy writes no terminator when the face name fills the buffer, so the last byte is set
    // separately; a longer name is cut short.
    strncpy(cf.szFaceName, strFace.GetString(), sizeof cf.szFaceName - 1);
    cf.szFaceName[sizeof cf.szFaceName - 1] = '\0';
    m_text.SetSelectionCharFormat(cf);
    m_text.SetSel(m_nTextLength, m_nTextLength);
    m_text.ReplaceSel(strText.GetString());
    m_nTextLength += (long)strText.GetLength();
}

void QELWizardSummary::BuildText()
{
    // Without a wizard as parent, or before OnInitDialog has created the text control, there is
    // nothing to read from or write to.
    QELCollectionWizard* pSheet = SheetOf(this);
    if (pSheet == nullptr || m_text.GetSafeHwnd() == NULL)
        return;
    m_nTextLength = 0;
    // Read-only is lifted just for the rewrite and set again after the last run, so the user can
    // scroll and copy the summary but not edit it.
    m_text.SetReadOnly(FALSE);
    m_text.SetSel(0, -1);
    m_text.ReplaceSel("");
    for (const Run& run : CollectRuns(*pSheet))
        AppendRun(run.strText, run.bBold);
    m_text.SetReadOnly(TRUE);
    // The reader starts at the general section, not where the last run went.
    m_text.SetSel(0, 0);
    m_text.SendMessage(EM_SCROLLCARET, 0, 0);
}

namespace {

// The count characters of strText from nStart, cut short at its end.
LythString Slice(const LythString& strText, int nStart, int nCount)
{
    int nLength = strText.GetLength();
    if (nStart < 0 || nStart >= nLength || nCount <= 0)
        return LythString();
    return strText.Mid(nStart, nCount);
}

// The five characters after the first occurrence of pszToken; empty when
// it does not occur.
LythString AfterToken(const LythString& strText, const char* pszToken)
{
    int nAt = strText.Find(pszToken);
    if (nAt < 0)
        return LythString();
    return Slice(strText, nAt + (int)strlen(pszToken), 5);
}

// The string resource is itself the printf format, so the text of nID must hold exactly one string
// conversion, also in each translation.
LythString Formatted(UINT nID, const LythString& strFirst)
{
    LythString strText;
    strText.Format(LoadText(nID).GetString(), strFirst.GetString());
    return strText;
}

// As above with two string conversions; they are filled in the order of the arguments, so a
// translated text must keep that order.
LythString Formatted(UINT nID, const LythString& strFirst, const LythString& strSecond)
{
    LythString strText;
    strText.Format(LoadText(nID).GetString(), strFirst.GetString(), strSecond.GetString());
    return strText;
}

// The duration line of the hours and minutes texts: by minutes when there
// are no hours, by hours when there are no minutes, else by both.
LythString DurationLine(UINT nMinutesID, UINT nBothID, UINT nHoursID, const LythString& strHours,
                        const LythString& strMinutes)
{
    if (strHours.IsEmpty())
        return Formatted(nMinutesID, strMinutes);
    if (strMinutes.IsEmpty())
        return Formatted(nHoursID, strHours);
    return Formatted(nBothID, strHours, strMinutes);
}

// A null list means that the limits do not apply to this collection, an empty one that none were
// chosen. Both leave out the heading as well, so the summary shows no empty section.
void AddLimitRuns(std::vector<QELWizardSummary::Run>& runs, UINT nHeadingID, const QELLimitList* pList)
{
    if (pList == nullptr || pList->GetCount() < 1)
        return;
    LythString strLineEnd = LoadText(IDS_LINE_END);
    runs.push_back({LoadText(nHeadingID), TRUE});
    for (int i = 0; i < pList->GetCount(); ++i) {
        LythString strName;
        pList->GetNameAt(i, strName);
        runs.push_back({"  ", FALSE});
        runs.push_back({strName, FALSE});
        runs.push_back({strLineEnd, FALSE});
    }
    runs.push_back({strLineEnd, FALSE});
}

}   // namespace

// Turns the schedule string into readable lines. The first four characters select the kind of
// repetition; the values that belong to it are read at fixed positions, while start, end and GMT
// are searched for by their tokens and may stand anywhere.
void QELWizardSummary::AddScheduleRuns(std::vector<Run>& runs, const LythString& strHours,
                                       const LythString& strMinutes, const LythString& strSchedule)
{
    LythString strRepeat = Slice(strSchedule, 0, 4);
    // An immediate start has no date or time to show, so one line carries the start and the
    // duration together and the rest is skipped. An empty schedule also ends up here, since
    // GetScheduleString replaces it with "/R=I".
    if (strRepeat == "/R=I") {
        runs.push_back({DurationLine(IDS_QEL_SUMMARY_NOW_MINUTES, IDS_QEL_SUMMARY_NOW_BOTH,
                                     IDS_QEL_SUMMARY_NOW_HOURS, strHours, strMinutes),
                        FALSE});
        runs.push_back({"\r\n", FALSE});
        return;
    }
    LythString strLine;
    if (strRepeat == "/R=O") {
        strLine = LoadText(IDS_QEL_SUMMARY_ONCE);
    } else if (strRepeat == "/R=D") {
        strLine = Formatted(IDS_QEL_SUMMARY_DAYS, Slice(strSchedule, 8, 2));
    } else if (strRepeat == "/R=H") {
        // Positions count from 0: the first value is characters 8 and 9, the second characters 11
        // and 12, with character 10 skipped as the separator. A string that ends too early gives
        // an empty value, not an error.
        strLine = Formatted(IDS_QEL_SUMMARY_HOURLY, Slice(strSchedule, 8, 2), Slice(strSchedule, 11, 2));
    } else if (strRepeat == "/R=W" || strRepeat == "/R=M") {
        // The list of days varies in length, so it runs from position 9 up to "/SD=" or, without
        // that token, to the end. With "/SD=" at 20 the slice has 11 characters; a token before
        // position 9 gives a negative count, which Slice answers with an empty text.
        int nEnd = strSchedule.Find("/SD=");
        if (nEnd < 0)
            nEnd = strSchedule.GetLength();
        strLine = Formatted(strRepeat == "/R=W" ? IDS_QEL_SUMMARY_WEEKLY : IDS_QEL_SUMMARY_MONTHLY,
                            Slice(strSchedule, 9, nEnd - 9));
    } else {
        strLine = Formatted(IDS_QEL_SUMMARY_UNKNOWN, strRepeat);
    }
    runs.push_back({strLine, FALSE});
    runs.push_back({DurationLine(IDS_QEL_SUMMARY_DURATION_MINUTES, IDS_QEL_SUMMARY_DURATION_BOTH,
                                 IDS_QEL_SUMMARY_DURATION_HOURS, strHours, strMinutes),
                    FALSE});
    // AfterToken takes five characters, so "/ST=08:30" yields "08:30". A missing token leaves its
    // place in the line empty.
    runs.push_back(
        {Formatted(IDS_QEL_SUMMARY_START, AfterToken(strSchedule, "/SD="), AfterToken(strSchedule, "/ST=")), FALSE});
    // The end time is shown only together with an end date; "/ET=" without "/ED=" adds no line.
    if (strSchedule.Find("/ED=") >= 0) {
        if (strSchedule.Find("/ET=") >= 0)
            runs.push_back({Formatted(IDS_QEL_SUMMARY_END_BOTH, AfterToken(strSchedule, "/ED="),
                                      AfterToken(strSchedule, "/ET=")),
                            FALSE});
        else
            runs.push_back({Formatted(IDS_QEL_SUMMARY_END_DATE, AfterToken(strSchedule, "/ED=")), FALSE});
    }
    if (strSchedule.Find("/GMT") >= 0)
        runs.push_back({LoadText(IDS_QEL_SUMMARY_GMT), FALSE});
    runs.push_back({"\r\n", FALSE});
}

// Gathers the summary as a list of runs without touching the text control. It asks the sheet's
// getters, the same ones Submit uses, so what the user reads here matches what is submitted as
// long as both go through them.
std::vector<QELWizardSummary::Run> QELWizardSummary::CollectRuns(QELCollectionWizard& sheet)
{
    std::vector<Run> runs;
    LythString strLineEnd = LoadText(IDS_LINE_END);
    runs.push_back({LoadText(IDS_QEL_SUMMARY_GENERAL), TRUE});
    runs.push_back({LoadText(IDS_QEL_SUMMARY_NAME) + sheet.GetCollectionName(), FALSE});
    runs.push_back({strLineEnd, FALSE});
    runs.push_back({LoadText(IDS_QEL_SUMMARY_NODE) + sheet.GetNodeName() + strLineEnd, FALSE});
    runs.push_back({LoadText(IDS_QEL_SUMMARY_HOME), FALSE});
    runs.push_back({sheet.GetInstallationHome() + "\r\n\r\n", FALSE});

    runs.push_back({LoadText(IDS_QEL_SUMMARY_EVENTS), TRUE});
    CObList* pChoices = nullptr;
    // The list and its records belong to the event set chooser and are replaced at its next read,
    // so the loop must not call anything that reads the chooser again.
    if (sheet.GetEventSetChoices(pChoices) > 0) {
        for (POSITION pos = pChoices->GetHeadPosition(); pos != NULL;) {
            const QELEventSetChoice* p = static_cast<const QELEventSetChoice*>(pChoices->GetNext(pos));
            runs.push_back({"  +", FALSE});
            runs.push_back({p->GetProductName(), FALSE});
            runs.push_back({"\t", FALSE});
            runs.push_back({p->GetEventSetName(), FALSE});
            runs.push_back({strLineEnd, FALSE});
        }
    }
    runs.push_back({strLineEnd, FALSE});

    AddLimitRuns(runs, IDS_QEL_SUMMARY_USERS, sheet.GetUserLimits());
    AddLimitRuns(runs, IDS_QEL_SUMMARY_WAITS, sheet.GetEventLimits());

    runs.push_back({LoadText(IDS_QEL_SUMMARY_SCHEDULING), TRUE});
    LythString strHours, strMinutes;
    sheet.GetDurationTexts(strHours, strMinutes);
    AddScheduleRuns(runs, strHours, strMinutes, sheet.GetScheduleString());

    runs.push_back({LoadText(IDS_QEL_SUMMARY_OUTPUT), TRUE});
    runs.push_back({LoadText(IDS_QEL_SUMMARY_RESULTS) + sheet.GetResultsFile(), FALSE});
    runs.push_back({strLineEnd, FALSE});
    // The size limit is optional: an empty text drops the whole line instead of showing a label
    // without a value.
    LythString strMaximum = sheet.GetResultsFileMax();
    if (!strMaximum.IsEmpty()) {
        runs.push_back({LoadText(IDS_QEL_SUMMARY_RESULTS_MAX) + strMaximum, FALSE});
        runs.push_back({strLineEnd, FALSE});
    }
    runs.push_back({strLineEnd, FALSE});

    runs.push_back({LoadText(IDS_QEL_SUMMARY_FORMATTING), TRUE});
    int nFormatFlag = 0;
    LythString strMode = sheet.GetFormatMode(nFormatFlag);
    runs.push_back({LythString("  ") + strMode + LoadText(IDS_QEL_SUMMARY_FORMAT_WHEN), FALSE});
    runs.push_back({strLineEnd, FALSE});
    // The mode arrives as a display text, so it is compared with the string resource for "no" and
    // not with a fixed word. The logon call hands out the password too, but it must stay out of
    // the runs, which end up on the screen.
    if (strMode != LoadText(IDS_NO)) {
        LythString strService, strUser, strPassword;
        sheet.GetFormatLogon(strService, strUser, strPassword);
        runs.push_back({LoadText(IDS_QEL_SUMMARY_DATABASE), FALSE});
        runs.push_back({strService, FALSE});
        runs.push_back({strLineEnd, FALSE});
        runs.push_back({LoadText(IDS_QEL_SUMMARY_USER), FALSE});
        runs.push_back({strUser, FALSE});
        runs.push_back({strLineEnd, FALSE});
        LythString strCommit = sheet.GetCommitInterval();
        if (!strCommit.IsEmpty())
            runs.push_back({LoadText(IDS_QEL_SUMMARY_COMMIT) + strCommit, FALSE});
    }
    return runs;
}

// The sheet decides where Back leads: -1 keeps the framework from changing the page because the
// sheet has done so itself, 0 allows the ordinary step to the page before.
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
    // Must run after the preset members are initialised, because the pages it creates receive them
    // as constructor arguments.
    SetupPages();
}

QELCollectionWizard::QELCollectionWizard(LPCTSTR pszCaption, CWnd* pParent, UINT nStartPage,
                                         const LythString& strTemplateName)
    : CPropertySheet(pszCaption, pParent, nStartPage), m_strTemplateName(strTemplateName)
{
    // The presets stay empty here; SetupPages fills them from the named template before it creates
    // the pages.
    SetupPages();
}

// The sheet owns its pages: AddPage keeps pointers without taking them over, so each must be
// deleted here. The extra button may never have been created, and deleting null is harmless.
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
    delete m_pFmt;
    delete m_pSummary;
}

// Common part of both constructors: sets the starting state, reads the template if one is named,
// then creates the pages from the resulting members and adds them. The template must be read
// first, since the pages take their starting values when constructed.
void QELCollectionWizard::SetupPages()
{
    m_pFinishButton = nullptr;
    m_nReturnPage = -1;
    // Submit starts and announces a collection through these two callables, so either step can be
    // replaced without changing Submit itself.
    m_start = [](QELCollection& collection) { return collection.Start(); };
    m_announce = [](QELCollection& collection) { QELMainFrame::UpdateViews(1, &collection); };

    // A template that cannot be read leaves the defaults of a new one.
    QELCollection templ;
    BOOL bTemplate = FALSE;
    if (!m_strTemplateName.IsEmpty()) {
        int nID = -1;
        // Both the lookup of the name and the load by id must succeed before a member is
        // overwritten, so a half-read template cannot mix its values with the defaults.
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
    // templ is a local object and ends with this function. The two limit pages must therefore take
    // what they need from these lists in their constructors and may not keep the pointers.
    m_pUsers = new QELWizardUsers(bTemplate ? templ.GetUserLimits() : nullptr);
    m_pWaits = new QELWizardWaits(bTemplate ? templ.GetEventLimits() : nullptr);
    m_pOutput = new QELWizardOutput(m_strDescription);
    m_pSchedule = new QELWizardSchedule(m_strResultsFileMax, m_strSchedule, m_strDuration);
    m_pFmt = new QELWizardFmt(m_nFormatFlag, m_strFormatUser, m_strFormatPassword, m_strFormatService,
                              m_strCommitInterval, m_nPartialFormat);
    m_pSummary = new QELWizardSummary();
    // The order matters beyond display: the summary must stay last, because OnFinish and
    // ShowSummaryFromActivePage reach it as page count minus one, and the introduction must stay
    // at index 0, which the latter tests for.
    AddPage(m_pIntro);
    AddPage(m_pNode);
    AddPage(m_pHomes);
    AddPage(m_pFac);
    AddPage(m_pUsers);
    AddPage(m_pWaits);
    AddPage(m_pOutput);
    AddPage(m_pSchedule);
    AddPage(m_pFmt);
    AddPage(m_pSummary);
    SetWizardMode();
}

// ---------------------------------------------------------------------------
// Reading the pages

LythString QELCollectionWizard::GetNodeName()
{
    // The node page's own selection wins. Without one, the node selected in the main window is
    // taken, even if that is empty; the preset counts only when there is no main window.
    LythString strNode = m_pNode->GetSelectedNode();
    if (!strNode.IsEmpty())
        return strNode;
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    return pFrame != nullptr ? pFrame->GetSelectedNodeName() : m_strNodePreset;
}

LythString QELCollectionWizard::GetInstallationHome()
{
    // The home depends on the node, so a change of node can change this answer, and with it the
    // version test that decides whether the limits apply.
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

// Decides by the leading number of the version text: "4.0" gives 4 and passes, "3.9" gives 3 and
// does not, an empty text counts as 0. An installation that cannot be found answers FALSE, which
// leaves both kinds of limits out.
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

// Wait limits need the database event set to be exactly "ALL"; user limits are content with any
// chosen database product.
BOOL QELCollectionWizard::WaitsApply()
{
    return GetDatabaseEventSet() == "ALL" && IsCliVersion4();
}

// Null stands for "not applicable", even if the page still holds a selection made before the
// product or node was changed. The cast is unchecked, so the users page must keep a list of this
// very type; the pointer is good only while that page exists.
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

// An empty schedule text means an immediate start and is spelled out, so the summary and the new
// collection both receive a kind of repetition.
LythString QELCollectionWizard::GetScheduleString()
{
    LythString strSchedule = m_pSchedule->GetScheduleString();
    return strSchedule.IsEmpty() ? LythString("/R=I") : strSchedule;
}

void QELCollectionWizard::GetFormatLogon(LythString& strService, LythString& strUser, LythString& strPassword)
{
    m_pFmt->GetFormatLogon(strService, strUser, strPassword);
}

LythString QELCollectionWizard::GetFormatMode(int& nFlag)
{
    LythString strMode;
    nFlag = m_pFmt->GetFormatMode(strMode);
    return strMode;
}

LythString QELCollectionWizard::GetCommitInterval()
{
    return m_pFmt->GetCommitInterval();
}

// One hour and 30 minutes give 1 * 3600 + 30 * 60 = "5400". An empty or non-numeric text counts as
// 0, so two empty texts give "0".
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
    // The extra button is created on the first call that finds the sheet's window with its Back
    // and Next buttons; later calls just enable or disable it.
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
        // The new button takes the place of Next, which moves to 10 pixels left of where Back was,
        // and Back moves one width further left. With Back at 200 to 275 and Next at 275 to 350,
        // the result is Back 115 to 190, Next 190 to 265 and the new button 275 to 350.
        m_pFinishButton = new CButton();
        m_pFinishButton->Create(LoadText(IDS_QEL_WIZARD_FINISH).GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                rcNext, this, kFinishButtonID);
        // A control created in code starts with the system font, so it borrows the one of its
        // neighbour.
        m_pFinishButton->SetFont(pBack->GetFont());
        CRect rcNewNext = rcBack;
        rcNewNext.OffsetRect(-10, 0);
        pNext->MoveWindow(&rcNewNext);
        CRect rcNewBack = rcNewNext;
        rcNewBack.OffsetRect(-rcBack.Width(), 0);
        pBack->MoveWindow(&rcNewBack);
    }
    CObList* pChoices = nullptr;
    // Without a chosen event set there is nothing to collect, so the shortcut to the summary stays
    // disabled. The pages have to call this again after a choice changes.
    m_pFinishButton->EnableWindow(GetEventSetChoices(pChoices) > 0);
}

// Checks just the page being left by the extra button, not those skipped on the way to the
// summary. Pages without a rule of their own pass.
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
    if (pPage == m_pFmt)
        return m_pFmt->Validate();
    return TRUE;
}

// One button with two meanings: on the summary it submits, on an earlier page it validates that
// page and jumps to the summary. The active index decides, not the caption.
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
    ShowSummaryFromActivePage();
}

void QELCollectionWizard::ShowSummaryFromActivePage()
{
    int nActive = GetActiveIndex();
    // Remembered before the jump, because afterwards the active index is that of the summary and
    // Back could no longer find the page the user came from.
    m_nReturnPage = nActive;
    CWnd* pBack = GetDlgItem(ID_WIZBACK);
    // The summary offers Back as the way to return, so when the jump starts on the first page the
    // button is made visible first.
    if (nActive == 0 && pBack != nullptr)
        pBack->ShowWindow(SW_SHOW);
    // Activating the page runs the summary's OnSetActive, which builds the text and renames the
    // extra button.
    SetActivePage(GetPageCount() - 1);
}

LRESULT QELCollectionWizard::LeaveSummary()
{
    // Undoes the summary's own setting, which had left Next disabled.
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    CWnd* pBack = GetDlgItem(ID_WIZBACK);
    CWnd* pNext = GetDlgItem(ID_WIZNEXT);
    if (pBack != nullptr && pNext != nullptr) {
        pNext->ShowWindow(SW_SHOW);
        CRect rcNext;
        pNext->GetWindowRect(&rcNext);
        ScreenToClient(&rcNext);
        // Places Back directly to the left of Next, one width over: Next at 190 to 265 puts Back
        // at 115 to 190, the arrangement UpdateFinishButton made.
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
    // The starting value -1 means that the extra button has not led to the summary yet; the caller
    // then lets the framework take its ordinary step back.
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

    // The answers are read from the pages into locals before anything is started, so the
    // collection is built from one consistent reading.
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
    // These point into the wizard's pages, or are null when the limits do not apply, so the
    // collection below may use them only while the sheet exists.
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
        // The inner block ends the collection before the copied records are deleted, since it was
        // given a pointer to the list that holds them.
        QELCollection collection(strName, strNode, strHome, strDescription, strResultsFile, strMaximum, strUser,
                                 strPassword, strService, strSchedule, strMode, strCommit, strSeconds, &choices,
                                 pUsers, pWaits);
        // Only a started collection exists: the navigator shows it then.
        if (m_start(collection))
            m_announce(collection);
        else
            QELApp::DisplayMessage(2, MB_ICONERROR);
    }
    // CObList frees its nodes but not the objects they point to, so the copies are deleted one by
    // one.
    while (!choices.IsEmpty())
        delete choices.RemoveHead();
    m_bSubmitting = FALSE;
    // Reached after success and failure alike: the wizard closes either way, and a collection that
    // did not start has to be set up anew. The flag is cleared first, as pressing Cancel ends the
    // dialog.
    PressButton(PSBTN_CANCEL);
}
