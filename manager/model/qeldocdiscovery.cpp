// QELDoc's discovery: the "asndflis" job that asks a node what is installed
// there, and the reader of its report, which updates the node's
// installation homes, services, collector versions and facility definition
// files.
//
// The report, read from the front as tokens (runs of non-white characters)
// and case-sensitive keywords:
//
//   report   = { home }                      ends at the first non-home text
//   home     = "Ardune home:" HOME
//              { "Service =" NAME "SID =" SID }
//              [ "Trace CLI version =" VERSION ]
//              { "fdf_file:" FILE "fac_name:" PRODUCT "fac_ver:" VERSION
//                "fac_num:" NUMBER "vendor:" VENDOR "class:" EVENTSET
//                "comment:" DESCRIPTION-LINE }
//
// A DESCRIPTION-LINE runs to the next CR LF.  Text that does not fit ends
// the section it stands in, and the report answers FALSE.
//
// A home for which the report lists no facility definition file is removed
// together with its services and file rows, but only when its section was
// read to its end (up to the next home or the end of the report) without a
// parse error, and no collection uses it: a report that could not be read
// says nothing about what is installed, and a collection keeps its home
// (and so its node's view of it) until the collection itself is deleted.
//
// Values that the repository's columns cannot hold are handled one by one,
// each logged with the home or file it belongs to: a home path longer than
// its column skips that home's section, a facility number that is not a
// whole number leaves its file out, and an over-long comment is cut to the
// column's width.
#include "qeldoc.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeldb.h"
#include "qeldbsession.h"
#include "qeldbstatement.h"
#include "qelfdf.h"
#include "qelinstallation.h"
#include "qelnode.h"
#include "qelrecordio.h"
#include "qelrestext.h"
#include "qelservice.h"

#include <stdarg.h>
#include <string.h>

namespace {

const char KEY_HOME[] = "Ardune home:";
const char KEY_SERVICE[] = "Service =";
const char KEY_SID[] = "SID =";
const char KEY_VERSION[] = "Trace CLI version =";
const char KEY_FILE[] = "fdf_file:";

// The widths of the columns the report's values go to.
const int MAX_HOME_LENGTH = 255;
const int MAX_DESCRIPTION_LENGTH = 2000;

void LogValues(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void LogValues(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    LythString strLine;
    strLine.FormatV(pszFormat, args);
    va_end(args);
    QELApp::LogText(strLine);
}

bool IsWhite(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// The length of the token at the start of strText (0 when it starts with
// white space or is empty).
int TokenLength(const LythString& strText)
{
    const char* psz = strText.GetString();
    int n = 0;
    while (psz[n] != '\0' && !IsWhite(psz[n]))
        ++n;
    return n;
}

// The repository session was lost: every further statement of the report
// would fail and tell the user again, so the reading stops.
bool ContactLost()
{
    return QELDb::GetSession() != nullptr && QELDb::GetSession()->IsLost();
}

void SetMalformed(bool* pbMalformed)
{
    if (pbMalformed)
        *pbMalformed = true;
}

// True when strNumber is a whole decimal number that fits an int.
bool IsWholeNumber(const LythString& strNumber)
{
    const int nLength = strNumber.GetLength();
    if (nLength == 0 || nLength > 9)
        return false;
    for (int i = 0; i < nLength; ++i)
        if (strNumber[i] < '0' || strNumber[i] > '9')
            return false;
    return true;
}

// Skips a home section that is not applied: up to the next line that
// begins with the home keyword, or to the end.
void SkipHomeSection(LythString& strText)
{
    for (int nAt = strText.Find(KEY_HOME); nAt >= 0;) {
        if (nAt == 0 || strText[nAt - 1] == '\n') {
            strText = strText.Mid(nAt);
            return;
        }
        int nNext = strText.Mid(nAt + 1).Find(KEY_HOME);
        nAt = nNext < 0 ? -1 : nAt + 1 + nNext;
    }
    strText.Empty();
}

}  // namespace

void QELDoc::SkipWhiteSpace(LythString& strText)
{
    strText.TrimLeft();
}

bool QELDoc::MatchKeyword(LythString& strText, const char* pszKeyword)
{
    int nLength = static_cast<int>(strlen(pszKeyword));
    if (strncmp(strText.GetString(), pszKeyword, nLength) != 0)
        return false;
    strText = strText.Mid(nLength);
    return true;
}

bool QELDoc::IsNextToken(LythString& strText, const char* pszKeyword)
{
    if (strText.IsEmpty())
        return false;
    SkipWhiteSpace(strText);
    return strText.Left(TokenLength(strText)) == pszKeyword;
}

bool QELDoc::TakeToken(LythString& strText, LythString& strValue)
{
    int nLength = TokenLength(strText);
    strValue = strText.Left(nLength);
    strText = strText.Mid(nLength);
    return !strValue.IsEmpty();
}

bool QELDoc::TakeLine(LythString& strText, LythString& strValue)
{
    LythString strLineEnd = QELResText(166, "\r\n");
    int nEnd = strText.Find(strLineEnd.GetString());
    if (nEnd < 0) {
        strValue.Empty();
        return false;
    }
    strValue = strText.Left(nEnd);
    strText = strText.Mid(nEnd);
    return !strValue.IsEmpty();
}

bool QELDoc::ParseHome(LythString& strText, LythString& strHome)
{
    SkipWhiteSpace(strText);
    if (!MatchKeyword(strText, KEY_HOME))
        return false;
    SkipWhiteSpace(strText);
    TakeToken(strText, strHome);
    return !strHome.IsEmpty();
}

bool QELDoc::ParseCliVersion(LythString& strText, LythString& strVersion)
{
    SkipWhiteSpace(strText);
    if (!MatchKeyword(strText, KEY_VERSION))
        return false;
    SkipWhiteSpace(strText);
    TakeToken(strText, strVersion);
    return !strVersion.IsEmpty();
}

bool QELDoc::ParseKeywordToken(LythString& strText, const char* pszKeyword, LythString& strValue)
{
    SkipWhiteSpace(strText);
    if (!MatchKeyword(strText, pszKeyword))
        return false;
    SkipWhiteSpace(strText);
    if (!TakeToken(strText, strValue)) {
        QELApp::LogText("Error parsing Trace discovery data\n");
        return false;
    }
    LogValues("   %s %s\n", pszKeyword, strValue.GetString());
    return true;
}

bool QELDoc::ParseKeywordLine(LythString& strText, const char* pszKeyword, LythString& strValue)
{
    SkipWhiteSpace(strText);
    if (!MatchKeyword(strText, pszKeyword))
        return false;
    SkipWhiteSpace(strText);
    if (!TakeLine(strText, strValue)) {
        QELApp::LogText("Error parsing Trace discovery data\n");
        return false;
    }
    LogValues("   %s %s\n", pszKeyword, strValue.GetString());
    return true;
}

int QELDoc::ParseServices(LythString& strText, const LythString& strNode, const LythString& strHome,
                          bool* pbMalformed)
{
    int nCount = 0;
    while (!ContactLost()) {
        SkipWhiteSpace(strText);
        if (!MatchKeyword(strText, KEY_SERVICE))
            break;
        SkipWhiteSpace(strText);
        LythString strName, strSID;
        if (!TakeToken(strText, strName)) {
            SetMalformed(pbMalformed);
            return 0;
        }
        LogValues(" %s %s\n", KEY_SERVICE, strName.GetString());
        SkipWhiteSpace(strText);
        if (!MatchKeyword(strText, KEY_SID)) {
            SetMalformed(pbMalformed);
            break;
        }
        SkipWhiteSpace(strText);
        if (!TakeToken(strText, strSID)) {
            SetMalformed(pbMalformed);
            return 0;
        }
        LogValues(" %s %s\n", KEY_SID, strSID.GetString());
        if (strName == "NO_SERVICE" || strSID == "NO_SID")
            continue;
        QELServiceMgr services;
        if (services.UpdateFromDiscovery(strNode, strHome, strName, strSID).Failed())
            QELApp::LogText("Error during service discovery.");
        ++nCount;
    }
    return nCount;
}

int QELDoc::ParseFdfRecords(LythString& strText, const LythString& strNode, const LythString& strHome,
                            bool* pbMalformed)
{
    int nCount = 0;
    while (!ContactLost() && IsNextToken(strText, KEY_FILE)) {
        MatchKeyword(strText, KEY_FILE);
        SkipWhiteSpace(strText);
        LythString strFile, strProduct, strVersion, strNumber, strVendor, strEventSet, strDescription;
        // A file keyword without a file ends the records; those already
        // applied count, so their home is kept with them.
        if (!TakeToken(strText, strFile)) {
            SetMalformed(pbMalformed);
            break;
        }
        LogValues(" %s %s\n", KEY_FILE, strFile.GetString());
        if (!ParseKeywordToken(strText, "fac_name:", strProduct) ||
            !ParseKeywordToken(strText, "fac_ver:", strVersion) ||
            !ParseKeywordToken(strText, "fac_num:", strNumber) ||
            !ParseKeywordToken(strText, "vendor:", strVendor) ||
            !ParseKeywordToken(strText, "class:", strEventSet) ||
            !ParseKeywordLine(strText, "comment:", strDescription)) {
            SetMalformed(pbMalformed);
            break;
        }
        // A whole record counts, stored or not: its home has products.
        ++nCount;
        if (!IsWholeNumber(strNumber)) {
            LogValues("Event set file '%s' of Ardune home '%s' not stored: its fac_num '%.20s' is not a whole "
                      "number.\n",
                      strFile.GetString(), strHome.GetString(), strNumber.GetString());
            continue;
        }
        if (strDescription.GetLength() > MAX_DESCRIPTION_LENGTH) {
            LogValues("Event set file '%s' of Ardune home '%s': its comment of %d characters is cut to %d.\n",
                      strFile.GetString(), strHome.GetString(), strDescription.GetLength(), MAX_DESCRIPTION_LENGTH);
            strDescription = strDescription.Left(MAX_DESCRIPTION_LENGTH);
        }
        QELFdfFileMgr files;
        if (files.AddDiscoveredFdfFile(strNode, strHome, strFile, strProduct, strEventSet, strDescription, strVersion,
                                       strNumber, strVendor)
                .Failed())
        {
            QELApp::LogText("Error during event set discovery.");
            LogValues(" Event set file '%s' of Ardune home '%s' not stored.\n", strFile.GetString(),
                      strHome.GetString());
        }
    }
    return nCount;
}

BOOL QELDoc::RemoveEmptyHome(const LythString& strNode, const LythString& strHome)
{
    int nCollections = 0;
    PimoResult result = QELCollectionMgr::GetCollectionCount(strNode, strHome, nCollections);
    if (result.Failed()) {
        QELLogFailure("QELCollectionMgr::GetCollectionCount Failed.\n%s\n", result);
        return FALSE;
    }
    if (nCollections != 0) {
        LogValues("...Keeping Ardune home '%s': %d collection(s) use it\n\n", strHome.GetString(), nCollections);
        return TRUE;
    }
    LogValues("...Removing Ardune home '%s'\n\n", strHome.GetString());

    // The home's own rows go first, so that none is left without its home.
    QELFdfFileMgr files;
    result = files.GetFdfFiles(strNode, strHome);
    for (POSITION pos = files.GetHeadPosition(); pos != nullptr && result.Succeeded();) {
        const QELFdfFile* pFile = static_cast<const QELFdfFile*>(files.GetNext(pos));
        result = QELFdfFile::RepositoryDelete(strNode, strHome, pFile->GetFileName());
    }
    QELServiceMgr services;
    if (result.Succeeded())
        result = services.GetServices(strNode, strHome);
    for (POSITION pos = services.GetHeadPosition(); pos != nullptr && result.Succeeded();) {
        const QELService* pService = static_cast<const QELService*>(services.GetNext(pos));
        result = QELService::RepositoryDelete(strNode, strHome, pService->GetName());
    }
    if (result.Succeeded())
        result = QELEnviron::RepositoryDelete(strNode, strHome);
    if (result.Failed()) {
        QELLogFailure("QELEnviron::RepositoryDelete Failed.\n%s\n", result);
        return FALSE;
    }
    return TRUE;
}

BOOL QELDoc::ProcessDiscoveryOutput(LythString strOutput, const LythString& strNode)
{
    // One update for the whole report: when the repository fails or its
    // session is lost midway, none of the report is applied, and the next
    // discovery starts from the rows as they were.
    QELRepositoryUpdate update;
    const int nRead = ApplyDiscoveryReport(strOutput, strNode);
    if (nRead < 0 || ContactLost()) {
        update.Rollback();
        return FALSE;
    }
    PimoResult result = update.Commit();
    if (result.Failed()) {
        QELLogFailure("The discovery report could not be stored.\n%s\n", result);
        update.Rollback();
        return FALSE;
    }
    return nRead > 0 ? TRUE : FALSE;
}

int QELDoc::ApplyDiscoveryReport(LythString& strOutput, const LythString& strNode)
{
    int nFacilities = 0;
    bool bComplete = true;
    LythString strHome;
    while (!ContactLost() && ParseHome(strOutput, strHome)) {
        LogValues("Ardune Home: %s\n", strHome.GetString());
        if (strHome.GetLength() > MAX_HOME_LENGTH) {
            LogValues("Ardune home '%.64s...' of node '%s' skipped: its path of %d characters is longer than %d.\n",
                      strHome.GetString(), strNode.GetString(), strHome.GetLength(), MAX_HOME_LENGTH);
            SkipHomeSection(strOutput);
            bComplete = false;
            strHome.Empty();
            continue;
        }
        QELEnvironmentMgr homes;
        PimoResult result = homes.AddDiscoveredEnvironment(strNode, strHome);
        if (result.Failed()) {
            QELLogFailure("Error During Environment Discovery.\n%s\n", result);
            return -1;
        }
        bool bMalformed = false;
        int nServices = ParseServices(strOutput, strNode, strHome, &bMalformed);
        if (ContactLost())
            return -1;
        LogValues("This ardune home has %d services.\n\n", nServices);

        LythString strVersion;
        if (!bMalformed && ParseCliVersion(strOutput, strVersion)) {
            homes.StoreCliVersion(strNode, strHome, strVersion);
            LogValues("Trace CLI version is %s\n", strVersion.GetString());
        }

        int nRecords = bMalformed ? 0 : ParseFdfRecords(strOutput, strNode, strHome, &bMalformed);
        nFacilities += nRecords;
        LogValues("This ardune home has %d facilities.\n\n", nRecords);
        if (ContactLost())
            return -1;
        result = QELNode::SetActive(strNode, 1);
        if (result.Failed()) {
            QELLogFailure("QELNode::SetActive Failed.\n%s\n", result);
            return -1;
        }
        // The section ends at the next home or at the end of the report.
        SkipWhiteSpace(strOutput);
        if (!bMalformed && !strOutput.IsEmpty() && strncmp(strOutput.GetString(), KEY_HOME, strlen(KEY_HOME)) != 0)
            bMalformed = true;
        if (bMalformed) {
            LogValues("The section of Ardune home '%s' on node '%s' could not be read to its end; the home and "
                      "its rows are kept as they are.\n",
                      strHome.GetString(), strNode.GetString());
            bComplete = false;
        } else if (nRecords == 0) {
            LogValues("No products discovered for Ardune home '%s' on node '%s'\n", strHome.GetString(),
                      strNode.GetString());
            if (!RemoveEmptyHome(strNode, strHome))
                return -1;
        }
        strHome.Empty();
    }
    SkipWhiteSpace(strOutput);
    if (!strOutput.IsEmpty()) {
        LogValues("The discovery report of node '%s' holds text that is not a home section; the rest of the "
                  "report is not read.\n",
                  strNode.GetString());
        bComplete = false;
    }

    int nStatus = 0;
    PimoResult result = QELNode::GetStatus(strNode, nStatus);
    if (result.Failed()) {
        QELLogFailure("QELNode::GetStatus Failed.\n%s\n", result);
        return -1;
    }
    if (nFacilities > 0) {
        nStatus = (nStatus | QELNODE_DISCOVERED | QELNODE_PRODUCTS_FOUND) &
                  ~(QELNODE_NO_PRODUCTS | QELNODE_DISCOVERY_PENDING);
        result = QELNode::SetStatus(strNode, nStatus);
        if (result.Failed()) {
            QELLogFailure("QELNode::SetStatus() Failed.\n%s\n", result);
            return -1;
        }
    } else {
        result = QELNode::SetStatus(strNode, nStatus | QELNODE_NO_PRODUCTS);
        if (result.Failed()) {
            QELLogFailure("QELNode::SetStatus Failed.\n%s\n", result);
            return -1;
        }
    }
    return bComplete ? 1 : 0;
}

BOOL QELDoc::SubmitDiscoveryJob(const LythString& strNode, LONG* pJobID)
{
    LythString strScript;
    if (!QELCollection::FindJobScript(strScript))
        return FALSE;
    LythString strJobName;
    LogValues("Attempting to submit discovery job %s to node %s.\n", strJobName.GetString(), strNode.GetString());
    CStringList params(10);
    params.AddTail(CString("asndflis"));
    return QELApp::CreateTavoJob(strJobName, strScript, LythString(), "/R=I", strNode, LythString(), LythString(),
                                 FALSE, TRUE, params, pJobID);
}
