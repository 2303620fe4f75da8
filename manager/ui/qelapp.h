// QELApp: the trace manager's one application object, and the message and
// log helpers that every part of the program, model code included, calls by
// name.
//
// Start.  InitInstance (before the message loop) loads the language
// resource library, refuses a second instance, initialises OLE, takes the
// repository logon from the console, builds the document template and,
// unless the console started the program by automation, creates the
// document and posts the main frame the deferred start; StartUp (the
// deferred start, run once) connects the repository and fills the
// navigator.
//
//   constructed --InitInstance--> initialised --StartUp--> started
//                                    (embedded: StartUp when the console
//                                     calls SetLogonInfoEx)
//   any state --ExitInstance--> ended (repository disconnected, library freed)
//
// Messages.  Every user message is a numbered text of the message facility
// "QELW" (a printf format filled with the caller's arguments), shown in a
// message box captioned with string 165 and owned by the current thread's
// main window when there is one.  A style of 0 means MB_ICONWARNING with an
// OK button.  A number missing from the message file shows string 153
// "Error Loading Message %d", or the literal "Fatal Error Displaying Message
// %d" when that string is missing too, formatted with the number.
//
// Log.  LogText writes one line to the log window while it exists (only
// with /L); otherwise the line goes to the debug output.
//
// The helpers are static so that code without windows can call them through
// this class without an application object at hand; model tests link
// recording stand-ins of exactly these functions instead of this file.
//
// Invariants:
//   1. the repository logon texts are held in memory only;
//   2. the three flags (administrator mode, started by automation,
//      credentials missing) are set during InitInstance only;
//   3. m_pLogWnd is null until the log window is created and again once the
//      user closed it;
//   4. StartUp does its work at most once per run (m_bStartUpDone).
#ifndef QELAPP_H
#define QELAPP_H

#include "fxwin.h"
#include "lythstring.h"
#include "pimoresult.h"

// The help request a data viewer thread posts to the main thread.
#define WM_KOP_HELP 0x0BD1

class QELLogFrame;
class ConsoleDriver;
class CStringList;
class COleTemplateServer;

class QELApp : public CWinApp
{
public:
    QELApp();
    ~QELApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    // The deferred start; TRUE on success.  Runs once: a later call (a
    // second SetLogonInfoEx from the console) answers the first result, a
    // call while it still runs answers TRUE and leaves the decision to it.
    BOOL StartUp();
    // StartUp runs now (further up the stack).
    BOOL IsStartUpRunning() const { return m_bStartUpRunning; }
    // Loads "qelr", makes it the resource source and chooses the help file.
    // FALSE after message 22.
    BOOL LoadResourceLibrary();
    // TRUE (after message 27, the other window brought to the front) when
    // a window titled string 57344 exists.
    static BOOL IsAlreadyRunning();
    // The single-instance rule of the start: a start by the console's
    // automation call (bEmbedded) is always served by this new process;
    // otherwise IsAlreadyRunning.
    static BOOL RefuseSecondInstance(BOOL bEmbedded);
    // Administrator mode without a repository logon: removes the
    // repository commands from the main window's menu bar.
    void PruneRepositoryMenus();
    // User mode: the Product popup keeps only Discovery.
    void PruneProductMenu();
    // Creates the log window in the lower right part of the screen.
    void CreateLogWindow();

    // The switch search of the command line: /L and /A anywhere as plain
    // substrings, either case, once the framework's own switches
    // (/Automation, -Automation, /Embedding, -Embedding) are left out.
    static void FindSwitches(LPCTSTR lpszCmdLine, BOOL& bLog, BOOL& bAdmin);

    // The application object, or null.
    static QELApp* GetApp();
    static BOOL IsAdminMode();
    static BOOL HasNoCredentials();
    static BOOL IsStartedByAutomation();
    // The repository connect text: user, then "/" and the password when
    // not empty, then "@" and the service when not empty.  With an empty
    // user the previous text (empty at first).
    static LythString GetConnectString();
    static void GetRepositoryCredentials(LythString& strUser, LythString& strPassword, LythString& strService,
                                         LythString& strFourth);
    static LythString GetRepositoryUser();
    static LythString GetVersionText();
    // The log window, or null.
    QELLogFrame* GetLogWindow() const { return m_pLogWnd; }
    // The help file chosen at start, with its window suffix.
    const CString& GetHelpFilePath() const { return m_strHelpFilePath; }
    // The log frame tells the application it is going away.
    void OnLogWindowDestroyed() { m_pLogWnd = nullptr; }

    // Message nMessage of "QELW" formatted with the printf arguments; style
    // 0 becomes MB_ICONWARNING.  Answers the button pressed (IDOK, IDYES...).
    static int DisplayMessage(UINT nMessage, UINT nStyle, ...);
    // As DisplayMessage, then "\n" and the error text of result.
    static int DisplayMessageResult(UINT nMessage, const PimoResult& result, UINT nStyle, ...);
    // strText as it is, with the program's caption and MB_ICONWARNING.
    static int DisplayText(const LythString& strText);
    // One line (the text as given, usually ending in "\n") to the log.
    static void LogText(const LythString& strText);

    // The commands the application handles.
    afx_msg void OnAppAbout();
    afx_msg void OnPreferences();
    afx_msg void OnProductCreate();
    afx_msg void OnProductEdit();
    afx_msg void OnUpdateProduct(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    // WM_KOP_HELP from a data viewer thread: WinHelp(wParam, lParam).
    afx_msg void OnKopHelp(WPARAM wParam, LPARAM lParam);

    // The console client.  No console object is kept: each helper attaches
    // to the running console anew and releases it when it ends.
    //
    // Attaches driver to the running "ArduneQVXConsole" (not running or not
    // registered: FALSE without a message).
    static BOOL AttachConsole(ConsoleDriver& driver);
    // Fills the repository user, password, service and fourth text from the
    // console's GetRepLogonInfo.
    BOOL InitRepLogonInfo();
    // GetPreferredCredentials("DATABASE", strDatabase, ...).
    static BOOL GetPreferredCredentials(CString strDatabase, CString& strUser, CString& strPassword,
                                        CString& strThird);
    // GetObjectList("DATABASE", ...): pResult receives an array of names.
    static BOOL DiscoverDatabases(VARIANT* pResult);
    // Creates, fills and commits one console job.  params holds the script
    // parameters, the operation word first.  nSecretParam is the 0-based
    // position of a parameter that carries a password (masked in the log),
    // or -1.  *pJobID receives the console's job id.
    static BOOL CreateTavoJob(const LythString& strJobName, const LythString& strScript,
                              const LythString& strInputFile, const LythString& strSchedule,
                              const LythString& strNode, const LythString& strUser,
                              const LythString& strPassword, BOOL bBatch, BOOL bReadOnly,
                              const CStringList& params, LONG* pJobID, int nSecretParam = -1);
    // Deletes the collection's started console job.
    static BOOL DeleteTavoJob(LythString strCollection, int nCollectionID);

protected:
    LythString m_strRepositoryUser;      // first text of the console's repository logon
    LythString m_strRepositoryPassword;  // second text; in memory only, never written anywhere
    LythString m_strRepositoryService;   // third text
    LythString m_strRepositoryFourth;    // fourth text; handed out, used nowhere
    LythString m_strConnectString;       // last text built for the repository manager
    QELLogFrame* m_pLogWnd;              // the log window, null until created
    LythString m_strVersion;             // "1.5.5"
    BOOL m_bAdminMode;                   // switch /A
    CString m_strHelpFilePath;           // the help file chosen at start, with ">concept"
    HINSTANCE m_hResourceLibrary;        // the language resource library, or null
    BOOL m_bStartedByAutomation;         // embedding or automation switch given
    BOOL m_bNoCredentials;               // the console handed over no repository logon
    COleTemplateServer* m_pServer;       // connects the document template to OLE
    BOOL m_bStartUpDone;                 // StartUp ran (see invariant 4)
    BOOL m_bStartUpResult;               // and its answer
    BOOL m_bStartUpRunning;              // StartUp has not returned yet

    DECLARE_MESSAGE_MAP()

private:
    // The steps of StartUp; a failure sets m_bStartUpResult to FALSE.
    BOOL RunStartUp();
    static int ShowMessage(const LythString& strText, UINT nStyle);
    static LythString FormatMessageV(UINT nMessage, va_list args);
};

#endif
