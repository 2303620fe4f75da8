// ShiftDeskApp: the console tool launcher's application object, its
// command-line parser and its DEBUG dialog.
//
// One straight run, all of it inside InitInstance, which always answers
// FALSE (the program ends without a message loop, with ExitInstance's
// code):
//
//   OLE -> server shell template and class factory -> main frame (never
//   shown) -> command line -> server registration, new empty document ->
//   GetLogon (console) -> Launch: BuildCommandLine (registry, executable
//   search, command line) -> [DEBUG dialog] -> CreateProcess -> end.
//
// Exit codes (m_nExitCode, ExitInstance's answer):
//   0 the Java tool was started
//   1 Exit in the DEBUG dialog
//   2 OLE or the main frame could not be set up
//   3 a registry key or value is missing or not text (its message shown)
//   4 the executable was not found (its message shown)
//   5 the command line is longer than the system starts (message shown)
//   6 the process could not be started (message shown)
#ifndef SHIFTDESKAPP_H
#define SHIFTDESKAPP_H

#include "fxext.h"
#include "fxole.h"

#include "shiftdeskcmdline.h"

enum ShiftDeskExitCode
{
    kShiftDeskStarted = 0,
    kShiftDeskCancelled = 1,
    kShiftDeskSetupFailed = 2,
    kShiftDeskRegistryFailed = 3,
    kShiftDeskNotFound = 4,
    kShiftDeskTooLong = 5,
    kShiftDeskStartFailed = 6
};

// The application.
//
// Invariants:
// 1. The four logon members are all empty unless GetLogon took them from
//    a console that answered TRUE.
// 2. m_nExitCode is kShiftDeskStarted until a step fails or the user
//    exits; the first failure's code stays.
class ShiftDeskApp : public CWinApp
{
public:
    ShiftDeskApp();

    BOOL InitInstance() override;
    // m_nExitCode.
    int ExitInstance() override;

    // The repository logon from the running console ("ArduneQVXConsole",
    // method "GetRepLogonInfo"); TRUE when the console answered TRUE and
    // the four texts were taken.  Any failure answers FALSE and leaves the
    // members empty.
    BOOL GetLogon();
    // The text value strValueName (empty: the default value) of key
    // strKey under HKEY_CLASSES_ROOT, opened for reading, of at most 8192
    // bytes.  FALSE when the key cannot be opened, the value is missing,
    // longer, or not text (REG_SZ or REG_EXPAND_SZ, taken as stored).
    BOOL ReadRegistryString(const CString& strKey, const CString& strValueName, CString& strValue);
    // The Java command line into strCommandLine; FALSE (with its message
    // shown and m_nExitCode set) when a registry value is missing or the
    // executable is not found.
    BOOL BuildCommandLine(CString& strCommandLine);
    // Builds, shows the DEBUG dialog when asked, starts the tool.
    void Launch();

    CString m_strUser;
    CString m_strPassword;
    CString m_strService;
    CString m_strConnectAs;
    BYTE m_bDebug;
    BYTE m_bTrace;
    CString m_strContextService;
    CString m_strContextType;
    COleTemplateServer m_server;

    int m_nExitCode;

protected:
    // Shows "Invalid or Missing Key: <key>\<value name>" with a stop icon.
    void ReportMissingKey(const CString& strKey, const CString& strValueName);
    // The written form of the password and its place in the command line
    // BuildCommandLine made last (for the DEBUG dialog's mask).
    int m_nPasswordPos;
    int m_nPasswordLen;
    CString m_strWrittenPassword;

    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

// The launcher's parser: "service=" and "type=" parameters (lower-case
// keys, no switch character), the switches TRACE and DEBUG in any case.
// Everything else, the framework's own switches too, is ignored.
class ShiftDeskCommandLineInfo : public CCommandLineInfo
{
public:
    explicit ShiftDeskCommandLineInfo(ShiftDeskApp* pApp) : m_pApp(pApp) {}
    void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) override;

private:
    ShiftDeskApp* m_pApp;
};

// The DEBUG dialog (template 133): the command line in edit 1000.
class ShiftDeskStartupDlg : public CDialog
{
public:
    explicit ShiftDeskStartupDlg(CWnd* pParent = NULL);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strCommandLine;
};

#endif
