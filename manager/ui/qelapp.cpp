// QELApp: the application object's start (InitInstance and the deferred
// StartUp), its end, its commands, and the message and log helpers.
#include "qelapp.h"

#include "fxocc.h"

#include "qelaboutdlg.h"
#include "qeldb.h"
#include "qeldoc.h"
#include "facilpropsheet.h"
#include "qellogwnd.h"
#include "qelpreferencesdlg.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "quibutility.h"

#include "fxole.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Start-up runs in two stages. InitInstance loads the language resources, reads the switches, sets
// up OLE and the document template, and leaves the repository alone; StartUp later connects, fills
// the navigator and trims the menus. The result of InitRepLogonInfo, kept in m_bNoCredentials, and
// administrator mode decide which way the second stage goes. The static helpers reach the one
// application object through GetApp and have an answer ready when there is none. User messages go
// by number through FormatMessageV to ShowMessage, while log lines go to the log window or the
// debugger.
const char* const MESSAGE_FACILITY = "QELW";
const UINT IDS_ERROR_LOADING_MESSAGE_ID = 153;   // "Error Loading Message %d"
const UINT IDS_APP_CAPTION_ID = 165;             // "Ardune Trace Manager Version 1.5.5"
const char* const LOG_WINDOW_TITLE = "Ardune Trace Log Window";
// WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME with
// MFS_THICKFRAME and MFS_SYNCACTIVE.
const DWORD LOG_WINDOW_STYLE = 0x90CC0500;

// The popups of menu 128 by position.
const int MENU_EDIT = 1;
const int MENU_VIEW = 2;
const int MENU_COLLECTION = 3;
// Positions count from 0 in the untouched bar. Once the collection popup is deleted this one moves
// from 4 to 3, so its handle must be fetched before that.
const int MENU_PRODUCT = 4;

LythString ResText(UINT nID)
{
    LythString strText;
    strText.LoadString(nID);
    return strText;
}

// Removes the item at nPos of hMenu when it exists (a popup is destroyed
// with it).
void DeleteAt(HMENU hMenu, int nPos)
{
    // GetMenuItemCount answers -1 for an invalid handle, so the test fails then too and nothing is
    // deleted.
    if (hMenu && nPos < ::GetMenuItemCount(hMenu))
        ::DeleteMenu(hMenu, nPos, MF_BYPOSITION);
}

void DeleteCommand(HMENU hMenu, UINT nID)
{
    if (hMenu)
        ::DeleteMenu(hMenu, nID, MF_BYCOMMAND);
}

// Removes every case-insensitive occurrence of pszWord from str.
void RemoveWord(CString& str, const char* pszWord)
{
    int nWord = lstrlenA(pszWord);
    // The length is read again on each pass because str shrinks. After a removal i stays put, so
    // text that has moved up to i is tested as well.
    for (int i = 0; i + nWord <= str.GetLength();) {
        if (::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, (LPCTSTR)str + i, nWord, pszWord, nWord) ==
            CSTR_EQUAL)
            str = str.Left(i) + str.Mid(i + nWord);
        else
            ++i;
    }
}

}  // namespace

// Both product commands share one update handler, which ties them to administrator mode.
// WM_KOP_HELP is mapped as a thread message, so it is handled when posted to the thread and not to
// a window.
BEGIN_MESSAGE_MAP(QELApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_QEL_PREFERENCES, OnPreferences)
    ON_UPDATE_COMMAND_UI(ID_QEL_PREFERENCES, OnUpdateAlways)
    ON_COMMAND(ID_QEL_PRODUCT_CREATE, OnProductCreate)
    ON_UPDATE_COMMAND_UI(ID_QEL_PRODUCT_CREATE, OnUpdateProduct)
    ON_COMMAND(ID_QEL_PRODUCT_EDIT, OnProductEdit)
    ON_UPDATE_COMMAND_UI(ID_QEL_PRODUCT_EDIT, OnUpdateProduct)
    ON_COMMAND(ID_QEL_EXIT, CWinApp::OnAppExit)
    ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_FINDER, CWinApp::OnHelpFinder)
    ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpFinder)
    ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
    ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
    ON_THREAD_MESSAGE(WM_KOP_HELP, OnKopHelp)
END_MESSAGE_MAP()

QELApp::QELApp()
    : CWinApp(NULL), m_pLogWnd(nullptr), m_strVersion("1.5.5"), m_bAdminMode(FALSE),
      m_hResourceLibrary(NULL), m_bStartedByAutomation(FALSE), m_bNoCredentials(FALSE), m_pServer(nullptr),
      m_bStartUpDone(FALSE), m_bStartUpResult(FALSE), m_bStartUpRunning(FALSE)
{
    // Done in the constructor, so it precedes InitInstance, whose first step already depends on
    // the language.
    LythString::InitializeCoreAndNls();
}

QELApp::~QELApp()
{
    // Still null when InitInstance gave up before creating the server, which delete accepts.
    delete m_pServer;
}

int QELApp::ExitInstance()
{
    // The program can end without ever having connected, for instance after a failed start or
    // without credentials.
    if (QELDb::IsConnected())
        QELDb::Disconnect();
    if (m_hResourceLibrary) {
        // Strings must not come from a freed module.
        AfxSetResourceHandle(m_hInstance);
        ::FreeLibrary(m_hResourceLibrary);
        m_hResourceLibrary = NULL;
    }
    return CWinApp::ExitInstance();
}

QELApp* QELApp::GetApp()
{
    // The cast gives null both when no application object exists and when it is of another class,
    // so callers must test the result.
    return dynamic_cast<QELApp*>(AfxGetApp());
}

BOOL QELApp::IsAdminMode()
{
    QELApp* pApp = GetApp();
    return pApp && pApp->m_bAdminMode;
}

BOOL QELApp::HasNoCredentials()
{
    QELApp* pApp = GetApp();
    // Here a missing application counts as having no credentials, so the default is TRUE, unlike
    // in IsAdminMode.
    return pApp == nullptr || pApp->m_bNoCredentials;
}

BOOL QELApp::IsStartedByAutomation()
{
    QELApp* pApp = GetApp();
    return pApp && pApp->m_bStartedByAutomation;
}

LythString QELApp::GetConnectString()
{
    QELApp* pApp = GetApp();
    if (pApp == nullptr)
        return LythString();
    // The string is rebuilt from the parts whenever a user is known: user "u", password "p" and
    // service "s" give "u/p@s", and without a password "u@s". With no user the stored
    // m_strConnectString is answered unchanged.
    if (!pApp->m_strRepositoryUser.IsEmpty()) {
        pApp->m_strConnectString = pApp->m_strRepositoryUser;
        if (!pApp->m_strRepositoryPassword.IsEmpty()) {
            pApp->m_strConnectString += "/";
            pApp->m_strConnectString += pApp->m_strRepositoryPassword;
        }
        if (!pApp->m_strRepositoryService.IsEmpty()) {
            pApp->m_strConnectString += "@";
            pApp->m_strConnectString += pApp->m_strRepositoryService;
        }
    }
    return pApp->m_strConnectString;
}

void QELApp::GetRepositoryCredentials(LythString& strUser, LythString& strPassword, LythString& strService,
                                      LythString& strFourth)
{
    // Without an application object the four strings keep what the caller put in them.
    if (QELApp* pApp = GetApp()) {
        strUser = pApp->m_strRepositoryUser;
        strPassword = pApp->m_strRepositoryPassword;
        strService = pApp->m_strRepositoryService;
        strFourth = pApp->m_strRepositoryFourth;
    }
}

LythString QELApp::GetRepositoryUser()
{
    QELApp* pApp = GetApp();
    return pApp ? pApp->m_strRepositoryUser : LythString();
}

LythString QELApp::GetVersionText()
{
    QELApp* pApp = GetApp();
    // The literal repeats the constructor's version text, so the two must be changed together.
    return pApp ? pApp->m_strVersion : LythString("1.5.5");
}

// ---------------------------------------------------------------------------
// Start

void QELApp::FindSwitches(LPCTSTR lpszCmdLine, BOOL& bLog, BOOL& bAdmin)
{
    CString strLine(lpszCmdLine ? lpszCmdLine : "");
    // The framework's own switches hold "/A" and are no request for
    // administrator mode.
    for (const char* pszSwitch : {"/Automation", "-Automation", "/Embedding", "-Embedding"})
        RemoveWord(strLine, pszSwitch);
    // These are plain substring tests, so "/Log" counts as "/L", while "-L" is not recognised.
    // "/Embedding /L" has become " /L" by now, which sets bLog and leaves bAdmin FALSE.
    bLog = strLine.Find("/L") != -1 || strLine.Find("/l") != -1;
    bAdmin = strLine.Find("/A") != -1 || strLine.Find("/a") != -1;
}

BOOL QELApp::LoadResourceLibrary()
{
    HINSTANCE hLibrary = NULL;
    // A success answer with a null handle is treated as a failure too, since the handle becomes
    // the source of all resources.
    if (!QuibUtility::LoadResourceDll("qelr", &hLibrary) || hLibrary == NULL) {
        DisplayMessage(22, MB_ICONERROR);
        return FALSE;
    }
    m_hResourceLibrary = hLibrary;
    AfxSetResourceHandle(hLibrary);

    LythString strHelp = QuibCoreUtility::GetLanguageFile("qelh", "hlp");
    // The symbol is tested first: for "US" the name already is the fallback, so the file need not
    // be looked for.
    if (QuibCoreUtility::GetLanguageSymbol() != "US" &&
        ::GetFileAttributesA(strHelp.GetString()) == INVALID_FILE_ATTRIBUTES) {
        // The current language has no help file: US English instead, in the
        // same directory.
        int nSlash = -1;
        for (int i = 0; i < strHelp.GetLength(); ++i)
            if (strHelp[i] == '\\' || strHelp[i] == '/')
                nSlash = i;
        // The cut keeps the last separator: in "C:\h\x.hlp" nSlash is 4 and the first five
        // characters, "C:\h\", remain. With no separator nSlash stays -1 and the bare file name is
        // used.
        LythString strUS = strHelp.Left(nSlash + 1);
        strUS += "qelhUS.hlp";
        strHelp = strUS;
    }
    // WinHelp reads what follows ">" as the name of the help window to use. It is no part of the
    // file name, so it is added only after the file has been looked for.
    strHelp += ">concept";
    m_strHelpFilePath = strHelp.GetString();
    // The framework allocates this path with the C runtime and frees it with free at the end, so
    // the old one is released and the new one made by strdup, not by new.
    free((void*)m_pszHelpFilePath);
    m_pszHelpFilePath = strdup(m_strHelpFilePath);
    return TRUE;
}

BOOL QELApp::IsAlreadyRunning()
{
    // Another instance is recognised by its window title alone. The title is a resource string, so
    // LoadResourceLibrary must have run first.
    HWND hOther = ::FindWindowA(NULL, ResText(IDS_MAIN_TITLE).GetString());
    if (hOther == NULL)
        return FALSE;
    DisplayMessage(27, MB_ICONWARNING);
    ::SetForegroundWindow(hOther);
    return TRUE;
}

BOOL QELApp::RefuseSecondInstance(BOOL bEmbedded)
{
    // The console's server process serves its automation client even
    // while the user's instance runs: no message 27 for it.
    if (bEmbedded)
        return FALSE;
    return IsAlreadyRunning();
}

BOOL QELApp::InitInstance()
{
    if (!LoadResourceLibrary())
        return FALSE;

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Either switch means that an automation client started the program, which then shows no
    // window of its own accord.
    BOOL bEmbedded = cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated;

    if (RefuseSecondInstance(bEmbedded))
        return FALSE;

    if (!AfxOleInit()) {
        DisplayMessage(15, MB_ICONERROR);
        return FALSE;
    }
    AfxEnableControlContainer();
    Enable3dControls();
    LoadStdProfileSettings(0);

    // Missing credentials do not end the program here; RunStartUp decides later, as administrator
    // mode may go on without them.
    if (!InitRepLogonInfo()) {
        m_bNoCredentials = TRUE;
        // No log window exists yet, so this line goes to the debugger.
        LogText("InitRepLogonInfo Failed\n");
    }

    CSingleDocTemplate* pTemplate = new CSingleDocTemplate(
        IDR_QEL_MAINFRAME, RUNTIME_CLASS(QELDoc), RUNTIME_CLASS(QELMainFrame), RUNTIME_CLASS(QELNavView));
    // The application now owns the template and deletes it at its end.
    AddDocTemplate(pTemplate);
    m_pServer = new COleTemplateServer;
    // TRUE asks for a separate instance of the program for each object a client creates.
    m_pServer->ConnectTemplate(CLSID_QELDoc, pTemplate, TRUE);

    BOOL bLog = FALSE;
    // Read before the two ways part, so both kinds of start know about the log window and
    // administrator mode.
    FindSwitches(m_lpCmdLine, bLog, m_bAdminMode);

    if (bEmbedded) {
        m_bStartedByAutomation = TRUE;
        if (bLog)
            CreateLogWindow();
        // Registers the class factories so that the waiting client can create its document. The
        // shell command is skipped, because a document opened here would not be the client's.
        COleTemplateServer::RegisterAll();
        return TRUE;
    }

    m_pServer->UpdateRegistry(OAT_INPLACE_SERVER);
    COleObjectFactory::UpdateRegistryAll();
    // This creates the document and main window, so whatever needs m_pMainWnd has to follow. It
    // also answers FALSE for commands that finish without a window, such as unregistering.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    if (bLog)
        CreateLogWindow();
    if (m_pMainWnd) {
        // Posted, not sent: InitInstance can return and the painted window appear before the slow
        // connection begins.
        m_pMainWnd->PostMessage(WM_QEL_STARTUP, 0, 0);
        m_pMainWnd->Invalidate();
        m_pMainWnd->UpdateWindow();
    }
    if (m_pLogWnd)
        m_pLogWnd->UpdateWindow();
    return TRUE;
}

BOOL QELApp::StartUp()
{
    // The console may call SetLogonInfoEx more than once, also while this
    // start still runs (its own calls to the console let the next one in):
    // a second session or registration would be wrong, and a nested request
    // must not tear the window down under the running start, so it answers
    // TRUE and the running start decides.
    if (m_bStartUpDone)
        return m_bStartUpResult;
    // Both members are set before the work, since a nested call returns them while it is still
    // running.
    m_bStartUpDone = TRUE;
    m_bStartUpResult = TRUE;

    m_bStartUpRunning = TRUE;
    RunStartUp();
    m_bStartUpRunning = FALSE;
    // The member is answered, not RunStartUp's own return value; each FALSE return there stores
    // FALSE in it first, so the two agree.
    return m_bStartUpResult;
}

BOOL QELApp::RunStartUp()
{
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    if (m_bStartedByAutomation && m_pMainWnd) {
        // From here on the window is the user's: the console releasing its
        // reference to the document must not close the program under them.
        AfxOleSetUserCtrl(TRUE);
        m_pMainWnd->ShowWindow(SW_SHOW);
        m_pMainWnd->Invalidate();
        m_pMainWnd->UpdateWindow();
    }
    // Without credentials only an administrator goes on, with the repository commands removed.
    // That path ends here, before the connection, the navigator and the notifications.
    if (m_bNoCredentials) {
        LogText("InitRepLogonInfo Failed\n");
        if (!m_bAdminMode) {
            DisplayMessage(11, MB_ICONERROR);
            return m_bStartUpResult = FALSE;
        }
        DisplayMessage(21, MB_ICONINFORMATION);
        PruneRepositoryMenus();
        return TRUE;
    }
    if (pFrame)
        pFrame->SetStatusText(ResText(IDS_CONNECTING_REPOSITORY));
    PimoResult r = QELDb::Connect(m_strRepositoryUser, m_strRepositoryPassword, m_strRepositoryService);
    if (!r.Succeeded()) {
        DisplayMessageResult(12, r, MB_ICONERROR);
        return m_bStartUpResult = FALSE;
    }
    QELNavView* pNav = pFrame ? pFrame->GetNavView() : nullptr;
    // A missing frame and a failed refresh end the start alike. Past this point pNav is set, and
    // so is pFrame, from which it came.
    if (pNav == nullptr || !pNav->Refresh()) {
        LogText("Error Displaying Navigator Data.");
        return m_bStartUpResult = FALSE;
    }
    if (HTREEITEM hRoot = pNav->GetRootItem())
        ::SendMessage(pNav->GetSafeHwnd(), TVM_EXPAND, TVE_EXPAND, (LPARAM)hRoot);
    pNav->Invalidate();
    pNav->UpdateWindow();
    if (!m_bAdminMode)
        PruneProductMenu();
    QELDoc* pDoc = dynamic_cast<QELDoc*>(pNav->GetDocument());
    // A failed registration is only logged; the program still works, without the console's
    // notifications.
    if (pDoc == nullptr || !pDoc->RegisterForNotifications())
        LogText("Registering Trace for Tavo Notifications Failed");
    // The question is put only when the navigator has no active node, and only a Yes starts the
    // discovery.
    if (!pNav->HasActiveNode() && DisplayMessage(26, MB_ICONQUESTION | MB_YESNO) == IDYES)
        pFrame->OnDiscovery();
    return TRUE;
}

void QELApp::PruneProductMenu()
{
    HMENU hBar = m_pMainWnd ? ::GetMenu(m_pMainWnd->GetSafeHwnd()) : NULL;
    HMENU hProduct = hBar ? ::GetSubMenu(hBar, MENU_PRODUCT) : NULL;
    if (hProduct == NULL)
        return;
    DeleteCommand(hProduct, ID_QEL_PRODUCT_CREATE);
    DeleteCommand(hProduct, ID_QEL_PRODUCT_EDIT);
    // Position 0 is counted after both commands have gone, so this must stay the last deletion.
    DeleteAt(hProduct, 0);
}

void QELApp::PruneRepositoryMenus()
{
    HWND hMain = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : NULL;
    HMENU hBar = hMain ? ::GetMenu(hMain) : NULL;
    if (hBar == NULL)
        return;
    HMENU hProduct = ::GetSubMenu(hBar, MENU_PRODUCT);
    // Deleted by position before the command below goes, while the items still have their original
    // places.
    DeleteAt(hProduct, 2);
    DeleteCommand(hProduct, ID_QEL_DISCOVERY);
    // The edit and view popups stand to the left of this one, so their positions still hold
    // afterwards.
    DeleteAt(hBar, MENU_COLLECTION);
    HMENU hEdit = ::GetSubMenu(hBar, MENU_EDIT);
    DeleteAt(hEdit, 3);
    DeleteCommand(hEdit, ID_QEL_COLLECTION_DELETE);
    HMENU hView = ::GetSubMenu(hBar, MENU_VIEW);
    // Deleted from the bottom up: taking item 4 first would move item 6 to position 5.
    DeleteAt(hView, 6);
    DeleteAt(hView, 4);
    for (UINT nID : {32788u, 32789u, 32790u, (UINT)ID_QEL_REFRESH})
        DeleteCommand(hView, nID);
    ::DrawMenuBar(hMain);
}

BOOL QELApp::OnIdle(LONG lCount)
{
    // The count is 0 on the first call after messages have been handled, so the idle text replaces
    // a passing one once and not on every round.
    if (lCount == 0) {
        if (QELMainFrame* pFrame = QELMainFrame::GetMainFrame())
            pFrame->SetStatusText(ResText(IDS_IDLE_MESSAGE));
    }
    // The base class does the framework's own idle work, such as updating command states, and its
    // answer decides whether more idle calls follow.
    return CWinApp::OnIdle(lCount);
}

// ---------------------------------------------------------------------------
// Commands

void QELApp::OnAppAbout()
{
    QELAboutDlg dlg;
    dlg.DoModal();
}

void QELApp::OnPreferences()
{
    QELPreferencesDlg dlg(nullptr);
    dlg.DoModal();
}

void QELApp::OnProductCreate()
{
    LythString strCaption = ResText(IDS_PRODUCT_CREATE_CAPTION);
    // The null second argument is where OnProductEdit passes its list of chosen files.
    CFacilPropSheet* pSheet = new CFacilPropSheet(strCaption.GetString(), nullptr, nullptr, 0);
    pSheet->DoModal();
    delete pSheet;
}

void QELApp::OnProductEdit()
{
    LythString strCaption = ResText(IDS_PRODUCT_EDIT_CAPTION);
    LythString strDir = QELRegistrySettings::GetArduneHome();
    strDir += ResText(IDS_FDF_WORK_DIR);
    CFileDialog dlg(TRUE, ".fdf", "*.fdf",
                    OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES,
                    "*.fdf|*.fdf||", NULL);
    // The structure keeps only the pointer, so strDir must stay alive and unchanged until DoModal
    // returns.
    dlg.m_ofn.lpstrInitialDir = strDir.GetString();
    if (dlg.DoModal() != IDOK)
        return;
    CStringList* pPaths = new CStringList;
    // Several files can be chosen, so each path is collected; a cancelled dialog has returned
    // before the list is allocated.
    for (POSITION pos = dlg.GetStartPosition(); pos != NULL;)
        pPaths->AddTail(dlg.GetNextPathName(pos));
    CFacilPropSheet* pSheet = new CFacilPropSheet(strCaption.GetString(), pPaths, nullptr, 0);
    pSheet->DoModal();
    delete pSheet;
    // Deleted after the sheet, which was given the pointer.
    delete pPaths;
}

void QELApp::OnUpdateProduct(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bAdminMode);
}

void QELApp::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void QELApp::OnKopHelp(WPARAM wParam, LPARAM lParam)
{
    // The message carries the help data in wParam and the WinHelp command in lParam.
    WinHelp(wParam, (UINT)lParam);
}

// ---------------------------------------------------------------------------
// Log window

void QELApp::CreateLogWindow()
{
    int cx = ::GetSystemMetrics(SM_CXSCREEN);
    int cy = ::GetSystemMetrics(SM_CYSCREEN);
    // The window takes the right half and the bottom 30 percent of the screen: at 1024 x 768 its
    // left edge is 512 and its top 537, the fraction being cut off.
    CRect rect((int)(cx * 0.5), (int)(cy * 0.7), cx, cy);
    QELLogFrame* pFrame = new QELLogFrame;
    // In an automation start the log window stands alone, without the main window as its parent.
    CWnd* pParent = m_bStartedByAutomation ? nullptr : m_pMainWnd;
    if (!pFrame->Create(NULL, LOG_WINDOW_TITLE, LOG_WINDOW_STYLE, rect, pParent, 0)) {
        // A frame whose window never existed is not deleted by the framework.
        delete pFrame;
        return;
    }
    // Stored only once the window exists, so a failed creation leaves LogText writing to the
    // debugger.
    m_pLogWnd = pFrame;
    pFrame->Invalidate();
    pFrame->UpdateWindow();
}

// Can be called at any stage, even without an application object or before the log window is made.
void QELApp::LogText(const LythString& strText)
{
    QELApp* pApp = GetApp();
    if (pApp && pApp->m_pLogWnd && ::IsWindow(pApp->m_pLogWnd->GetSafeHwnd())) {
        pApp->m_pLogWnd->AddText(strText);
        return;
    }
    // Without the log window the line goes to the debugger.
    AfxOutputDebugString(strText.GetString());
}

// ---------------------------------------------------------------------------
// Messages

// The message text of nMessage filled with args; the fallback texts are
// formatted with the number only (they take no caller arguments).
LythString QELApp::FormatMessageV(UINT nMessage, va_list args)
{
    LythString strFormat;
    if (strFormat.LoadMessage(nMessage, MESSAGE_FACILITY, 1)) {
        LythString strText;
        // The arguments are read as the message's own placeholders direct, so callers must pass
        // what that message number expects, in type and order.
        strText.FormatV(strFormat.GetString(), args);
        return strText;
    }
    // If string 153 cannot be loaded either, the built-in text is used: number 12 then gives
    // "Fatal Error Displaying Message 12".
    if (!strFormat.LoadString(IDS_ERROR_LOADING_MESSAGE_ID))
        strFormat = "Fatal Error Displaying Message %d";
    LythString strText;
    strText.Format(strFormat.GetString(), (int)nMessage);
    return strText;
}

int QELApp::ShowMessage(const LythString& strText, UINT nStyle)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    // Messages can come before the main window exists, as when the resource library fails to load;
    // the box then has no owner.
    HWND hOwner = pMainWnd ? pMainWnd->GetSafeHwnd() : NULL;
    LythString strCaption;
    strCaption.LoadString(IDS_APP_CAPTION_ID);
    // MB_OK is 0 as well, so a caller passing MB_OK also gets the warning icon with its OK button.
    if (nStyle == 0)
        nStyle = MB_ICONWARNING;
    return FxShowMessageBox(hOwner, strText.GetString(), strCaption.GetString(), nStyle);
}

int QELApp::DisplayMessage(UINT nMessage, UINT nStyle, ...)
{
    va_list args;
    va_start(args, nStyle);
    LythString strText = FormatMessageV(nMessage, args);
    va_end(args);
    // Answers the button pressed, which RunStartUp compares with IDYES.
    return ShowMessage(strText, nStyle);
}

int QELApp::DisplayMessageResult(UINT nMessage, const PimoResult& result, UINT nStyle, ...)
{
    va_list args;
    va_start(args, nStyle);
    LythString strText = FormatMessageV(nMessage, args);
    va_end(args);
    // Appended, not formatted: an error text may hold '%'.
    strText += "\n";
    strText += result.GetErrorText();
    return ShowMessage(strText, nStyle);
}

// For text that is already complete: it is shown as it stands, so a '%' in it does no harm.
int QELApp::DisplayText(const LythString& strText)
{
    return ShowMessage(strText, MB_ICONWARNING);
}
