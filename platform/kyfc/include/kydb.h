// kyfc's database connections, transactions and streams over platform/sql.
//
// Connections are per calling thread: each thread has at most one target
// (formatted data) and one repository connection, made by ConnectToTarget /
// ConnectToRepository with a logon string "user/password@service" that goes
// to platform/sql unchanged.  A connection that its thread leaves open is
// closed (its open transaction rolled back) when the thread ends.
//
// Transactions nest per connection.  The outermost active transaction owns
// the connection's database transaction: only its Commit commits; an inner
// Commit only ends the inner transaction.  Rollback at any level, and the
// destruction of a transaction that is still active, rolls back the whole
// database transaction of the connection (the enclosing transactions stay
// active, with nothing of their earlier work left).  A committed sequence
// draw is visible (CURRVAL) to the next transaction of the connection.
//
// Statements are written in the system's dialect; the k-th value of a bind
// list is `:k`, the k-th value of a define list receives the k-th column.
// Several streams may be open at once on one connection.  Every database
// call first checks the calling worker thread's cancel request (kyut.h) and
// throws KYEX_Exception 7011 when it is set and cancel is enabled.
// Failures throw KYEX_DatabaseException (status 7011) with the server's code
// and text on the message stack.
//
// A connection whose server session ended under it (a call answered 3113,
// the contact lost) is logged on again, with the logon it was made with,
// when its next outermost transaction begins; the transaction that met the
// loss ends on the old session, whose work the server rolled back.
#ifndef KYDB_H
#define KYDB_H

#include "kyex.h"
#include "kyst.h"
#include "qelsql.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>


class KYDB_ReadWriteTxn;
class KYDB_Txn;
struct KyThreadState;

// The viewer's records of its two connections: the logon text and a
// connected flag (0 or 1).
struct KYDB_TargetConnection {
    KYST_String m_strLogon;
    int m_bConnected = 0;
};
struct KYDB_RepositoryConnection {
    KYST_String m_strLogon;
    int m_bConnected = 0;
};

class KYDB_Connection {
public:
    // Connects the calling thread, replacing (closing) a connection it
    // already has, which must then hold no transaction object any more.
    // Throws KYEX_DatabaseException when the logon fails.
    static void ConnectToTarget(const KYST_String& logon);
    static void ConnectToRepository(const KYST_String& logon);
    // Closes the calling thread's connection, rolling back what it left
    // open; nothing happens without one.
    static void DisconnectTarget();
    static void DisconnectRepository();
    // The calling thread's connection; throws KYEX_Exception 7011 when it
    // has none.
    static KYDB_Connection& Target();
    static KYDB_Connection& Repository();
    static bool IsTargetConnected();
    static bool IsRepositoryConnected();

    // A new read-write transaction on this connection; the caller deletes it.
    KYDB_ReadWriteTxn* StartReadWriteTxn();
    // Commits the connection's open database transaction, whatever nests.
    void Commit();

    // The session underneath (platform/sql).
    qelsql::Session& Session() { return *m_session; }
    ~KYDB_Connection();

private:
    friend class KYDB_Txn;
    friend class KYDB_Stream;
    KYDB_Connection(std::unique_ptr<qelsql::Session> session, const KYST_String& logon);
    static std::unique_ptr<KYDB_Connection> Open(const KYST_String& logon, const char* which);
    // Notes a failure that says the server's end of the session is gone.
    void NoteFailure(const qelsql::Error& err);
    // A lost session with no transaction open: logs on again (a refused
    // logon leaves it lost, so the next work fails as it would have).
    void ReopenIfLost();

    std::unique_ptr<qelsql::Session> m_session;
    KYST_String m_logon;   // what the session was logged on with
    int m_depth = 0;       // active transactions
    bool m_lost = false;   // a call answered 3113 since the last logon
};

// A cursor over the rows of one query.  Fetch reads the next row into the
// define values: 7083 a row, 7146 no more rows (the defines keep their last
// values).  Owned by the transaction that opened it.
class KYDB_Stream {
public:
    int Fetch();
    ~KYDB_Stream();

private:
    friend class KYDB_Txn;
    KYDB_Stream(KYDB_Connection& connection, std::unique_ptr<qelsql::Statement> st, KYLI_List* defines,
                const KYST_String& sql);

    KYDB_Connection& m_connection;
    std::unique_ptr<qelsql::Statement> m_st;
    std::vector<KYVA_Value*> m_values;   // the defines, resolved when the stream opened
    KyThreadState* m_thread;             // the opening thread's state (its cancel request)
    KYST_String m_sql;
    qelsql::Error m_err;                 // reused by every Fetch
    bool m_done = false;
};

// States: active (from construction) --Commit / Rollback--> ended; the
// destructor of an active transaction rolls back.  Streams opened on it are
// closed at its end.
class KYDB_Txn {
public:
    virtual ~KYDB_Txn();

    // Runs a query with binds (may be null) and opens a stream over it into
    // defines (may be null).  Throws on failure.
    KYDB_Stream* OpenStream(const KYST_String& sql, KYLI_List* binds, KYLI_List* defines);
    // Closes (deletes) a stream of this transaction.
    void CloseStream(KYDB_Stream* stream);
    // Reads the first row only: 7083 when a row was read, 7146 when none.
    int Select(const KYST_String& sql, KYLI_List* binds, KYLI_List* defines);
    void Commit();
    void Rollback();
    bool IsActive() const { return m_active; }
    // Ends the transaction without touching the database (a routine that
    // failed inside a block leaves the undoing to the block).
    void Abandon();
    KYDB_Connection& Connection() { return m_connection; }

protected:
    explicit KYDB_Txn(KYDB_Connection& connection);
    // Runs a changing statement; answers the rows it changed.
    int64_t Run(const KYST_String& sql, KYLI_List* binds);

private:
    void End();
    KYDB_Stream* Open(const KYST_String& sql, KYLI_List* binds, KYLI_List* defines, bool batches);
    // Prepares, binds and runs sql; stream: a query read in batches.
    std::unique_ptr<qelsql::Statement> Prepare(const KYST_String& sql, KYLI_List* binds, bool stream);

    KYDB_Connection& m_connection;
    bool m_active = true;
    bool m_outermost;
    std::vector<std::unique_ptr<KYDB_Stream>> m_streams;
};

class KYDB_ReadOnlyTxn : public KYDB_Txn {
public:
    explicit KYDB_ReadOnlyTxn(KYDB_Connection& connection) : KYDB_Txn(connection) {}
};

class KYDB_ReadWriteTxn : public KYDB_Txn {
public:
    explicit KYDB_ReadWriteTxn(KYDB_Connection& connection) : KYDB_Txn(connection) {}
    // Runs a statement, a procedural block among them; count (when given)
    // gets the rows it changed.  Answers 7083.
    int ExecuteSql(const KYST_String& sql, KYLI_List* binds, int* count = nullptr);
    // Runs a DELETE; answers 7083.
    int Delete(const KYST_String& sql, KYLI_List* binds);
};

// A stored routine that blocks ("BEGIN name(...); END;") call on the SQLite
// back end, where the server keeps none (on PostgreSQL the routine's script
// makes a function).  It runs in the calling thread inside txn, a read-write
// transaction nested in the block's own, so it commits nothing; args holds
// the block's literal arguments as KYVA_Float and KYST_String values.  It
// fails by throwing a kyfc exception.
using KYDB_Routine = std::function<void(KYDB_ReadWriteTxn& txn, const KYLI_List& args)>;
void KYDB_RegisterSqliteRoutine(const KYST_String& name, KYDB_Routine routine);

// Refuses (KYEX_Exception 7011, before any statement runs) a table or column
// name from data that is not a plain identifier.
void KYDB_CheckName(const KYST_String& name);

#endif
