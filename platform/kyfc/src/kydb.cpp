// Connections, transactions and streams (kydb.h) over platform/sql.
#include "kydb.h"

#include "kystate.h"
#include "kyut.h"
#include "qelsql.h"

namespace {

// Building the exception also puts two texts on the thread's message stack: what, then the
// server's code and detail.
[[noreturn]] void ThrowDatabase(const std::string& what, const qelsql::Error& err)
{
    throw KYEX_DatabaseException(KYST_String(what), err.code, KYST_String(err.detail));
}

// The start of a statement for a message (statements may be long).
std::string Quote(const KYST_String& sql)
{
    const size_t kShown = 200;
    const std::string& s = sql.Str();
    return "\"" + (s.size() > kShown ? s.substr(0, kShown) + "..." : s) + "\"";
}

// Positions count from 1. A position outside the list and an element that is no value end in the
// same exception, so callers use the result without a test.
KYVA_Value* ValueAt(const KYLI_List& list, int pos, const char* what)
{
    KYEL_Element* e = list.Lookup(pos);
    KYVA_Value* v = e ? e->AsValue() : nullptr;
    if (!v) throw KYEX_Exception(KY_STATUS_FAILED, KYST_String(std::string(what) + " " + std::to_string(pos) +
                                                               " is not a value"));
    return v;
}

}  // namespace

// ---- connections -----------------------------------------------------------

KYDB_Connection::KYDB_Connection(std::unique_ptr<qelsql::Session> session, const KYST_String& logon)
    : m_session(std::move(session)), m_logon(logon)
{
}

KYDB_Connection::~KYDB_Connection() = default;

// Throws rather than answering null when the logon is refused. The logon text is kept in the
// connection because ReopenIfLost logs on with it again.
std::unique_ptr<KYDB_Connection> KYDB_Connection::Open(const KYST_String& logon, const char* which)
{
    KYUT_Workbench::CheckCancelled();
    qelsql::Error err;
    std::unique_ptr<qelsql::Session> s = qelsql::Session::Logon(logon.Str(), &err);
    if (!s) ThrowDatabase(std::string("cannot connect to the ") + which + " database", err);
    return std::unique_ptr<KYDB_Connection>(new KYDB_Connection(std::move(s), logon));
}

// Only marks the connection. The new logon waits for ReopenIfLost, which runs as a transaction
// starts, so a failure inside a transaction does not swap the session under its open statements.
void KYDB_Connection::NoteFailure(const qelsql::Error& err)
{
    if (err.code == qelsql::kLostContact) m_lost = true;
}

// Acts at depth 0 only, because a new session would not hold the work or the statements of a
// transaction already open on the old one. A failed logon is not reported here: m_lost stays set
// and the old session stays in place, so the next outermost transaction tries again.
void KYDB_Connection::ReopenIfLost()
{
    if (!m_lost || m_depth != 0) return;
    qelsql::Error err;
    std::unique_ptr<qelsql::Session> s = qelsql::Session::Logon(m_logon.Str(), &err);
    if (!s) return;
    m_session = std::move(s);
    m_lost = false;
}

void KYDB_Connection::ConnectToTarget(const KYST_String& logon)
{
    // The old connection goes first, so a failed logon leaves the thread without a target and
    // Target() then throws.
    KyThisThread().target.reset();
    KyThisThread().target = Open(logon, "target");
}

void KYDB_Connection::ConnectToRepository(const KYST_String& logon)
{
    KyThisThread().repository.reset();
    KyThisThread().repository = Open(logon, "repository");
}

void KYDB_Connection::DisconnectTarget() { KyThisThread().target.reset(); }
void KYDB_Connection::DisconnectRepository() { KyThisThread().repository.reset(); }
bool KYDB_Connection::IsTargetConnected() { return KyThisThread().target != nullptr; }
bool KYDB_Connection::IsRepositoryConnected() { return KyThisThread().repository != nullptr; }

KYDB_Connection& KYDB_Connection::Target()
{
    if (!KyThisThread().target) throw KYEX_Exception(KY_STATUS_FAILED, "not connected to the target database");
    return *KyThisThread().target;
}

KYDB_Connection& KYDB_Connection::Repository()
{
    if (!KyThisThread().repository)
        throw KYEX_Exception(KY_STATUS_FAILED, "not connected to the repository database");
    return *KyThisThread().repository;
}

KYDB_ReadWriteTxn* KYDB_Connection::StartReadWriteTxn() { return new KYDB_ReadWriteTxn(*this); }

void KYDB_Connection::Commit()
{
    KYUT_Workbench::CheckCancelled();
    qelsql::Error err;
    if (!m_session->Commit(&err)) {
        NoteFailure(err);
        ThrowDatabase("commit failed", err);
    }
}

// ---- streams ---------------------------------------------------------------

KYDB_Stream::KYDB_Stream(KYDB_Connection& connection, std::unique_ptr<qelsql::Statement> st, KYLI_List* defines,
                         const KYST_String& sql)
    : m_connection(connection), m_st(std::move(st)), m_thread(&KyThisThread()), m_sql(sql)
{
    // Fewer defines than columns are allowed and leave the later columns unread; more defines than
    // columns are refused before any row is fetched. A null list counts as no defines.
    const int n = defines ? defines->Count() : 0;
    if (n > m_st->ColumnCount()) {
        qelsql::Error err;
        err.Set(qelsql::kNoSuchSelectItem,
                std::to_string(n) + " defines for " + std::to_string(m_st->ColumnCount()) + " columns");
        ThrowDatabase("stream refused: " + Quote(m_sql), err);
    }
    m_values.reserve(static_cast<size_t>(n));
    // The stream keeps bare pointers to the caller's values, so these must outlive it; the list
    // itself is not needed after this loop.
    for (int k = 1; k <= n; ++k) m_values.push_back(ValueAt(*defines, k, "define"));
}

KYDB_Stream::~KYDB_Stream() = default;

int KYDB_Stream::Fetch()
{
    KyCheckCancelled(*m_thread);
    if (m_done) return KY_STATUS_NO_MORE;
    qelsql::Error& err = m_err;
    const int r = m_st->Fetch(&err);
    if (r < 0) {
        m_connection.NoteFailure(err);
        ThrowDatabase("fetch failed: " + Quote(m_sql), err);
    }
    if (r == 0) {
        m_done = true;
        return KY_STATUS_NO_MORE;
    }
    const int n = static_cast<int>(m_values.size());
    // Define k, counted from 0 here, takes column k. When a conversion fails, the defines before
    // it already hold the new row.
    for (int k = 0; k < n; ++k)
        if (!m_values[static_cast<size_t>(k)]->ReadFrom(*m_st, k, &err))
            ThrowDatabase("fetch failed: " + Quote(m_sql), err);
    return KY_STATUS_OK;
}

// ---- transactions ----------------------------------------------------------

KYDB_Txn::KYDB_Txn(KYDB_Connection& connection) : m_connection(connection), m_outermost(connection.m_depth == 0)
{
    // Must run before the depth is raised, since ReopenIfLost does nothing at a depth other than
    // 0. m_outermost was settled from the same depth in the initialiser list.
    m_connection.ReopenIfLost();
    ++m_connection.m_depth;
}

KYDB_Txn::~KYDB_Txn()
{
    // A transaction left without Commit, Rollback or Abandon, for instance by an exception, is
    // rolled back here. The error of that roll back is dropped, as a destructor must not throw.
    if (!m_active) return;
    m_streams.clear();
    qelsql::Error ignored;
    m_connection.m_session->Rollback(&ignored);
    End();
}

// Has to run exactly once per transaction, since it lowers the connection's depth; callers test
// m_active first, and this clears it.
void KYDB_Txn::End()
{
    m_streams.clear();
    m_active = false;
    --m_connection.m_depth;
}

// Also binds and executes: the statement comes back already run, ready for its rows or its
// RowsAffected. A null bind list means no binds.
std::unique_ptr<qelsql::Statement> KYDB_Txn::Prepare(const KYST_String& sql, KYLI_List* binds, bool stream)
{
    KYUT_Workbench::CheckCancelled();
    if (!m_active) throw KYEX_Exception(KY_STATUS_FAILED, "the transaction has ended");
    qelsql::Error err;
    std::unique_ptr<qelsql::Statement> st = m_connection.m_session->Prepare(sql.Str(), &err);
    if (!st) {
        m_connection.NoteFailure(err);
        ThrowDatabase("statement refused: " + Quote(sql), err);
    }
    const int n = binds ? binds->Count() : 0;
    for (int k = 1; k <= n; ++k)
        if (!ValueAt(*binds, k, "bind")->BindTo(*st, k, &err)) ThrowDatabase("bind failed: " + Quote(sql), err);
    // A stream reads its rows in batches (PostgreSQL: a server cursor).
    if (!(stream ? st->ExecuteInBatches(&err) : st->Execute(&err))) {
        m_connection.NoteFailure(err);
        ThrowDatabase("statement failed: " + Quote(sql), err);
    }
    return st;
}

KYDB_Stream* KYDB_Txn::OpenStream(const KYST_String& sql, KYLI_List* binds, KYLI_List* defines)
{
    return Open(sql, binds, defines, true);
}

KYDB_Stream* KYDB_Txn::Open(const KYST_String& sql, KYLI_List* binds, KYLI_List* defines, bool batches)
{
    std::unique_ptr<qelsql::Statement> st = Prepare(sql, binds, batches);
    if (!st->IsQuery()) throw KYEX_Exception(KY_STATUS_FAILED, KYST_String("not a query: " + Quote(sql)));
    // The transaction owns the stream; the pointer handed out is good until CloseStream or the
    // transaction's end, which clears m_streams.
    m_streams.emplace_back(new KYDB_Stream(m_connection, std::move(st), defines, sql));
    return m_streams.back().get();
}

void KYDB_Txn::CloseStream(KYDB_Stream* stream)
{
    for (auto it = m_streams.begin(); it != m_streams.end(); ++it) {
        if (it->get() == stream) {
            m_streams.erase(it);
            return;
        }
    }
}

int KYDB_Txn::Select(const KYST_String& sql, KYLI_List* binds, KYLI_List* defines)
{
    // One row is wanted: the query runs whole rather than through a cursor.
    KYDB_Stream* stream = Open(sql, binds, defines, false);
    int status;
    // The stream is closed on both paths, so a failed fetch leaves no open statement behind. Just
    // the first row is read; with no row the defines stay as they were and the answer is
    // KY_STATUS_NO_MORE.
    try {
        status = stream->Fetch();
    } catch (...) {
        CloseStream(stream);
        throw;
    }
    CloseStream(stream);
    return status;
}

int64_t KYDB_Txn::Run(const KYST_String& sql, KYLI_List* binds)
{
    std::unique_ptr<qelsql::Statement> st = Prepare(sql, binds, false);
    return st->RowsAffected();
}

void KYDB_Txn::Commit()
{
    KYUT_Workbench::CheckCancelled();
    if (!m_active) return;
    m_streams.clear();
    qelsql::Error err;
    // A nested transaction skips the session's commit through the short circuit and counts as
    // successful; its work is left to the outermost one.
    const bool ok = !m_outermost || m_connection.m_session->Commit(&err);
    if (!ok) {
        m_connection.NoteFailure(err);
        // The transaction is ended before the throw, so the destructor finds it inactive and does
        // not roll back a second time.
        qelsql::Error ignored;
        m_connection.m_session->Rollback(&ignored);
        End();
        ThrowDatabase("commit failed", err);
    }
    End();
}

void KYDB_Txn::Rollback()
{
    if (!m_active) return;
    m_streams.clear();
    qelsql::Error err;
    // Goes to the session whatever the depth, unlike Commit. End comes before the throw so that
    // the depth falls even when the roll back fails.
    const bool ok = m_connection.m_session->Rollback(&err);
    End();
    if (!ok) {
        m_connection.NoteFailure(err);
        ThrowDatabase("roll back failed", err);
    }
}

int KYDB_ReadWriteTxn::ExecuteSql(const KYST_String& sql, KYLI_List* binds, int* count)
{
    const int64_t rows = Run(sql, binds);
    if (count) *count = static_cast<int>(rows);
    return KY_STATUS_OK;
}

int KYDB_ReadWriteTxn::Delete(const KYST_String& sql, KYLI_List* binds)
{
    Run(sql, binds);
    return KY_STATUS_OK;
}

// ---- routines and names ------------------------------------------------------

void KYDB_RegisterSqliteRoutine(const KYST_String& name, KYDB_Routine routine)
{
    qelsql::RegisterSqliteRoutine(
        name.Str(), [routine](qelsql::Session& session, const std::vector<qelsql::RoutineArg>& args,
                              qelsql::Error* err) {
            KyThreadState& state = KyThisThread();
            KYDB_Connection* connection = nullptr;
            for (KYDB_Connection* c : {state.target.get(), state.repository.get()})
                if (c && &c->Session() == &session) connection = c;
            if (!connection) {
                err->Set(qelsql::kServerError, "a stored routine runs only on a connection of its thread");
                return false;
            }
            // values owns the arguments and list only points at them, so both must last until the
            // routine returns. Texts become KYST_String, numbers KYVA_Float.
            std::vector<std::unique_ptr<KYVA_Value>> values;
            KYLI_List list;
            for (const qelsql::RoutineArg& a : args) {
                if (a.isText) values.emplace_back(new KYST_String(a.text));
                else values.emplace_back(new KYVA_Float(a.number));
                list.Append(values.back().get());
            }
            // Nested in the block's own transaction: its commit commits
            // nothing, and a failure leaves the rolling back of the
            // routine's work to the block (a failing statement undoes itself).
            KYDB_ReadWriteTxn txn(*connection);
            try {
                routine(txn, list);
                txn.Commit();
                return true;
            } catch (const KYEX_DatabaseException& e) {
                // The derived exception is caught first to keep the server's own code; the plain
                // one carries none and is reported as kServerError.
                err->Set(e.m_serverCode, e.m_serverText.Str());
            } catch (const KYEX_Exception& e) {
                err->Set(qelsql::kServerError, e.m_text.Str());
            }
            // Without this the destructor would roll back the session, the surrounding block's
            // work included.
            txn.Abandon();
            return false;
        });
}

void KYDB_Txn::Abandon()
{
    if (m_active) End();
}

void KYDB_CheckName(const KYST_String& name)
{
    if (!qelsql::IsIdentifier(name.Str()))
        throw KYEX_Exception(KY_STATUS_FAILED, KYST_String("not a table or column name: \"" + name.Str() + "\""));
}
