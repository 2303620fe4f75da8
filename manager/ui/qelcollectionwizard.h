// QELCollectionWizard: the modal wizard that defines a new collection and
// submits it, and QELWizardSummary, its last page.  The sheet reaches each
// page through its own pointer: a page's window exists only once shown, so
// every reading operation has a value for a page that was never shown.
// The extra button (105) jumps from any step to the summary ("&Finish")
// and, on the summary, builds and starts the collection ("&Submit").
#ifndef QELCOLLECTIONWIZARD_H
#define QELCOLLECTIONWIZARD_H

#include "qelwizardpage.h"
#include "qellimitlist.h"

#include "fxext.h"

#include <functional>
#include <vector>

class QELCollection;
class QELCollectionWizardIntro;
class QELWizardNode;
class QELWizardProductSet;
class QELWizardUsers;
class QELWizardWaits;
class QELWizardOutput;
class QELWizardSchedule;
class QELWizardFmt;

class QELCollectionWizard;

// The summary: a read-only rich text with bold headings, rebuilt from the
// sheet's values each time the page becomes active.  The password is
// never shown.
class QELWizardSummary : public QELWizardPage
{
    DECLARE_DYNAMIC(QELWizardSummary)
public:
    struct Run {
        LythString strText;
        BOOL bBold;
    };

    QELWizardSummary();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;

    // The scheduling section's runs for the duration texts and the console
    // schedule string.  Only characters inside the string are read: a
    // missing token or a short string gives empty fields.
    static void AddScheduleRuns(std::vector<Run>& runs, const LythString& strHours, const LythString& strMinutes,
                                const LythString& strSchedule);
    // Every run of the summary, from the sheet's reading operations.
    static std::vector<Run> CollectRuns(QELCollectionWizard& sheet);

    void BuildText();
    CRichEditCtrl& GetText() { return m_text; }

protected:
    void AppendRun(const LythString& strText, BOOL bBold);

    CRichEditCtrl m_text;
    long m_nTextLength = 0;
};

class QELCollectionWizard : public CPropertySheet, public QELWizardContext
{
    DECLARE_DYNAMIC(QELCollectionWizard)
public:
    // A new collection; the three presets may be empty.
    QELCollectionWizard(LPCTSTR pszCaption, CWnd* pParent, UINT nStartPage, const LythString& strNode,
                        const LythString& strHome, const LythString& strProduct);
    // Create Like: the pages start from the named collection's values.
    QELCollectionWizard(LPCTSTR pszCaption, CWnd* pParent, UINT nStartPage, const LythString& strTemplateName);
    ~QELCollectionWizard() override;

    // QELWizardContext
    LythString GetNodeName() override;
    LythString GetInstallationHome() override;
    void UpdateFinishButton() override;
    BOOL UsersApply() override;
    BOOL WaitsApply() override;
    LythString GetDatabaseProduct() override;
    QELWizardFac* GetEventSetPage() override { return m_pFac; }
    void ShowSummaryFromActivePage() override;

    LythString GetDatabaseEventSet();
    int GetEventSetChoices(CObList*& rList);
    const QELUserLimitList* GetUserLimits();
    const QELEventLimitList* GetEventLimits();
    LythString GetCollectionName();
    LythString GetDescription();
    LythString GetResultsFile();
    LythString GetResultsFileMax();
    void GetDurationTexts(LythString& strHours, LythString& strMinutes);
    LythString GetScheduleString();
    void GetFormatLogon(LythString& strService, LythString& strUser, LythString& strPassword);
    LythString GetFormatMode(int& nFlag);
    LythString GetCommitInterval();
    BOOL IsCliVersion4();

    // Back from the summary: to the page that led there (TRUE) or the
    // framework's default (FALSE).
    BOOL ReturnToFinishPage();
    // What leaving the summary with Back does to the buttons, then the page
    // to return to: its template id, or 0 for the framework's default.
    LRESULT LeaveSummary();
    // Hours and minutes texts as the "%d" conversion reads them, in seconds.
    static LythString DurationSeconds(const LythString& strHours, const LythString& strMinutes);

    // The start of a built collection; tests put a stand-in here.
    std::function<BOOL(QELCollection&)> m_start;
    // Tells the views of a started collection (hint 1); tests record it.
    std::function<void(QELCollection&)> m_announce;

    QELCollectionWizardIntro* m_pIntro = nullptr;
    QELWizardNode* m_pNode = nullptr;
    QELWizardProductSet* m_pHomes = nullptr;
    QELWizardFac* m_pFac = nullptr;
    QELWizardUsers* m_pUsers = nullptr;
    QELWizardWaits* m_pWaits = nullptr;
    QELWizardOutput* m_pOutput = nullptr;
    QELWizardSchedule* m_pSchedule = nullptr;
    QELWizardFmt* m_pFmt = nullptr;
    QELWizardSummary* m_pSummary = nullptr;

protected:
    afx_msg void OnFinish();
    DECLARE_MESSAGE_MAP()

    void SetupPages();
    BOOL ValidateActivePage();
    void Submit();

    LythString m_strTemplateName;
    LythString m_strNodePreset;
    LythString m_strHomePreset;
    LythString m_strProductPreset;
    CButton* m_pFinishButton = nullptr;
    int m_nReturnPage = -1;
    BOOL m_bSubmitting = FALSE;

    // The values the pages start from (a template's, or the defaults).
    LythString m_strDescription, m_strResultsFileMax, m_strSchedule, m_strDuration;
    LythString m_strFormatUser, m_strFormatPassword, m_strFormatService, m_strCommitInterval;
    int m_nFormatFlag = 1;
    int m_nPartialFormat = 1;
};

#endif
