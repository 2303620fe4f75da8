// QELViewerSession: one data viewer thread opened from the trace manager,
// with the logons and collection it shows.  The document's session list
// owns the sessions; the main frame asks each whether it may close.
//
// The viewer library is not part of this release: Start starts no thread
// yet, so a session answers CanClose from the thread it holds (none so
// far, or one a test gave it).  The thread, once there is one, is owned by the session.
//
// Invariants:
//   1. m_pThread is null or a thread object the session deletes;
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

    // Forgets a thread that has ended; a running one is left alone.  The
    // viewer thread itself is not in this release: a session without a
    // running thread says so and starts nothing.
    virtual void Start();
    // TRUE when no viewer thread runs (none, or its exit code is no longer
    // STILL_ACTIVE); otherwise asks the thread to close and answers FALSE.
    virtual BOOL CanClose();

    const CString& GetRepositoryLogon() const { return m_strRepositoryLogon; }
    const CString& GetDataLogon() const { return m_strDataLogon; }
    const CString& GetCollection() const { return m_strCollection; }
    int GetCollectionNumber() const { return m_nCollectionNumber; }

protected:
    // Asks the running thread to end its message loop.
    virtual void RequestClose();

    CWinThread* m_pThread;          // the viewer thread, null at first
    CString m_strRepositoryLogon;   // logon of the view definitions' database
    CString m_strDataLogon;         // logon of the formatted data's database
    CString m_strCollection;
    int m_nCollectionNumber;        // the formatter's number of the collection
};

#endif
