// The console helpers of QELApp: attaching to the running management
// console, the repository logon, preferred credentials and database list
// it hands out, and the creation and deletion of console jobs.
//
// No console object is kept: every helper attaches its own driver and
// releases it when it ends, so a console that was restarted is found again
// by the next call.  Only the framework's OLE exception (the call could not
// be made or failed) is caught here; an error that a console method raises
// (COleDispatchException) goes on to the caller's framework handling.
#include "qelapp.h"

#include "consoledriver.h"
#include "qelmainframe.h"
#include "qeljob.h"
#include "qelnode.h"
#include "fxwide.h"
#include "qelwidetext.h"

namespace {

const char kConsoleProgID[] = "ArduneQVXConsole";
const char kJobProgID[] = "ArduneQvxJob";
const UINT IDS_NOTIFICATION_PROGID = 164;   // "Ardune.Trace.1.5.5"
const UINT IDS_RETRIEVING_LOGON = 236;      // "Retrieving Repository Login Credentials..."
const UINT IDM_CONSOLE_ERROR = 14;          // the console could not be reached

// One line to the log window and the debugger output.
void LogAndTrace(const LythString& strText)
{
    QELApp::LogText(strText);
    AfxOutputDebugString(strText.GetString());
}

// The class of a console ProgID; FALSE when it is not registered.
BOOL ClassOf(const char* pszProgID, CLSID* pClsid)
{
    QELWideText wideProgID(pszProgID);
    LPOLESTR pWide = wideProgID.GetWide();
    return pWide != nullptr && SUCCEEDED(::CLSIDFromProgID(pWide, pClsid));
}

// The narrow text of an out BSTR, which is freed.
LythString TakeText(BSTR& bstr)
{
    LythString strText;
    if (bstr != nullptr)
    {
        strText = FxBstrToNarrow(bstr).c_str();
        ::SysFreeString(bstr);
        bstr = nullptr;
    }
    return strText;
}

// A new BSTR of the narrow text; freed by the caller.
BSTR MakeBSTR(const LythString& strText)
{
    QELWideText wide(strText.GetString());
    LPOLESTR pWide = wide.GetWide();
    return pWide != nullptr ? ::SysAllocString(pWide) : nullptr;
}

// Owns a SAFEARRAY until it goes.
struct SafeArrayHolder
{
    SAFEARRAY* psa = nullptr;
    ~SafeArrayHolder()
    {
        if (psa != nullptr)
            ::SafeArrayDestroy(psa);
    }
};

// Owns a BSTR until it goes.
struct BstrHolder
{
    BSTR bstr = nullptr;
    ~BstrHolder() { ::SysFreeString(bstr); }
};

}  // namespace

BOOL QELApp::AttachConsole(ConsoleDriver& driver)
{
    LogText("Initializing Tavo Console IDispatch...\n");
    try
    {
        CLSID clsid;
        if (!ClassOf(kConsoleProgID, &clsid))
            return FALSE;
        IUnknown* pUnknown = nullptr;
        if (FAILED(::GetActiveObject(clsid, nullptr, &pUnknown)) || pUnknown == nullptr)
            return FALSE;
        IDispatch* pDispatch = nullptr;
        HRESULT hr = pUnknown->QueryInterface(IID_IDispatch, (void**)&pDispatch);
        pUnknown->Release();
        if (FAILED(hr) || pDispatch == nullptr)
            return FALSE;
        driver.AttachDispatch(pDispatch, TRUE);
        return TRUE;
    }
    catch (COleException* e)
    {
        e->Delete();
        LogText("OLE Exception: An OLE Automation Error Occurred While Communicating with the Tavo Console.\n");
        QELApp* pApp = dynamic_cast<QELApp*>(AfxGetApp());
        if (pApp == nullptr || !pApp->m_bAdminMode)
            DisplayMessage(IDM_CONSOLE_ERROR, MB_ICONERROR);
        return FALSE;
    }
}

BOOL QELApp::InitRepLogonInfo()
{
    // At program start no main window exists yet and nothing is shown.
    if (QELMainFrame* pFrame = dynamic_cast<QELMainFrame*>(AfxGetMainWnd()))
    {
        LythString strStatus;
        strStatus.LoadString(IDS_RETRIEVING_LOGON);
        pFrame->SetStatusText(strStatus);
    }
    ConsoleDriver console;
    if (!AttachConsole(console))
        return FALSE;
    BSTR bstrUser = nullptr, bstrPassword = nullptr, bstrService = nullptr, bstrFourth = nullptr;
    BOOL bResult = FALSE;
    BOOL bOleError = FALSE;
    try
    {
        bResult = console.GetRepLogonInfo(&bstrUser, &bstrPassword, &bstrService, &bstrFourth);
    }
    catch (COleException* e)
    {
        e->Delete();
        LogText("OLE Exception: Failed to get repository logon credentials.\n");
        bOleError = TRUE;
    }
    LythString strUser = TakeText(bstrUser);
    LythString strPassword = TakeText(bstrPassword);
    LythString strService = TakeText(bstrService);
    LythString strFourth = TakeText(bstrFourth);
    if (bOleError)
        return FALSE;
    if (!bResult)
    {
        LogText("Failed to get repository logon information.\n");
        return FALSE;
    }
    m_strRepositoryUser = strUser;
    m_strRepositoryPassword = strPassword;
    m_strRepositoryService = strService;
    m_strRepositoryFourth = strFourth;
    return TRUE;
}

BOOL QELApp::GetPreferredCredentials(CString strDatabase, CString& strUser, CString& strPassword,
                                     CString& strThird)
{
    ConsoleDriver console;
    if (!AttachConsole(console))
        return FALSE;
    BSTR bstrUser = nullptr, bstrPassword = nullptr, bstrThird = nullptr;
    BOOL bResult = FALSE;
    try
    {
        bResult = console.GetPreferredCredentials("DATABASE", strDatabase, &bstrUser, &bstrPassword, &bstrThird);
        if (!bResult)
            LogText("Failed to get preferred credentials.\n");
    }
    catch (COleException* e)
    {
        e->Delete();
        LogText("OLE Exception: Failed to get preferred credentials.\n");
        bResult = FALSE;
    }
    LythString strNewUser = TakeText(bstrUser);
    LythString strNewPassword = TakeText(bstrPassword);
    LythString strNewThird = TakeText(bstrThird);
    if (!bResult)
        return FALSE;
    strUser = strNewUser.GetString();
    strPassword = strNewPassword.GetString();
    strThird = strNewThird.GetString();
    return TRUE;
}

BOOL QELApp::DiscoverDatabases(VARIANT* pResult)
{
    ConsoleDriver console;
    if (!AttachConsole(console))
        return FALSE;
    ::VariantInit(pResult);
    try
    {
        // The console's answer is not looked at: the list is what it put
        // into the VARIANT.
        console.GetObjectList("DATABASE", nullptr, "", FALSE, pResult);
    }
    catch (COleException* e)
    {
        e->Delete();
        LogText("OLE Exception: Failed to perform database discovery.\n");
        return FALSE;
    }
    return TRUE;
}

BOOL QELApp::CreateTavoJob(const LythString& strJobName, const LythString& strScript,
                           const LythString& strInputFile, const LythString& strSchedule,
                           const LythString& strNode, const LythString& strUser, const LythString& strPassword,
                           BOOL bBatch, BOOL bReadOnly, const CStringList& params, LONG* pJobID,
                           int nSecretParam)
{
    LythString strProgID;
    strProgID.LoadString(IDS_NOTIFICATION_PROGID);
    LythString strDestination = strNode;

    // A parameter travels as " {{{parameter}}}": one holding a line break
    // or "}}}" could end its group early and smuggle in parameters of its
    // own, so the job is refused before anything is created.
    int nIndex = 0;
    for (POSITION pos = params.GetHeadPosition(); pos != NULL; ++nIndex)
    {
        if (!ConsoleJobParameterIsSafe(params.GetNext(pos)))
        {
            LythString strLine;
            strLine.Format("ERROR: Tavo Job Parameter %d holds a line break or \"}}}\"; the job is not submitted.\n",
                           nIndex + 1);
            LogAndTrace(strLine);
            return FALSE;
        }
    }

    CLSID clsid;
    if (!ClassOf(kJobProgID, &clsid))
        return FALSE;
    ConsoleJobDriver job;
    if (!job.CreateDispatch(clsid))
        return FALSE;

    long nJobID = 0;
    LythString strParams;
    try
    {
        if (!job.Initialize(0, bBatch, bReadOnly))
        {
            LogText("ERROR: Tavo Job Initialize.\n");
            return FALSE;
        }

        strDestination = ConsoleJobDestination(strNode, GetDiscoveredNodeList());
        strParams = ConsoleJobParameterText(params);

        {
            SAFEARRAYBOUND bounds[2] = { { 2, 0 }, { 1, 0 } };
            SafeArrayHolder destinations;
            destinations.psa = ::SafeArrayCreate(VT_BSTR, 2, bounds);
            if (destinations.psa == nullptr)
                AfxThrowMemoryException();
            BstrHolder node, text;
            node.bstr = MakeBSTR(strDestination);
            text.bstr = MakeBSTR(strParams);
            LONG atNode[2] = { 0, 0 };
            LONG atText[2] = { 1, 0 };
            ::SafeArrayPutElement(destinations.psa, atNode, node.bstr);
            ::SafeArrayPutElement(destinations.psa, atText, text.bstr);
            VARIANT vDestinations;
            ::VariantInit(&vDestinations);
            V_VT(&vDestinations) = VT_ARRAY | VT_BSTR;
            V_ARRAY(&vDestinations) = destinations.psa;
            if (!job.SetDestinationsEx("NODE", vDestinations))
            {
                LogText("ERROR: Tavo Job Destination.\n");
                return FALSE;
            }
        }

        {
            SafeArrayHolder inputs;
            VARIANT vInputs;
            ::VariantInit(&vInputs);
            if (!strInputFile.IsEmpty())
            {
                inputs.psa = ::SafeArrayCreateVector(VT_BSTR, 0, 1);
                if (inputs.psa == nullptr)
                    AfxThrowMemoryException();
                BstrHolder file;
                file.bstr = MakeBSTR(strInputFile);
                LONG at = 0;
                ::SafeArrayPutElement(inputs.psa, &at, file.bstr);
                V_VT(&vInputs) = VT_ARRAY | VT_BSTR;
                V_ARRAY(&vInputs) = inputs.psa;
            }
            if (!job.SetScript(strScript.GetString(), vInputs))
            {
                LogText("ERROR: Tavo Job Script.\n");
                return FALSE;
            }
        }

        if (bBatch)
        {
            if (!job.SetJobName(strJobName.GetString()))
            {
                LogText("ERROR: Tavo Job Name.\n");
                return FALSE;
            }
            if (!job.SetSchedule(strSchedule.GetString()))
            {
                LogText("ERROR: Tavo Job Schedule.\n");
                return FALSE;
            }
        }

        if (!job.SetNotificationObjectProgID(strProgID.GetString()))
        {
            LogText("ERROR: Tavo Job Notification.\n");
            return FALSE;
        }

        // The console's method takes the password in clear; no job of the
        // system sets either text.
        if (!strUser.IsEmpty() || !strPassword.IsEmpty())
        {
            if (!job.SetCredentials(strUser.GetString(), strPassword.GetString()))
                return FALSE;
        }

        if (!job.Commit(&nJobID))
        {
            LogText("ERROR: Tavo Job Commit.\n");
            return FALSE;
        }
        if (pJobID != nullptr)
            *pJobID = (LONG)nJobID;

        LythString strLine;
        strLine.Format("New job submitted with JobId %d on node %s\n", (int)nJobID, strDestination.GetString());
        LogAndTrace(strLine);
    }
    catch (COleException* e)
    {
        e->Delete();
        LogText("OLE Exception: An OLE Automation Error Occurred While Communicating with the Tavo Job Subsystem.\n");
        return FALSE;
    }

    // What the job carries, with the password parameter masked.
    LythString strLine;
    LogText("New Tavo Job Information...\n");
    strLine.Format("Destination: %s\n", strDestination.GetString());
    LogAndTrace(strLine);
    strLine.Format("Schedule: %s\n", strSchedule.GetString());
    LogAndTrace(strLine);
    strLine.Format("Job Notification ID: %s\n", strProgID.GetString());
    LogAndTrace(strLine);
    strLine.Format("Job Name: %s\n", strJobName.GetString());
    LogAndTrace(strLine);
    strLine.Format("Batch: %d\n", (int)bBatch);
    LogAndTrace(strLine);
    strLine.Format("Readonly: %d\n", (int)bReadOnly);
    LogAndTrace(strLine);
    strLine.Format("Script: %s\n", strScript.GetString());
    LogAndTrace(strLine);
    strLine.Format("Input Filename: %s\n", strInputFile.GetString());
    LogAndTrace(strLine);
    LogText("Parameters:\n");
    LythString strMasked = ConsoleJobParameterText(params, nSecretParam);
    strMasked += "\n";
    LogAndTrace(strMasked);
    return TRUE;
}

BOOL QELApp::DeleteTavoJob(LythString strCollection, int nCollectionID)
{
    LythString strLine;
    CLSID clsid;
    if (!ClassOf(kJobProgID, &clsid))
    {
        strLine.Format("Error Deleting Job (CLSIDFromProgID) %s\n", strCollection.GetString());
        LogAndTrace(strLine);
        return FALSE;
    }
    ConsoleJobDriver job;
    if (!job.CreateDispatch(clsid))
    {
        strLine.Format("Error Deleting Job (CreateDispatch) %s\n", strCollection.GetString());
        LogAndTrace(strLine);
        return FALSE;
    }
    int nJobID = 0;
    PimoResult result = QELJob::GetStartedJobIDFromCollectionID(nCollectionID, nJobID);
    if (result.Failed())
    {
        strLine.Format("QELJob::GetStartedJobIDFromCollectionID Failed.\n%s\n", result.GetErrorText().GetString());
        LogAndTrace(strLine);
        return FALSE;
    }
    return ConsoleDeleteJob(job, strCollection, nJobID);
}

BOOL ConsoleDeleteJob(ConsoleJobDriver& job, const LythString& strCollection, long nJobID)
{
    LythString strLine;
    // An automation failure is reported like any other failed step: the
    // caller (the notification handler) must not be ended by it.
    try
    {
        if (!job.Initialize(nJobID, TRUE, TRUE))
        {
            strLine.Format("Error Deleting Job (Initialize) %s\n", strCollection.GetString());
            LogAndTrace(strLine);
            return FALSE;
        }
        if (!job.DeleteJob())
        {
            strLine.Format("Error Deleting Job (DeleteJob) %s\n", strCollection.GetString());
            LogAndTrace(strLine);
            return FALSE;
        }
    }
    catch (COleException* e)
    {
        e->Delete();
        strLine.Format("OLE Exception: Error Deleting Job %s\n", strCollection.GetString());
        LogAndTrace(strLine);
        return FALSE;
    }
    catch (COleDispatchException* e)
    {
        strLine.Format("OLE Exception: Error Deleting Job %s: %s\n", strCollection.GetString(),
                       (LPCSTR)e->m_strDescription);
        e->Delete();
        LogAndTrace(strLine);
        return FALSE;
    }
    strLine.Format("Job %s Deleted from Tavo\n", strCollection.GetString());
    LogAndTrace(strLine);
    return TRUE;
}
