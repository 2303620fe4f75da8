// Threads and the application: CWinThread (a thread with a message loop),
// CWinApp (the program's one application object, which is also its main
// thread), CCommandLineInfo, AfxBeginThread and the start of a program.
//
// A program defines exactly one global object of a CWinApp-derived class
// and links the object library framework_main (src/fxw_winmain.cpp), whose
// WinMain calls AfxWinMain:
//
//   AfxWinInit (handles, command line, the main thread's state)
//   -> InitApplication -> InitInstance -> Run (the message loop)
//   -> ExitInstance, whose result is the program's exit code.
//   When InitInstance answers FALSE the main window (if any) is destroyed
//   and ExitInstance's result ends the program without a message loop.
//
// A test program that drives windows without Run calls AfxWinInit itself
// (fxtest_main.cpp does) so that its main thread has the application as its
// current thread.
//
// Message loop of a thread (Run), the state machine of every framework
// thread:
//
//   idle:   no message waits: OnIdle(0), OnIdle(1), ... until OnIdle answers
//           FALSE (then wait for a message without idle work)
//   pump:   PumpMessage: GetMessage; WM_QUIT ends Run with ExitInstance();
//           otherwise PreTranslateMessage (thread messages to the thread's
//           ON_THREAD_MESSAGE entries, then every window from the target up
//           to the main window), and Translate/DispatchMessage for what
//           none of them handled.  A message that IsIdleMessage accepts
//           makes the next idle phase start again at count 0.
//
// Per-thread state: each thread has its own handle maps (fxwnd.h), its own
// current CWinThread (AfxGetThread) and its own main window
// (m_pMainWnd, AfxGetMainWnd), so several user-interface threads each run
// their own windows.  AfxGetApp is the one application object of the
// process on every thread.
#ifndef FXTHREAD_H
#define FXTHREAD_H

#include <windows.h>
#include "fxcore.h"
#include "fxcmd.h"
#include "fxwnd.h"

class CWinThread;
class CWinApp;
class CDocTemplate;
class CDocManager;
class CDocument;

typedef UINT (*AFX_THREADPROC)(LPVOID);

// A thread of the framework: a user-interface thread (its class overrides
// InitInstance; Run pumps its messages) or a worker (AFX_THREADPROC).
//
// Invariants:
// 1. m_hThread and m_nThreadID name the OS thread once CreateThread
//    succeeded; the object closes m_hThread when it is deleted.
// 2. m_bAutoDelete (default TRUE): the thread deletes its own object when
//    it ends.  With FALSE the creator owns the object and deletes it after
//    the thread ended (GetExitCodeThread no longer answers STILL_ACTIVE).
// 3. The thread's exit code is what Run (or the worker function) answered;
//    Run answers ExitInstance(), by default the WM_QUIT exit code.
//
// States: created (object only) -> CreateThread -> suspended or running ->
// InitInstance -> Run -> ExitInstance -> ended (exit code set).
class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();

    // Starts the OS thread.  The new thread first sets up its framework
    // state and message queue (so PostThreadMessage works as soon as this
    // returns); with CREATE_SUSPENDED it then stays suspended until
    // ResumeThread.  FALSE when the thread could not be created.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    // Answer the previous suspend count, or (DWORD)-1 on failure.
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
    }
    operator HANDLE() const { return FxIsNullObject(this) ? NULL : m_hThread; }

    // The thread's active window when one is set (in-place activation),
    // else its main window.
    virtual CWnd* GetMainWnd();

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Dispatches a thread message (hwnd null) to the ON_THREAD_MESSAGE
    // entries of the thread's map; TRUE when one took it.
    virtual BOOL DispatchThreadMessageEx(MSG* pMsg);
    // Idle work: count 0 sends WM_IDLEUPDATECMDUI to the main window and
    // its descendants; count 1 and above free the thread's temporary
    // objects.  Answers TRUE while more idle work is wanted (never, for
    // counts of 0 and above, in the base).
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages that should not start idle work again: WM_PAINT,
    // the caret timer, and a mouse move to the point of the last one.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    // A CException* that a message handler threw: WM_CREATE fails, WM_PAINT
    // validates, others are reported (a CUserException silently).  The
    // answer is the message's result.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    // Messages that Win32's own modal loops (message boxes, menus, common
    // dialogs) retrieve on this thread.  The default dispatches thread
    // messages to the thread's map so that they are not lost while such a
    // loop runs.  TRUE when the message was handled.
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
    // Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    // One message: GetMessage, then PreTranslateMessage or dispatch.
    // FALSE when WM_QUIT arrived.
    virtual BOOL PumpMessage();

    CWnd* m_pMainWnd;          // the thread's main window, or null
    CWnd* m_pActiveWnd;        // in-place active window, or null
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;
    MSG m_msgCur;              // the message being processed
    LPVOID m_pThreadParams;    // argument of a worker function
    AFX_THREADPROC m_pfnThreadProc;

protected:
    CPoint m_ptCursorLast;     // last WM_MOUSEMOVE point (IsIdleMessage)
    UINT m_nMsgLast;           // last mouse message (IsIdleMessage)

    DECLARE_MESSAGE_MAP()
};

// Creates a user-interface thread object of pThreadClass (which must be
// dynamically creatable and derive from CWinThread) and starts it.  Answers
// the object, or null when it cannot be made or started.
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Starts a worker thread running pfnThreadProc(pParam).
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                  DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Ends the calling framework thread with nExitCode (cleans up its state
// and, with m_bAutoDelete, its object).
[[noreturn]] void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

// The command line as the framework's parser reads it.
//
// Switches (a leading "/" or "-"): "Embedding" and "Automation" (either
// case) set m_bRunEmbedded / m_bRunAutomated and leave no shell command;
// "p" prints and "pt" prints to the printer, driver and port that follow;
// "dde" waits for DDE.  The first plain argument is the file to open.
class CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo();
    virtual ~CCommandLineInfo();

    // One argument: pszParam without its switch character, bFlag TRUE when
    // it had one, bLast TRUE for the last argument.
    virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);

    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        FileNothing = -1
    } m_nShellCommand;

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(LPCTSTR pszParam);
    void ParseParamNotFlag(LPCTSTR pszParam);
    void ParseLast(BOOL bLast);
};

// Splits a command line into arguments as the platform's C runtime does:
// blanks separate, double quotes group (and are dropped), a backslash
// escapes a quote.
void AFXAPI AfxSplitCommandLine(LPCTSTR lpszCmdLine, CStringArray& rArgs);

// The application: the program's main thread and its process-wide settings.
//
// Invariants:
// 1. One CWinApp exists per process; AfxGetApp answers it from every thread.
// 2. m_pszAppName, m_pszExeName and m_pszHelpFilePath are heap copies
//    (malloc) owned by the object; a program may free one and put its own
//    malloc'ed text in its place (the help file path), the destructor frees
//    whatever is there.
// 3. m_nWaitCursorCount >= 0; the wait cursor shows while it is above 0.
class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop; with no main window while the user controls the
    // program, it ends at once (nothing could ever post WM_QUIT).
    virtual int Run();
    // Count 0: the thread's idle work and TRUE (one more pass); count 1:
    // the thread's cleanup and FALSE.
    virtual BOOL OnIdle(LONG lCount);

    // The framework's message box for AfxMessageBox: owned by the main
    // window's active popup, captioned with the application's name.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // nCode 1 begins, -1 ends, 0 restores the wait cursor (counted).
    virtual void DoWaitCursor(int nCode);
    // Calls WinHelp for the help file m_pszHelpFilePath on the main window
    // (recorded instead when the test hook is on, fxtesthook.h).
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }
    // Remembers the size of the recently-used file list (the documents
    // part keeps the list itself).
    void LoadStdProfileSettings(UINT nMaxMRU = 4) { m_nMaxMRU = nMaxMRU; }
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // Hides the main window and its popups (before the program closes).
    void HideApplication();

    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(NULL, lpszIconName); }
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(NULL, lpszCursorName); }

    // Documents (defined by the documents part of the framework).
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();

    // Standard commands.
    afx_msg void OnAppExit();      // closes the main window
    afx_msg void OnHelpIndex();    // WinHelp(0, HELP_CONTENTS)
    afx_msg void OnHelpFinder();   // WinHelp(0, HELP_FINDER)
    afx_msg void OnHelpUsing();    // WinHelp(0, HELP_HELPONHELP)
    // Help on the current context and help mode (defined by the help part
    // of the framework).
    afx_msg void OnHelp();
    afx_msg void OnContextHelp();

    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;            // the arguments after the program name
    int m_nCmdShow;
    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName;
    LPCTSTR m_pszRegistryKey;
    UINT m_nMaxMRU;
    DWORD m_dwPromptContext;       // help context of the message box shown now, or 0
    BOOL m_bHelpMode;              // Shift+F1 help mode
    CDocManager* m_pDocManager;    // owned by the documents part

protected:
    LONG m_nWaitCursorCount;
    HCURSOR m_hcurWaitCursorRestore;

    friend BOOL AFXAPI AfxWinInit(HINSTANCE, HINSTANCE, LPTSTR, int);
    DECLARE_MESSAGE_MAP()
};

// The process's application object, or null before one is constructed.
CWinApp* AFXAPI AfxGetApp();
// The calling thread's framework thread object, or null.
CWinThread* AFXAPI AfxGetThread();
// The calling thread's main window (through GetMainWnd), or null.
CWnd* AFXAPI AfxGetMainWnd();
LPCTSTR AFXAPI AfxGetAppName();
// Posts WM_QUIT with nExitCode to the calling thread.
void AFXAPI AfxPostQuitMessage(int nExitCode);
// One message for the calling thread through its CWinThread's PumpMessage
// (or a plain Get/Translate/Dispatch without one).  FALSE on WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
// IsIdleMessage of the calling thread's CWinThread.
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);

// Sets up the application object and the calling (main) thread: instance
// and command line, application name and help file path, the thread's
// current CWinThread.  FALSE when there is no application object.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// The program's run (see the top of this file); answers the exit code.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();

// Whether the user controls the program (FALSE while it runs for an
// automation client only).  The command-line parser clears it for the
// embedding and automation switches; the automation half of the framework
// may set it again when the user takes over.
BOOL AFXAPI AfxOleGetUserCtrl();
void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl);
// Whether the application may end when its main window goes away (no
// automation object keeps it alive).  TRUE unless the automation half of
// the framework says otherwise.
BOOL AFXAPI AfxOleCanExitApp();

#endif
