// ShiftDeskApp, its command-line parser and its DEBUG dialog
// (shiftdeskapp.h).
#include "shiftdeskapp.h"

#include "shiftdesk_res.h"
#include "welkjjre.h"

#include <string.h>
#include <vector>

// ---- ShiftDeskCommandLineInfo ---------------------------------------------------------------

void ShiftDeskCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL)
{
    // The base parser is never called: the framework's own switches mean
    // nothing here.
    if (bFlag)
    {
        if (lstrcmpiA(pszParam, "TRACE") == 0)
            m_pApp->m_bTrace = 1;
        else if (lstrcmpiA(pszParam, "DEBUG") == 0)
            m_pApp->m_bDebug = 1;
        return;
    }
    const char* pEquals = strchr(pszParam, '=');
    if (pEquals == NULL)
        return;
    CString strKey(pszParam, (int)(pEquals - pszParam));
    if (strKey == "service")
        m_pApp->m_strContextService = pEquals + 1;
    else if (strKey == "type")
        m_pApp->m_strContextType = pEquals + 1;
}

// ---- ShiftDeskStartupDlg ---------------------------------------------------------------------

ShiftDeskStartupDlg::ShiftDeskStartupDlg(CWnd* pParent) : CDialog(IDD_SHIFTDESK_STARTUP, pParent)
{
}

void ShiftDeskStartupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
    {
        // The edit takes as much as the system starts; the command line is
        // never cut.
        SendDlgItemMessage(IDC_SHIFTDESK_COMMANDLINE, EM_LIMITTEXT, 0, 0);
    }
    DDX_Text(pDX, IDC_SHIFTDESK_COMMANDLINE, m_strCommandLine);
}

// ---- ShiftDeskApp ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ShiftDeskApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

namespace
{

const char kConsoleProgID[] = "ArduneQVXConsole";
const char kVistralKey[] = "ArduneVistral.155";
const char kRuntimeKey[] = "JavaRuntimeEnvironment";

// Four BSTRs freed on every path.
struct LogonTexts
{
    BSTR b[4] = { NULL, NULL, NULL, NULL };
    LogonTexts()
    {
        for (BSTR& bstr : b)
            bstr = ::SysAllocString(L"");
    }
    ~LogonTexts()
    {
        for (BSTR bstr : b)
            ::SysFreeString(bstr);
    }
    LogonTexts(const LogonTexts&) = delete;
    LogonTexts& operator=(const LogonTexts&) = delete;
};

// The narrow text of a BSTR; "" for a null one.
CString Narrow(BSTR bstr)
{
    CString str;
    int nLen = bstr != NULL ? (int)::SysStringLen(bstr) : 0;
    if (nLen == 0)
        return str;
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, bstr, nLen, NULL, 0, NULL, NULL);
    if (nBytes <= 0)
        return str;
    ::WideCharToMultiByte(CP_ACP, 0, bstr, nLen, str.GetBuffer(nBytes), nBytes, NULL, NULL);
    str.ReleaseBuffer(nBytes);
    return str;
}

// The system's text of error dwError, without its line end.
CString SystemReason(DWORD dwError)
{
    char* pszText = NULL;
    DWORD nLen = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  NULL, dwError, 0, (LPSTR)&pszText, 0, NULL);
    CString strReason;
    if (nLen > 0 && pszText != NULL)
    {
        strReason = pszText;
        strReason.TrimRight();
    }
    if (pszText != NULL)
        ::LocalFree(pszText);
    if (strReason.IsEmpty())
        strReason.Format("system error %lu", (unsigned long)dwError);
    return strReason;
}

// The full path of the executable the system's search finds (the
// program's directory, the current directory, the system directories,
// PATH); FALSE when it finds none.
BOOL SearchExecutable(const CString& strExecutable, CString& strFullPath)
{
    DWORD nNeeded = ::SearchPathA(NULL, strExecutable, NULL, 0, NULL, NULL);
    if (nNeeded == 0)
        return FALSE;
    std::vector<char> buffer(nNeeded + 1);
    DWORD nLen = ::SearchPathA(NULL, strExecutable, NULL, (DWORD)buffer.size(), buffer.data(), NULL);
    if (nLen == 0 || nLen >= buffer.size())
        return FALSE;
    strFullPath = CString(buffer.data(), (int)nLen);
    return TRUE;
}

} // namespace

ShiftDeskApp::ShiftDeskApp()
    : m_bDebug(0), m_bTrace(0), m_nExitCode(kShiftDeskStarted), m_nPasswordPos(-1), m_nPasswordLen(0)
{
}

BOOL ShiftDeskApp::InitInstance()
{
    m_bDebug = 0;
    m_bTrace = 0;
    m_nExitCode = kShiftDeskStarted;

    if (!AfxOleInit())
    {
        AfxMessageBox(IDS_SHIFTDESK_OLE_INIT_FAILED);
        m_nExitCode = kShiftDeskSetupFailed;
        return FALSE;
    }
    LoadStdProfileSettings(0);

    // The server shell: a template of the empty document, registered as an
    // in-place server under the program's class.
    CMultiDocTemplate* pDocTemplate = new CMultiDocTemplate(
        IDR_SHIFTDESK_DOCTYPE, RUNTIME_CLASS(WelkjJREDoc), RUNTIME_CLASS(WelkjJREChildFrame),
        RUNTIME_CLASS(WelkjJREView));
    pDocTemplate->SetServerInfo(IDR_SHIFTDESK_SRVR_EMBEDDED, IDR_SHIFTDESK_SRVR_INPLACE,
                                RUNTIME_CLASS(WelkjJREInPlaceFrame));
    AddDocTemplate(pDocTemplate);
    m_server.ConnectTemplate(CLSID_WelkjJRE, pDocTemplate, FALSE);
    COleTemplateServer::RegisterAll();

    // The main frame is the main window but is never shown.  A frame that
    // fails to load has deleted itself.
    WelkjJREFrame* pMainFrame = new WelkjJREFrame;
    if (!pMainFrame->LoadFrame(IDR_SHIFTDESK_MAINFRAME))
    {
        m_nExitCode = kShiftDeskSetupFailed;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;

    ShiftDeskCommandLineInfo cmdInfo(this);
    ParseCommandLine(cmdInfo);

    m_server.UpdateRegistry(OAT_INPLACE_SERVER);
    COleObjectFactory::UpdateRegistryAll();
    OnFileNew();

    GetLogon();
    Launch();
    // No message loop: the program ends with m_nExitCode.
    return FALSE;
}

int ShiftDeskApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return m_nExitCode;
}

void ShiftDeskApp::OnAppAbout()
{
    CDialog dlg(IDD_SHIFTDESK_ABOUT);
    dlg.DoModal();
}

BOOL ShiftDeskApp::GetLogon()
{
    WCHAR wideProgID[sizeof(kConsoleProgID)];
    ::MultiByteToWideChar(CP_ACP, 0, kConsoleProgID, -1, wideProgID, (int)sizeof(kConsoleProgID));
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(wideProgID, &clsid)))
        return FALSE;
    IUnknown* pUnknown = NULL;
    if (FAILED(::GetActiveObject(clsid, NULL, &pUnknown)) || pUnknown == NULL)
        return FALSE;
    IDispatch* pDispatch = NULL;
    HRESULT hr = pUnknown->QueryInterface(IID_IDispatch, (void**)&pDispatch);
    pUnknown->Release();
    if (FAILED(hr) || pDispatch == NULL)
        return FALSE;
    // The driver releases the interface on every path.
    COleDispatchDriver console(pDispatch, TRUE);

    WCHAR wideName[] = { 'G', 'e', 't', 'R', 'e', 'p', 'L', 'o', 'g', 'o', 'n', 'I', 'n', 'f', 'o', 0 };
    LPOLESTR pName = wideName;
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(pDispatch->GetIDsOfNames(IID_NULL, &pName, 1, LOCALE_SYSTEM_DEFAULT, &dispid)))
        return FALSE;

    LogonTexts texts;
    BOOL bAnswer = FALSE;
    try
    {
        static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
        console.InvokeHelper(dispid, DISPATCH_METHOD, VT_BOOL, &bAnswer, params, &texts.b[0], &texts.b[1],
                             &texts.b[2], &texts.b[3]);
    }
    catch (CException* e)
    {
        // An OLE error or an error the console's method raised.
        e->Delete();
        return FALSE;
    }
    if (!bAnswer)
        return FALSE;
    m_strUser = Narrow(texts.b[0]);
    m_strPassword = Narrow(texts.b[1]);
    m_strService = Narrow(texts.b[2]);
    m_strConnectAs = Narrow(texts.b[3]);
    return TRUE;
}

BOOL ShiftDeskApp::ReadRegistryString(const CString& strKey, const CString& strValueName, CString& strValue)
{
    // Reading is all the launcher does: a key it may read but not write
    // (a standard user's view of HKEY_CLASSES_ROOT) must still serve.
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    char buffer[8192];
    DWORD cb = sizeof(buffer);
    DWORD dwType = REG_NONE;
    LONG lResult = ::RegQueryValueExA(hKey, strValueName.IsEmpty() ? NULL : (LPCSTR)strValueName, NULL, &dwType,
                                      (LPBYTE)buffer, &cb);
    ::RegCloseKey(hKey);
    // A value that is not text (a number, binary data) counts as missing.
    if (lResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return FALSE;
    strValue = CString(buffer, (int)strnlen(buffer, cb));
    return TRUE;
}

void ShiftDeskApp::ReportMissingKey(const CString& strKey, const CString& strValueName)
{
    CString strPrefix;
    strPrefix.LoadString(IDS_SHIFTDESK_INVALID_KEY);
    AfxMessageBox(strPrefix + strKey + "\\" + strValueName, MB_OK | MB_ICONSTOP);
}

BOOL ShiftDeskApp::BuildCommandLine(CString& strCommandLine)
{
    // Each read that fails is reported with its key and value name, and
    // ends the run.
    auto read = [this](const CString& strKey, const char* pszValue, CString& strTarget) {
        if (ReadRegistryString(strKey, pszValue, strTarget))
            return TRUE;
        ReportMissingKey(strKey, pszValue);
        m_nExitCode = kShiftDeskRegistryFailed;
        return FALSE;
    };
    const CString strVistral = kVistralKey;
    CString strVersion;
    if (!read(strVistral + "\\JRE_Requirements\\VERSION", "", strVersion))
        return FALSE;
    // The runtime's keys are named after the version.
    const CString strRuntimePaths = CString(kRuntimeKey) + "." + strVersion + "\\Paths";
    CString strBinPath;
    CString strRuntimeClassPath;
    CString strToolClassPath;
    CString strHome;
    CString strTimeout;
    if (!read(strRuntimePaths, "BINPATH", strBinPath) || !read(strRuntimePaths, "CLASSPATH", strRuntimeClassPath) ||
        !read(strVistral + "\\Paths\\CLASSPATH", "", strToolClassPath) ||
        !read(strVistral + "\\Paths\\ARDUNE_HOME", "", strHome) || !read(strVistral + "\\Timeout", "", strTimeout))
        return FALSE;

    ShiftDeskCommandParts parts;
    CString strExecutable = m_bDebug ? CString("java.exe") : strBinPath + "\\jrew.exe";
    if (!SearchExecutable(strExecutable, parts.strExecutable))
    {
        AfxMessageBox("Error: " + strExecutable + " Not Found.", MB_OK);
        m_nExitCode = kShiftDeskNotFound;
        return FALSE;
    }
    parts.strClassPath = strRuntimeClassPath + ";" + strToolClassPath;
    parts.strTimeout = strTimeout;
    if (m_strContextType == "DATABASE" || m_strContextType == "NODE")
    {
        parts.strContextService = m_strContextService;
        parts.strContextType = m_strContextType;
    }
    parts.bDebug = m_bDebug != 0;
    parts.bTrace = m_bTrace != 0;
    parts.strHome = strHome;
    parts.strUser = m_strUser;
    parts.strPassword = m_strPassword;
    parts.strService = m_strService;
    parts.strConnectAs = m_strConnectAs;
    strCommandLine = ShiftDeskBuildCommandLine(parts, &m_nPasswordPos, &m_nPasswordLen);
    m_strWrittenPassword = m_nPasswordPos >= 0 ? strCommandLine.Mid(m_nPasswordPos, m_nPasswordLen) : CString();
    return TRUE;
}

void ShiftDeskApp::Launch()
{
    CString strCommandLine;
    if (!BuildCommandLine(strCommandLine))
        return;

    if (m_bDebug)
    {
        ShiftDeskStartupDlg dlg;
        dlg.m_strCommandLine = ShiftDeskMaskPassword(strCommandLine, m_nPasswordPos, m_nPasswordLen);
        if (dlg.DoModal() != IDOK)
        {
            m_nExitCode = kShiftDeskCancelled;
            return;
        }
        strCommandLine = ShiftDeskUnmaskPassword(dlg.m_strCommandLine, m_nPasswordLen, m_strWrittenPassword);
    }

    // The executable is the first argument of the line (as the user left it).
    CStringArray args;
    AfxSplitCommandLine(strCommandLine, args);
    CString strExecutable = args.GetSize() > 0 ? args[0] : CString();

    if (strCommandLine.GetLength() > kShiftDeskMaxCommandLine)
    {
        CString strText;
        strText.Format("The command line of %s is too long to start: %d characters, at most %d.",
                       (LPCTSTR)strExecutable, strCommandLine.GetLength(), kShiftDeskMaxCommandLine);
        AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
        m_nExitCode = kShiftDeskTooLong;
        return;
    }

    // CreateProcess may write into the line it is given.
    std::vector<char> buffer((LPCTSTR)strCommandLine, (LPCTSTR)strCommandLine + strCommandLine.GetLength() + 1);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(NULL, buffer.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
    {
        DWORD dwError = ::GetLastError();
        AfxMessageBox("Error: " + strExecutable + " could not be started: " + SystemReason(dwError), MB_OK | MB_ICONSTOP);
        m_nExitCode = kShiftDeskStartFailed;
        return;
    }
    // The tool runs on its own: the launcher does not wait for it.
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
}
