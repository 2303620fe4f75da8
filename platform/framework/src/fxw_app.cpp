// CWinApp, the command-line parser and the program's start and end
// (AfxWinInit, AfxWinMain, AfxWinTerm).
#include "fxw_state.h"

#include <exception>
#include <mutex>
#include <stdlib.h>
#include <string.h>

// Takes a program from its entry point to its exit. The application object registers itself in
// g_pFxApp when it is constructed; AfxWinMain then lets AfxWinInit fill in its handles and names,
// calls InitApplication, InitInstance and Run in that order, and ends with AfxWinTerm. The raw
// command line is kept as a pointer, split into arguments by AfxSplitCommandLine when
// ParseCommandLine is called, and fed one by one to a CCommandLineInfo, which settles the shell
// command at the last argument.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

static LPTSTR FxStrDup(LPCTSTR lpsz)
{
    // The copy comes from malloc, so its owner must release it with free. NULL stays NULL, which
    // AfxWinInit reads as a name not yet set.
    return lpsz != NULL ? strdup(lpsz) : NULL;
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(NULL), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL), m_pszAppName(FxStrDup(lpszAppName)),
      m_pszExeName(NULL), m_pszHelpFilePath(NULL), m_pszProfileName(NULL), m_pszRegistryKey(NULL),
      m_nMaxMRU(0), m_dwPromptContext(0), m_bHelpMode(FALSE), m_pDocManager(NULL), m_nWaitCursorCount(0),
      m_hcurWaitCursorRestore(NULL)
{
    // The application object is usually a global constructed before
    // WinMain: nothing here may call Win32, AfxWinInit does the rest.
    ASSERT(g_pFxApp == nullptr);
    // AfxGetApp and AfxWinInit find the application only through this pointer, so the object must
    // exist before AfxWinMain is entered.
    g_pFxApp = this;
}

CWinApp::~CWinApp()
{
    // These members own malloc strings: code that replaces one must store another heap copy, not a
    // literal. Names that were never set are NULL, which free accepts.
    free((void*)m_pszAppName);
    free((void*)m_pszExeName);
    free((void*)m_pszHelpFilePath);
    free((void*)m_pszProfileName);
    free((void*)m_pszRegistryKey);
    // If another application object has taken over the pointer, destroying this one must not
    // unregister it.
    if (g_pFxApp == this)
        g_pFxApp = nullptr;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // When WM_QUIT was the last message fetched, its wParam is the value given to PostQuitMessage,
    // and that becomes the exit code.
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    // With no main window the user would have nothing to close, so a quit message is posted before
    // the loop starts and ends it early. A server started with /Embedding or /Automation has given
    // up user control and may run without a window.
    if (m_pMainWnd == NULL && AfxOleGetUserCtrl())
    {
        TRACE("CWinApp::Run: no main window while the user controls the program; quitting\n");
        AfxPostQuitMessage(0);
    }
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // Count 0 does the base class's work and asks for another call, count 1 does it once more, and
    // from then on FALSE lets the loop wait for messages. The base class's own result is ignored.
    if (lCount <= 0)
    {
        CWinThread::OnIdle(lCount);
        return TRUE;
    }
    if (lCount == 1)
        CWinThread::OnIdle(lCount);
    return FALSE;
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    CWnd* pOwner = CWnd::GetSafeOwner(NULL, NULL);
    // The context is changed only while the box is up. Saving it on the stack lets a box opened
    // from within another one put the outer box's context back; a prompt number of 0 keeps the
    // current context.
    DWORD dwOldContext = m_dwPromptContext;
    if (nIDPrompt != 0)
        m_dwPromptContext = HID_BASE_PROMPT + nIDPrompt;
    int nResult = FxShowMessageBox(pOwner->GetSafeHwnd(), lpszPrompt, m_pszAppName, nType);
    m_dwPromptContext = dwOldContext;
    return nResult;
}

void CWinApp::DoWaitCursor(int nCode)
{
    // Viewer threads show the wait cursor of the host's application too:
    // the count is changed atomically.
    static HCURSOR s_hcurWait = ::LoadCursor(NULL, IDC_WAIT);
    // InterlockedExchangeAdd returns the old value, so nCode is added again to get the new count.
    // Code 1 begins a wait, -1 ends one and 0 only reapplies the cursor: at count 2, an end gives
    // 1 and the wait cursor stays. A count of 0 or less is stored as 0, so a surplus end does not
    // cancel a later begin.
    LONG nCount = ::InterlockedExchangeAdd(&m_nWaitCursorCount, nCode) + nCode;
    if (nCount > 0)
    {
        HCURSOR hcurPrev = ::SetCursor(s_hcurWait);
        // Only the outermost begin saves the earlier cursor; a nested one would save the wait
        // cursor itself and nothing could be restored.
        if (nCode > 0 && nCount == 1)
            m_hcurWaitCursorRestore = hcurPrev;
    }
    else
    {
        ::InterlockedExchange(&m_nWaitCursorCount, 0);
        ::SetCursor(m_hcurWaitCursorRestore);
    }
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL)
    {
        pMainWnd->WinHelp(dwData, nCmd);
        return;
    }
    // Reached only without a main window. A hook that takes the request ends it here, so no help
    // program is started and no failure box appears.
    if (FxTestHook::HandleWinHelp(NULL, m_pszHelpFilePath, nCmd, dwData))
        return;
    if (!::WinHelp(NULL, m_pszHelpFilePath, nCmd, dwData))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    CStringArray args;
    AfxSplitCommandLine(m_lpCmdLine != NULL ? m_lpCmdLine : "", args);
    int nCount = (int)args.GetSize();
    for (int i = 0; i < nCount; i++)
    {
        LPCTSTR pszParam = args[i];
        BOOL bFlag = FALSE;
        // Only one leading sign is removed: "/pt" arrives as the flag "pt", "--x" as the flag
        // "-x". The splitter has already taken quotes away, so a quoted argument that starts with
        // a slash counts as a flag too.
        if (pszParam[0] == '-' || pszParam[0] == '/')
        {
            bFlag = TRUE;
            ++pszParam;
        }
        // An empty command line makes no call at all, so ParseLast does not run and rCmdInfo keeps
        // its constructor's defaults.
        rCmdInfo.ParseParam(pszParam, bFlag, i == nCount - 1);
    }
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // The old key is freed before the new one is copied, so the argument must not point to the
    // current m_pszRegistryKey.
    free((void*)m_pszRegistryKey);
    m_pszRegistryKey = FxStrDup(lpszRegistryKey);
    // Settings then live under the key in the application's name.
    free((void*)m_pszProfileName);
    // After AfxWinInit this replaces a profile name such as "name.INI" with the plain application
    // name. If the application name is still NULL, the profile name becomes NULL and AfxWinInit
    // fills it in later.
    m_pszProfileName = FxStrDup(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString strKey;
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey);
}

void CWinApp::HideApplication()
{
    if (m_pMainWnd == NULL || m_pMainWnd->m_hWnd == NULL)
        return;
    // Owned popups go first, because hiding their owner does not hide them.
    m_pMainWnd->ShowOwnedPopups(FALSE);
    m_pMainWnd->ShowWindow(SW_HIDE);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE takes the same path as the window's close button, so the window can still ask about
    // unsaved work or refuse.
    if (m_pMainWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelpIndex()
{
    WinHelp(0, HELP_CONTENTS);
}

void CWinApp::OnHelpFinder()
{
    WinHelp(0, HELP_FINDER);
}

void CWinApp::OnHelpUsing()
{
    WinHelp(0, HELP_HELPONHELP);
}

// ---- command line ---------------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_nShellCommand(FileNew), m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE)
{
}

CCommandLineInfo::~CCommandLineInfo()
{
}

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    // Runs after the argument is stored, so a file name that comes last is already known when the
    // command is settled.
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(LPCTSTR pszParam)
{
    // The comparison ignores case and takes the whole word, so "P" prints and "pt" is not mistaken
    // for "p". A flag that matches nothing changes nothing.
    if (lstrcmpi(pszParam, "pt") == 0)
    {
        m_nShellCommand = FilePrintTo;
    }
    else if (lstrcmpi(pszParam, "p") == 0)
    {
        m_nShellCommand = FilePrint;
    }
    else if (lstrcmpi(pszParam, "dde") == 0)
    {
        AfxOleSetUserCtrl(FALSE);
        m_nShellCommand = FileDDE;
    }
    else if (lstrcmpi(pszParam, "Embedding") == 0)
    {
        // Started for an automation client: nobody sees a window until the
        // client asks for one.
        AfxOleSetUserCtrl(FALSE);
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
        m_nShellCommand = FileNothing;
    }
    else if (lstrcmpi(pszParam, "Automation") == 0)
    {
        AfxOleSetUserCtrl(FALSE);
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
        m_nShellCommand = FileNothing;
    }
}

void CCommandLineInfo::ParseParamNotFlag(LPCTSTR pszParam)
{
    // Names fill the first free slot: /pt a.txt prn drv port: sets file, printer, driver and port.
    // The last three are taken only once /pt has been seen, so in "a.txt prn /pt" the name prn is
    // dropped. An empty argument leaves its slot free for the next one.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // Opening is chosen only if no flag picked another command: "a.txt" becomes FileOpen, while
    // "/p a.txt" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void AFXAPI AfxSplitCommandLine(LPCTSTR lpszCmdLine, CStringArray& rArgs)
{
    rArgs.RemoveAll();
    LPCTSTR p = lpszCmdLine != NULL ? lpszCmdLine : "";
    for (;;)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '\0')
            break;
        CString strArg;
        BOOL bInQuotes = FALSE;
        // A blank ends the argument only outside quotes, so "a b"c is the single argument a bc. A
        // quote that is never closed runs to the end of the line.
        while (*p != '\0' && (bInQuotes || (*p != ' ' && *p != '\t')))
        {
            if (*p == '\\')
            {
                // 2n backslashes and a quote: n backslashes, the quote
                // groups; 2n+1 and a quote: n backslashes and a literal
                // quote; backslashes before anything else stay as they are.
                int nSlashes = 0;
                while (*p == '\\')
                {
                    ++nSlashes;
                    ++p;
                }
                if (*p == '"')
                {
                    for (int i = 0; i < nSlashes / 2; i++)
                        strArg += '\\';
                    // Three backslashes and a quote give one backslash and a literal quote, which
                    // is consumed here. After an even number p stays on the quote, and the next
                    // pass of the outer loop toggles bInQuotes with it.
                    if (nSlashes % 2 == 1)
                    {
                        strArg += '"';
                        ++p;
                    }
                }
                else
                {
                    for (int i = 0; i < nSlashes; i++)
                        strArg += '\\';
                }
            }
            else if (*p == '"')
            {
                bInQuotes = !bInQuotes;
                ++p;
            }
            else
            {
                strArg += *p++;
            }
        }
        // Added even when empty, so a pair of quotes with nothing between them still counts as an
        // argument.
        rArgs.Add(strArg);
    }
}

// ---- program start and end -------------------------------------------------------------

CWinApp* AFXAPI AfxGetApp()
{
    return g_pFxApp;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    return g_pFxApp != nullptr && g_pFxApp->m_pszAppName != NULL ? g_pFxApp->m_pszAppName : "";
}

// Core reports (CException::ReportError) go through the framework's box.
static int FxCoreMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    return AfxMessageBox(lpszText, nType, nIDHelp);
}

static void FxOnProcessExit()
{
    // The CImageList destructor reads this flag and then leaves its handle alone.
    g_bFxProcessEnding = true;
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    // Registered after the global objects were constructed, so it runs
    // before their destructors.
    static std::once_flag once;
    std::call_once(once, [] { atexit(FxOnProcessExit); });

    if (hInstance == NULL)
        hInstance = ::GetModuleHandle(NULL);
    AfxSetInstanceHandle(hInstance);
    AfxSetCoreMessageBoxProc(FxCoreMessageBox);
    AfxInitCommonControls();
    FxInstallMessageFilter();

    CWinApp* pApp = g_pFxApp;
    // The steps above do not need an application object, so they have taken effect even when this
    // returns FALSE.
    if (pApp == nullptr)
        return FALSE;
    FxThreadState* pState = FxGetThreadState();
    // The application object stands for the calling thread from here on, so this must run on the
    // thread that will run the message loop.
    pState->pCurrentThread = pApp;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    pApp->m_nThreadID = ::GetCurrentThreadId();
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it; the duplicate is
    // a real handle that other threads can use as well.
    if (pApp->m_hThread == NULL)
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &pApp->m_hThread,
                          0, FALSE, DUPLICATE_SAME_ACCESS);

    // Names from the module file: "dir\name.exe" gives the executable name
    // "name", the help file "dir\name.HLP" and the profile "name.INI".
    char szModule[MAX_PATH] = "";
    ::GetModuleFileNameA(hInstance, szModule, MAX_PATH);
    CString strPath = szModule;
    // For "C:\app\demo.exe" nSlash is 6, strFile "demo.exe", nDot 4, strBase "demo" and strDirBase
    // "C:\app\demo". Without a backslash nSlash is -1, and the +1 makes the whole path the file
    // name.
    int nSlash = strPath.ReverseFind('\\');
    CString strFile = strPath.Mid(nSlash + 1);
    int nDot = strFile.Find('.');
    CString strBase = nDot >= 0 ? strFile.Left(nDot) : strFile;
    CString strDirBase = strPath.Left(nSlash + 1) + strBase;

    // Only names that are still NULL are filled in, so a name given to the constructor survives,
    // and so do all of them on a second call.
    if (pApp->m_pszExeName == NULL)
        pApp->m_pszExeName = FxStrDup(strBase);
    if (pApp->m_pszAppName == NULL)
    {
        CString strTitle;
        if (!strTitle.LoadString(AFX_IDS_APP_TITLE))
            strTitle = strBase;
        pApp->m_pszAppName = FxStrDup(strTitle);
    }
    if (pApp->m_pszHelpFilePath == NULL)
        pApp->m_pszHelpFilePath = FxStrDup(strDirBase + ".HLP");
    if (pApp->m_pszProfileName == NULL)
        pApp->m_pszProfileName = FxStrDup(strBase + ".INI");
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    // The state belongs to the calling thread, so temporary wrappers of other threads are not
    // touched.
    FxGetThreadState()->DeleteTempObjects();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    int nReturnCode = -1;
    // This may be NULL, but AfxWinInit returns FALSE in that case, so pApp is valid in everything
    // after the test.
    CWinApp* pApp = AfxGetApp();
    if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
    {
        TRACE("AfxWinMain: the program defines no application object\n");
        AfxWinTerm();
        return nReturnCode;
    }
    // Exceptions are reported here rather than ending the process with
    // nothing said.
    try
    {
        if (!pApp->InitApplication())
        {
            nReturnCode = -1;
        }
        else if (!pApp->InitInstance())
        {
            // InitInstance may have created the window before it failed. Run is skipped on this
            // path, so ExitInstance is called directly and supplies the exit code.
            if (pApp->m_pMainWnd != NULL)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        }
        else
        {
            nReturnCode = pApp->Run();
        }
    }
    catch (CException* e)
    {
        e->ReportError(MB_ICONSTOP);
        // The exception was thrown as a pointer, so the handler must dispose of it, and only after
        // the report has used it.
        e->Delete();
        nReturnCode = -1;
    }
    catch (std::exception& e)
    {
        CString strText;
        strText.Format("An unexpected error occurred: %s", e.what());
        AfxMessageBox(strText, MB_ICONSTOP);
        nReturnCode = -1;
    }
    // Reached after a normal run, a failed start and either handler above, so the temporary
    // objects go in all of these cases.
    AfxWinTerm();
    return nReturnCode;
}
