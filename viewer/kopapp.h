// KopApp: the user-interface thread of one opened collection, and the
// library's exported interface to its hosts.
//
// A host creates the thread suspended from KopApp::classKopApp, gives it the
// collection and both logons through the setters, resumes it, and from then
// on touches it only through CloseThread and the thread's exit code.  The
// thread opens the collection window (document template 2328) and runs its
// own message loop until the window's Close or WM_CLOSE posts WM_QUIT, or
// until it finds the close request set with its queue drained.
//
// Invariants:
//   1. The three texts and the number are written only while the thread is
//      suspended; afterwards only the close request changes from outside.
//   2. m_bCloseRequested is set before the wake-up is posted, so a loop
//      woken by it always sees the request.
//   3. m_pDocTemplate is created by InitInstance and deleted by
//      ExitInstance, after the document it holds has been closed.
#ifndef KOPAPP_H
#define KOPAPP_H

#include "framework.h"

#include <atomic>

// The help request a viewer posts to the host application's thread:
// wParam the help data (a context or 0), lParam HELP_CONTEXT or HELP_FINDER.
#define WM_KOP_HELP 0x0BD1

class KopApp : public CWinThread {
    DECLARE_DYNCREATE(KopApp)
public:
    KopApp();
    ~KopApp() override;

    void SetCollectionDetails(const CString& strName, int nNumber);
    void SetCredentials(const CString& strTargetLogon);
    void SetRepositoryCredentials(const CString& strRepositoryLogon);
    // Kept for hosts that call it; nothing reads the value.
    void SetInitalView(int nView);
    // Called on the host's thread: sets the close request, then wakes the
    // thread's loop with WM_ACTIVATEAPP (wParam 1).  The thread ends once
    // its queue is empty; open dialogs are not asked anything.
    void CloseThread();

    BOOL InitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    // Closes the collection document (and with it the window and both
    // connections) when it is still open, deletes the template and empties
    // the texts.
    int ExitInstance() override;
    BOOL ProcessMessageFilter(int code, LPMSG lpMsg) override;

    const CString& GetCollectionName() const { return m_strCollectionName; }
    int GetCollectionNumber() const { return m_nCollectionNumber; }
    const CString& GetTargetLogon() const { return m_strTargetLogon; }
    const CString& GetRepositoryLogon() const { return m_strRepositoryLogon; }
    BOOL IsCloseRequested() const { return m_bCloseRequested.load() != 0; }

    CSingleDocTemplate* m_pDocTemplate;   // the collection window's template, owned
    std::atomic<int> m_bCloseRequested;   // 1 once a host asked the thread to end
    CString m_strCollectionName;
    int m_nCollectionNumber;              // COLLECTION_NUMBER of the formatted rows
    CString m_strTargetLogon;             // "user/password@service" of the formatted data
    CString m_strRepositoryLogon;         // the same for the view definitions
    int m_nInitialView;

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

// Starts a viewer as a host would (auto-delete left on) and answers the
// resume result, 1 on success.  When the thread cannot be created, *ppThread
// becomes null and the answer is (DWORD)-1, what a failed resume answers.
extern "C" DWORD KopAppLaunchViewer(KopApp** ppThread, LPCTSTR lpszRepositoryLogon, LPCTSTR lpszTargetLogon,
                                    LPCTSTR lpszCollectionName, int nCollectionNumber);

// Loads nothing and answers 1 once the library has joined the host's
// framework state; a host calls it before its first viewer so that the
// library is loaded as a module.
extern "C" int KopLibraryInit(void);

// Posts WM_KOP_HELP (data, command) to the host application's thread with
// the wait cursor shown meanwhile; a failed post is not reported.
BOOL PostKopHelpToHost(DWORD_PTR dwData, UINT nCmd);

// The viewer thread that runs the calling code, or null on another thread.
KopApp* KopGetApp();

#endif
