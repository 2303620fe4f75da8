// The output page of the collection wizard (qelwizardoutput.h).
#include "qelwizardoutput.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qelobject.h"
#include "qelr_res.h"
#include "qelstatements.h"

namespace {

// Both limits are inclusive in Validate: a name of 16 characters passes and one of 17 is refused.
const int kMaxDescription = 2000, kMaxName = 16;
// The cause by which Validate tells a query that found no row from a query that failed.
const int kEndOfCursor = 98;

// Every character of strText is one of strAllowed.
bool OnlyOf(const CString& strText, const LythString& strAllowed)
{
    // An empty text passes, so Validate tests the name and the file for emptiness beforehand.
    for (int i = 0; i < strText.GetLength(); i++)
        if (strchr(strAllowed.GetString(), strText[i]) == nullptr)
            return false;
    return true;
}

// The results file fits a short (8.3) file name.
bool IsShortFileName(const CString& strFile)
{
    // Without a dot up to eight characters fit. "abcdefgh.txt" passes with its dot at index 8 and
    // a length of 12; "abcdefghi.txt" fails because the dot is at index 9.
    int nDot = strFile.Find('.');
    if (nDot < 0)
        return strFile.GetLength() <= 8;
    if (nDot > 8)
        return false;
    return !(nDot != 0 && strFile.GetLength() > 12);
}

} // namespace

IMPLEMENT_DYNAMIC(QELWizardOutput, QELWizardPage)

QELWizardOutput::QELWizardOutput(const LythString& strDescriptionPreset)
    : QELWizardPage(IDD_QEL_WIZARD_OUTPUT, IDS_QEL_WIZARD_TITLE_OUTPUT, IDB_QEL_WIZARD_OUTPUT),
      m_strDescriptionPreset(strDescriptionPreset), m_nNameNumber(0)
{
}

LythString QELWizardOutput::GetDefaultName(const LythString& strRepositoryUser)
{
    // The number is fetched once and kept, so that the name and the results file get the same
    // default. 0 means not fetched: after a failure the name ends in 000 and the next call tries
    // again.
    if (m_nNameNumber == 0) {
        int nNumber = 0;
        if (QELCollectionMgr::GetNextCollectionNumber(nNumber).Succeeded())
            m_nNameNumber = nNumber;
    }
    LythString strName;
    // At most five characters of the user and at least three digits: user REPOSITORY with number 7
    // gives "repos007". Up to number 999 the result has no more than eight characters and fits the
    // short file name that Validate requires.
    strName.Format("%.5s%03d", strRepositoryUser.GetString(), m_nNameNumber);
    strName.MakeLower();
    return strName;
}

LythString QELWizardOutput::GetName(const LythString& strRepositoryUser)
{
    // Until the page has a window the default stands in for the field, so a collection can be
    // named without this page having been visited.
    if (GetSafeHwnd() == NULL)
        return GetDefaultName(strRepositoryUser);
    CString strName;
    GetDlgItemText(IDC_QEL_OUTPUT_NAME, strName);
    return LythString(strName);
}

LythString QELWizardOutput::GetResultsFile(const LythString& strRepositoryUser)
{
    LythString strFile;
    if (GetSafeHwnd() == NULL) {
        strFile = GetDefaultName(strRepositoryUser);
    } else {
        CString strText;
        GetDlgItemText(IDC_QEL_OUTPUT_RESULTS, strText);
        strFile = LythString(strText);
    }
    LythString strExtension;
    strExtension.LoadString(IDS_QEL_OUTPUT_EXTENSION);
    // Appended to the typed text and to the default alike; the field itself holds the name without
    // it.
    strFile += strExtension;
    return strFile;
}

LythString QELWizardOutput::GetDescription() const
{
    if (GetSafeHwnd() == NULL)
        return LythString();
    CString strText;
    GetDlgItemText(IDC_QEL_OUTPUT_DESCRIPTION, strText);
    return LythString(strText);
}

BOOL QELWizardOutput::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    if (!m_strDescriptionPreset.IsEmpty())
        SetDlgItemText(IDC_QEL_OUTPUT_DESCRIPTION, m_strDescriptionPreset.GetString());
    // One default fills both fields, which can then be edited independently of each other.
    LythString strDefault = GetDefaultName(QELApp::GetRepositoryUser());
    SetDlgItemText(IDC_QEL_OUTPUT_RESULTS, strDefault.GetString());
    SetDlgItemText(IDC_QEL_OUTPUT_NAME, strDefault.GetString());
    return TRUE;
}

// Returns FALSE in every case, so that Validate can show the message, set the focus and refuse the
// page in one statement.
BOOL QELWizardOutput::Fail(UINT nMessage, int nFocusID)
{
    QELApp::DisplayMessage(nMessage, MB_OK);
    if (CWnd* pField = GetDlgItem(nFocusID))
        pField->SetFocus();
    return FALSE;
}

BOOL QELWizardOutput::Validate()
{
    // The first failing test ends the validation, so the user sees one message at a time. The
    // length and character tests on the name come before the query, which therefore runs just for
    // names that are acceptable in themselves.
    CString strDescription, strFile, strName;
    GetDlgItemText(IDC_QEL_OUTPUT_DESCRIPTION, strDescription);
    GetDlgItemText(IDC_QEL_OUTPUT_RESULTS, strFile);
    GetDlgItemText(IDC_QEL_OUTPUT_NAME, strName);
    LythString strAllowed;
    strAllowed.LoadString(IDS_QEL_OUTPUT_NAME_CHARACTERS);

    if (strDescription.GetLength() > kMaxDescription)
        return Fail(45, IDC_QEL_OUTPUT_DESCRIPTION);
    if (strFile.IsEmpty())
        return Fail(42, IDC_QEL_OUTPUT_RESULTS);
    if (strName.IsEmpty())
        return Fail(44, IDC_QEL_OUTPUT_NAME);
    if (strName.GetLength() > kMaxName)
        return Fail(39, IDC_QEL_OUTPUT_NAME);
    if (!OnlyOf(strName, strAllowed))
        return Fail(49, IDC_QEL_OUTPUT_NAME);

    // Only "no row" means the name is free.  A database error has been
    // shown already (message 38); letting the name pass then could store a
    // second collection of the same name, so the page stays.
    int nID = 0;
    // Success is the bad case here: a row was found, so the name is taken. The ID it returns is
    // not used.
    PimoResult result = QELObject::SelectIntByText(QELSql::CollectionGetID, LythString(strName), nID);
    if (result.Succeeded())
        return Fail(40, IDC_QEL_OUTPUT_NAME);
    if (result.GetCause() != kEndOfCursor) {
        GetDlgItem(IDC_QEL_OUTPUT_NAME)->SetFocus();
        return FALSE;
    }

    if (!IsShortFileName(strFile))
        return Fail(41, IDC_QEL_OUTPUT_RESULTS);
    if (!OnlyOf(strFile, strAllowed))
        return Fail(49, IDC_QEL_OUTPUT_RESULTS);
    return TRUE;
}

LRESULT QELWizardOutput::OnWizardNext()
{
    // 0 goes on to the next page and -1 keeps this one, with the focus in the field that failed.
    return Validate() ? 0 : -1;
}

LRESULT QELWizardOutput::OnWizardBack()
{
    QELWizardContext* pContext = GetContext();
    // Goes back to the last page that takes part: wait events first, then users, otherwise the
    // event sets. Without a context neither limit page is assumed to take part.
    if (pContext != nullptr && pContext->WaitsApply())
        return IDD_QEL_WIZARD_WAITS;
    if (pContext != nullptr && pContext->UsersApply())
        return IDD_QEL_WIZARD_USERS;
    return IDD_QEL_WIZARD_EVENTSETS;
}
