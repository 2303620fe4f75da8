/*
 * Starts the host and decides how it runs. InitInstance prepares the library, OLE and the help
 * path, then ties the document template to an automation factory. After that it either waits for
 * an OLE client or opens a new document, whose OnNewDocument does the logon. Help requests arrive
 * as thread messages and end in WinHelp, which uses the path set by SetHelpPath.
 */
#include "lumappapp.h"

#include "kopapp_res.h"
#include "lumappdlg.h"
#include "lumappdoc.h"
#include "lumappmfm.h"
#include "lumappviewer.h"
#include "lumappvw.h"
#include "quibutility.h"

#include "kyfc.h"

#include "fxdoc.h"
#include "fxmsgbox.h"
#include "fxocc.h"
#include "fxres.h"

#include <stdlib.h>
#include <string.h>

BEGIN_MESSAGE_MAP(LumappApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_THREAD_MESSAGE(WM_KOP_HELP, OnKopHelp)
    ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_FINDER, CWinApp::OnHelpFinder)
    ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
    ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpFinder)
END_MESSAGE_MAP()

LumappApp::LumappApp()
{
    LythString::InitializeCoreAndNls();
}

BOOL LumappApp::SetHelpPath()
{
    LythString strHelp = QuibCoreUtility::GetLanguageFile("qelh", "hlp");
    // A language other than US falls back to the US help file when its own is missing; the US name
    // is used without a check.
    if (QuibCoreUtility::GetLanguageSymbol() != "US" &&
        ::GetFileAttributesA(strHelp.GetString()) == INVALID_FILE_ATTRIBUTES)
        strHelp = "qelhUS.hlp";
    // Added after the file check, since the name with this suffix is no file name: WinHelp reads
    // the part after ">" as the window to use.
    strHelp += ">concept";
    m_strHelpPath = strHelp.GetString();
    // The framework's copy is as long as the path: nothing is cut.
    free((void*)m_pszHelpFilePath);
    m_pszHelpFilePath = strdup(m_strHelpPath);
    return TRUE;
}

BOOL LumappApp::InitInstance()
{
    KyfcInit();
    if (!AfxOleInit()) {
        CString str;
        str.LoadString(IDS_KOP_OLE_INIT_FAILED);
        AfxMessageBox(str, MB_OK);
        return FALSE;
    }
    SetHelpPath();
    AfxEnableControlContainer();
    Enable3dControls();
    LoadStdProfileSettings(4);

    CSingleDocTemplate* pTemplate = new CSingleDocTemplate(
        IDR_KOP_MAINFRAME, RUNTIME_CLASS(LumappDoc), RUNTIME_CLASS(LumappMainFrame), RUNTIME_CLASS(LumappView));
    AddDocTemplate(pTemplate);
    m_server.ConnectTemplate(CLSID_LumappDoc, pTemplate, TRUE);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Started by an OLE client, the program registers its class factories and opens no document or
    // logon dialog here; the client's request creates the document.
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated) {
        COleTemplateServer::RegisterAll();
        return TRUE;
    }
    m_server.UpdateRegistry(OAT_DISPATCH_OBJECT);
    COleObjectFactory::UpdateRegistryAll();
    // Nothing on the command line names a file or a print job: what is
    // there is a logon for the document, which always starts new.
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
    // A cancelled logon makes OnNewDocument return FALSE; that result comes back through here and
    // ends the program.
    return ProcessShellCommand(cmdInfo);
}

void LumappApp::OnAppAbout()
{
    LumappAboutDlg dlg;
    dlg.DoModal();
}

void LumappApp::OnKopHelp(WPARAM wParam, LPARAM lParam)
{
    WinHelp(wParam, (UINT)lParam);
}
