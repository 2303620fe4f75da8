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
// the section it stands in.
//
// A home for which the report lists no facility definition file is removed
// together with its services and file rows, but only when no collection
// uses it: a collection keeps its home (and so its node's view of it) until
// the collection itself is deleted.
#include "qeldoc.h"

#include "qelapp.h"
#include "qelcollection.h"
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

int QELDoc::ParseServices(LythString& strText, const LythString& strNode, const LythString& strHome)
{
    int nCount = 0;
    for (;;) {
        SkipWhiteSpace(strText);
        if (!MatchKeyword(strText, KEY_SERVICE))
            break;
        SkipWhiteSpace(strText);
        LythString strName, strSID;
        if (!TakeToken(strText, strName))
            return 0;
        LogValues(" %s %s\n", KEY_SERVICE, strName.GetString());
        SkipWhiteSpace(strText);
        if (!MatchKeyword(strText, KEY_SID))
            break;
        SkipWhiteSpace(strText);
        if (!TakeToken(strText, strSID))
            return 0;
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

int QELDoc::ParseFdfRecords(LythString& strText, const LythString& strNode, const LythString& strHome)
{
    int nCount = 0;
    while (IsNextToken(strText, KEY_FILE)) {
        MatchKeyword(strText, KEY_FILE);
        SkipWhiteSpace(strText);
        LythString strFile, strProduct, strVersion, strNumber, strVendor, strEventSet, strDescription;
        // A file keyword without a file ends the records; those already
        // applied count, so their home is kept with them.
        if (!TakeToken(strText, strFile))
            break;
        LogValues(" %s %s\n", KEY_FILE, strFile.GetString());
        if (!ParseKeywordToken(strText, "fac_name:", strProduct) ||
            !ParseKeywordToken(strText, "fac_ver:", strVersion) ||
            !ParseKeywordToken(strText, "fac_num:", strNumber) ||
            !ParseKeywordToken(strText, "vendor:", strVendor) ||
            !ParseKeywordToken(strText, "class:", strEventSet) ||
            !ParseKeywordLine(strText, "comment:", strDescription))
            break;
        QELFdfFileMgr files;
        if (files.AddDiscoveredFdfFile(strNode, strHome, strFile, strProduct, strEventSet, strDescription, strVersion,
                                       strNumber, strVendor)
                .Failed())
            QELApp::LogText("Error during event set discovery.");
        ++nCount;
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
    int nFacilities = 0;
    LythString strHome;
    while (ParseHome(strOutput, strHome)) {
        LogValues("Ardune Home: %s\n", strHome.GetString());
        QELEnvironmentMgr homes;
        PimoResult result = homes.AddDiscoveredEnvironment(strNode, strHome);
        if (result.Failed()) {
            QELLogFailure("Error During Environment Discovery.\n%s\n", result);
            return FALSE;
        }
        int nServices = ParseServices(strOutput, strNode, strHome);
        LogValues("This ardune home has %d services.\n\n", nServices);

        LythString strVersion;
        if (ParseCliVersion(strOutput, strVersion)) {
            homes.StoreCliVersion(strNode, strHome, strVersion);
            LogValues("Trace CLI version is %s\n", strVersion.GetString());
        }

        int nRecords = ParseFdfRecords(strOutput, strNode, strHome);
        nFacilities += nRecords;
        LogValues("This ardune home has %d facilities.\n\n", nRecords);
        result = QELNode::SetActive(strNode, 1);
        if (result.Failed()) {
            QELLogFailure("QELNode::SetActive Failed.\n%s\n", result);
            return FALSE;
        }
        if (nRecords == 0) {
            LogValues("No products discovered for Ardune home '%s' on node '%s'\n", strHome.GetString(),
                      strNode.GetString());
            if (!RemoveEmptyHome(strNode, strHome))
                return FALSE;
        }
        strHome.Empty();
    }

    int nStatus = 0;
    PimoResult result = QELNode::GetStatus(strNode, nStatus);
    if (result.Failed()) {
        QELLogFailure("QELNode::GetStatus Failed.\n%s\n", result);
        return FALSE;
    }
    if (nFacilities > 0) {
        nStatus = (nStatus | QELNODE_DISCOVERED | QELNODE_PRODUCTS_FOUND) &
                  ~(QELNODE_NO_PRODUCTS | QELNODE_DISCOVERY_PENDING);
        result = QELNode::SetStatus(strNode, nStatus);
        if (result.Failed()) {
            QELLogFailure("QELNode::SetStatus() Failed.\n%s\n", result);
            return FALSE;
        }
    } else {
        result = QELNode::SetStatus(strNode, nStatus | QELNODE_NO_PRODUCTS);
        if (result.Failed()) {
            QELLogFailure("QELNode::SetStatus Failed.\n%s\n", result);
            return FALSE;
        }
    }
    return TRUE;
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
