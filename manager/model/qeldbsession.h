// QELDbSession: one logged-on session of the database call interface, with
// the work counters that decide when the session really commits or rolls
// back.
//
// Work counting.  Every QELDbQuery counts one query work and every
// QELDbUpdate one update work from its construction until its work ends.
// Ending query work with kind K (commit or roll back) decrements the query
// counter; only when it went from 1 to 0 while no update work is open is
// the commit or roll-back call of kind K made.  Update work is the same with
// the counters exchanged.  So the session commits or rolls back only when
// the last open work of either kind ends, and the kind of that last end
// decides: inner statements opened while an outer update is in work change
// no transaction, and a query that ends while an update is open neither
// commits nor rolls back.
//
// Invariants:
//   1. both counters are >= 0; every end decrements its counter once,
//      whatever the call's result;
//   2. m_bLoggedOn is set by a successful Logon and cleared by a successful
//      Logoff; a session destroyed while logged on is logged off first
//      (result dropped);
//   3. m_ppHolder, set by a successful Logon, is the pointer variable that
//      holds this session; the destructor clears it.
//
//   4. m_bLost is set when a call answered that the contact with the server
//      is lost; the session then logs on again, with the connect text of
//      its Logon, when the next work begins while no work is open (the
//      work that met the loss ends first, so it never continues on a new
//      transaction).
//
// States: created --Logon ok--> logged on --Logoff ok--> logged off --delete;
// logged on --contact lost--> lost --next work, Logon ok--> logged on.
//
// Failures are PimoResults of cause 1 whose text is message 1 of "QELW"
// filled with the call interface's text of the return code.  Only the main
// thread uses a session; nothing is locked.
#ifndef QELDBSESSION_H
#define QELDBSESSION_H

#include "adu.h"
#include "lythstring.h"
#include "pimoresult.h"

class QELDbSession
{
public:
    QELDbSession();
    ~QELDbSession();
    QELDbSession(const QELDbSession&) = delete;
    QELDbSession& operator=(const QELDbSession&) = delete;

    // Logs on with the connect text "user/password@service".  Success sets
    // the logged-on flag and remembers ppHolder; failure answers the
    // session failure.
    PimoResult Logon(QELDbSession** ppHolder, const LythString& strConnect);
    PimoResult Logoff();
    // The commit and roll-back calls themselves (no work counting).
    PimoResult Commit();
    PimoResult Rollback();

    void BeginQueryWork();
    void BeginUpdateWork();
    // End one work with commit (true) or roll back (false); the call is
    // made only when this was the last open work (see the top).
    PimoResult EndQueryWork(bool bCommit);
    PimoResult EndUpdateWork(bool bCommit);
    // For a statement whose end already failed at the server: makes the
    // call of that kind when no work is open, else answers success.
    PimoResult EndIdleWork(bool bCommit);

    // The session failure of the logon area's return code.
    PimoResult FormatError() const;
    // The session failure of return code nCode.
    PimoResult FormatError(int nCode) const;
    // Message 1 of "QELW" filled with strDetail, as cause 1.
    static PimoResult DatabaseFailure(const LythString& strDetail);
    // The failure of a statement that has no session (not logged on).
    static PimoResult NoSessionFailure();
    // The call interface's text of return code nCode ("ADU-nnnnn: ...").
    LythString ErrorText(int nCode) const;

    bool IsLoggedOn() const { return m_bLoggedOn; }
    // The contact with the server was lost and not yet restored.
    bool IsLost() const { return m_bLost; }
    int GetQueryWork() const { return m_nQueryWork; }
    int GetUpdateWork() const { return m_nUpdateWork; }
    AduLogonArea* GetLogonArea() { return &m_lda; }

private:
    AduLogonArea m_lda;         // 64 bytes, handed to the call interface
    AduHostArea m_hda;          // 256 bytes, handed to the call interface
    bool m_bLoggedOn;
    int m_nQueryWork;           // open query works (QELDbQuery), starts 0
    int m_nUpdateWork;          // open update works (QELDbUpdate), starts 0
    QELDbSession** m_ppHolder;  // the variable that holds this session, or null
    LythString m_strConnect;    // the connect text of the last successful Logon
    mutable bool m_bLost;       // see invariant 4

    // Logs on again after a lost contact (invariant 4).
    void ReopenIfLost();
};

#endif
