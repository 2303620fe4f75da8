// QELViewerSession: one data viewer thread opened from the trace manager,
// with the logons and collection it shows.  The document's session list
// owns the sessions; the main frame asks each whether it may close.
//
// The viewer thread runs in the data viewer library (QELKOP); the session
// creates it with auto-delete off and owns the thread object.
//
// Invariants:
//   1. m_pThread is null or a thread object the session deletes, once its
//      thread has ended;
//   2. the logon texts are held in memory only.
#ifndef QELVIEWERSESSION_H
#define QELVIEWERSESSION_H

#include "fxext.h"

class QELViewerSession : public CObject
{
public:
    QELViewerSession(const CString& strRepositoryLogon, const CString& strDataLogon,
                     const CString& strCollection, int nCollectionNumber);
    ~QELViewerSession() override;

    // Forgets a thread that has ended; a running one is left alone.
    // Otherwise starts a viewer thread for the collection: created
    // suspended, auto-delete off, given the collection and both logons,
    // then resumed.  A thread that cannot be created leaves the session
    // without one.
    virtual void Start();
    // TRUE when no viewer thread runs (none, or its exit code is no longer
    // STILL_ACTIVE); otherwise asks the thread to close (KopApp::CloseThread)
    // and answers FALSE.
    virtual BOOL CanClose();
    // The thread's object, or null (for tests and the close order).
    CWinThread* GetThread() const { return m_pThread; }

    const CString& GetRepositoryLogon() const { return m_strRepositoryLogon; }
    const CString& GetDataLogon() const { return m_strDataLogon; }
    const CString& GetCollection() const { return m_strCollection; }
    int GetCollectionNumber() const { return m_nCollectionNumber; }

protected:
    CWinThread* m_pThread;          // the viewer thread (a KopApp), null at first
    CString m_strRepositoryLogon;   // logon of the view definitions' database
    CString m_strDataLogon;         // logon of the formatted data's database
    CString m_strCollection;
    int m_nCollectionNumber;        // the formatter's number of the collection
};

#endif
