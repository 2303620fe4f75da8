// The SQLite statement (sqlitestatement.h): typed binds, execution with the
// session's transaction and sequences, and the shared conversions on read.
#include "sqlitestatement.h"

#include "convert.h"
#include "lexer.h"

#include <cstdlib>
#include <cstring>

namespace qelsql {

namespace {

// What a declared column type says about the column.
ColumnInfo Describe(const char* name, const char* decl)
{
    ColumnInfo c;
    c.name = Lower(name ? name : "");
    // Without a declared width (an expression, or TEXT) a text may be as
    // long as the server's longest text column.
    const int kWidestText = 4000;
    const int kWidestRaw = 2000;
    std::string d = decl ? Lower(decl) : std::string();
    int width = 0;
    size_t open = d.find('(');
    if (open != std::string::npos) width = std::atoi(d.c_str() + open + 1);
    auto has = [&](const char* w) { return d.find(w) != std::string::npos; };
    if (has("char") || has("text") || has("clob")) {
        c.kind = Kind::Text;
        c.dbSize = width > 0 ? width : kWidestText;
        c.displaySize = c.dbSize;
    } else if (has("blob") || has("raw") || has("bytea")) {
        c.kind = Kind::Raw;
        c.dbSize = width > 0 ? width : kWidestRaw;
        c.displaySize = 2 * c.dbSize;
    } else if (has("int") || has("num") || has("real") || has("floa") || has("doub") || has("dec")) {
        c.kind = Kind::Number;
        c.dbSize = 22;
        c.displaySize = 40;
    } else {
        c.kind = Kind::Text;
        c.dbSize = kWidestText;
        c.displaySize = kWidestText;
    }
    return c;
}

}  // namespace

std::vector<ColumnInfo> DescribeColumns(sqlite3_stmt* stmt)
{
    std::vector<ColumnInfo> columns;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) columns.push_back(Describe(sqlite3_column_name(stmt, i), sqlite3_column_decltype(stmt, i)));
    return columns;
}

SqliteStatement::SqliteStatement(SqliteSession* session, SqliteCachedText* entry, sqlite3_stmt* stmt)
    : m_session(session), m_entry(entry), m_t(entry->t.get()), m_stmt(stmt)
{
    m_pBindUsed = &m_t->bindUsed;
    m_pColumns = &m_entry->columns;
    m_isQuery = !m_pColumns->empty();
}

SqliteStatement::~SqliteStatement() { m_session->Recycle(m_entry, m_stmt); }

namespace {

// The kept memory of one statement per thread, freed when the thread ends.
struct SpareStatement {
    void* p = nullptr;
    ~SpareStatement() { ::operator delete(p); }
};
thread_local SpareStatement t_spare;

}  // namespace

void* SqliteStatement::operator new(size_t size)
{
    if (size == sizeof(SqliteStatement) && t_spare.p) {
        void* p = t_spare.p;
        t_spare.p = nullptr;
        return p;
    }
    return ::operator new(size);
}

void SqliteStatement::operator delete(void* p, size_t size)
{
    if (size == sizeof(SqliteStatement) && !t_spare.p) {
        t_spare.p = p;
        return;
    }
    ::operator delete(p);
}

bool SqliteStatement::Check(int rc, Error* err)
{
    if (rc == SQLITE_OK) return true;
    std::string detail;
    const int mapped = MapSqliteError(m_session->Db(), rc, &detail);
    err->Set(mapped, detail);
    return false;
}

bool SqliteStatement::Prebind(int n, Error* err)
{
    if (!UsesBind(n)) {
        err->Set(kBadBindPosition, "the statement has no :" + std::to_string(n));
        return false;
    }
    // A stepped statement takes new values only after a reset.
    if (m_state != State::Idle) {
        sqlite3_reset(m_stmt);
        m_state = State::Idle;
    }
    SetBound(static_cast<size_t>(n) - 1);
    return true;
}

void SqliteStatement::SetBound(size_t i)
{
    if (i < 64) {
        m_boundLow |= uint64_t(1) << i;
        return;
    }
    if (m_boundHigh.size() <= i - 64) m_boundHigh.resize(i - 63, false);
    m_boundHigh[i - 64] = true;
}

bool SqliteStatement::BindNull(int n, Error* err) { return Prebind(n, err) && Check(sqlite3_bind_null(m_stmt, n), err); }

bool SqliteStatement::BindInt(int n, int64_t v, Error* err)
{
    return Prebind(n, err) && Check(sqlite3_bind_int64(m_stmt, n, v), err);
}

bool SqliteStatement::BindDouble(int n, double v, Error* err)
{
    return Prebind(n, err) && Check(sqlite3_bind_double(m_stmt, n, v), err);
}

bool SqliteStatement::BindText(int n, const std::string& v, Error* err)
{
    return Prebind(n, err) &&
           Check(sqlite3_bind_text64(m_stmt, n, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8), err);
}

bool SqliteStatement::BindRaw(int n, const void* data, size_t size, Error* err)
{
    return Prebind(n, err) && Check(sqlite3_bind_blob64(m_stmt, n, size ? data : "", size, SQLITE_TRANSIENT), err);
}

void SqliteStatement::ClearBinds()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_state = State::Idle;
    m_boundLow = 0;
    m_boundHigh.clear();
}

bool SqliteStatement::Execute(Error* err)
{
    // An idle handle is reset already (the session hands out reset ones).
    if (m_state != State::Idle) sqlite3_reset(m_stmt);
    m_state = State::Idle;
    m_rows = 0;
    for (size_t i = 0; i < m_pBindUsed->size(); ++i) {
        if ((*m_pBindUsed)[i] && !IsBound(i)) {
            err->Set(kNotAllBound, ":" + std::to_string(i + 1) + " has no value");
            return false;
        }
    }
    if (m_t->kind == StatementKind::Change && !m_session->BeginIfNeeded(err)) return false;
    for (const SequenceUse& use : m_t->sequences) {
        int64_t v = 0;
        bool ok = use.next ? m_session->DrawSequence(use.name, &v, err) : m_session->CurrentSequence(use.name, &v, err);
        if (!ok || !Check(sqlite3_bind_int64(m_stmt, use.param, v), err)) return false;
    }
    if (m_isQuery) {
        m_state = State::Open;
        return true;
    }
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        Check(rc, err);
        sqlite3_reset(m_stmt);
        return false;
    }
    m_rows = sqlite3_changes64(m_session->Db());
    sqlite3_reset(m_stmt);
    m_state = State::Done;
    return true;
}

int SqliteStatement::Fetch(Error* err)
{
    if (m_state == State::Done) return 0;
    if (m_state == State::Idle || !m_isQuery) {
        err->Set(kFetchOutOfSequence, "fetch before execute");
        return -1;
    }
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_state = State::Row;
        ++m_rows;
        return 1;
    }
    m_state = State::Done;
    if (rc == SQLITE_DONE) {
        // Ends the statement's read at once: nothing holds the snapshot.
        sqlite3_reset(m_stmt);
        return 0;
    }
    Check(rc, err);
    sqlite3_reset(m_stmt);
    return -1;
}

// The getters read a column through one sqlite3_column_value and then the
// value itself: each sqlite3_column_* call enters and leaves the connection
// and checks the column again, which a getter that asks for the type first
// would pay twice.  The value is the statement's own (unprotected) one;
// reading it is safe because a session and its statements are used by one
// thread at a time, and it stays valid until the next step or reset, as
// the row does.
sqlite3_value* SqliteStatement::Cell(int col) const { return sqlite3_column_value(m_stmt, col); }

bool SqliteStatement::IsNull(int col) const
{
    return m_state != State::Row || sqlite3_value_type(Cell(col)) == SQLITE_NULL;
}

bool SqliteStatement::GetNumber(int col, double* v, Error* err) const
{
    *v = 0;
    if (m_state != State::Row) return true;
    sqlite3_value* cell = Cell(col);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: *v = static_cast<double>(sqlite3_value_int64(cell)); return true;
    case SQLITE_FLOAT: *v = sqlite3_value_double(cell); return true;
    case SQLITE_TEXT: {
        const unsigned char* p = sqlite3_value_text(cell);
        std::string text(p ? reinterpret_cast<const char*>(p) : "", p ? static_cast<size_t>(sqlite3_value_bytes(cell)) : 0);
        if (ParseNumber(text, v)) return true;
        err->Set(kInvalidNumber, "not a number: \"" + text + "\"");
        return false;
    }
    case SQLITE_BLOB:
        err->Set(kInconsistentTypes, "raw bytes read as a number");
        return false;
    default:
        return true;
    }
}

namespace {

// The bytes of a text or raw value (null, or none, as empty).
std::string_view BytesOf(const void* p, sqlite3_value* cell)
{
    return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(cell)))
             : std::string_view();
}

}  // namespace

std::string SqliteStatement::GetText(int col) const
{
    if (m_state != State::Row) return std::string();
    sqlite3_value* cell = Cell(col);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(cell));
    case SQLITE_FLOAT: return FormatNumber(sqlite3_value_double(cell));
    case SQLITE_TEXT: return std::string(BytesOf(sqlite3_value_text(cell), cell));
    case SQLITE_BLOB: return HexText(std::string(BytesOf(sqlite3_value_blob(cell), cell)));
    default:
        return std::string();
    }
}

std::string_view SqliteStatement::GetTextView(int col, std::string* scratch) const
{
    if (m_state == State::Row) {
        sqlite3_value* cell = Cell(col);
        if (sqlite3_value_type(cell) == SQLITE_TEXT) return BytesOf(sqlite3_value_text(cell), cell);
    }
    *scratch = GetText(col);
    return *scratch;
}

bool SqliteStatement::GetRaw(int col, std::string* bytes, Error* err) const
{
    bytes->clear();
    if (m_state != State::Row) return true;
    sqlite3_value* cell = Cell(col);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_BLOB:
    case SQLITE_TEXT: {
        const std::string_view b = BytesOf(sqlite3_value_blob(cell), cell);
        bytes->assign(b.data(), b.size());
        return true;
    }
    case SQLITE_NULL:
        return true;
    default:
        err->Set(kInconsistentTypes, "a number read as raw bytes");
        return false;
    }
}

SqliteRoutineStatement::SqliteRoutineStatement(SqliteSession* session, std::shared_ptr<const Translation> t)
    : m_session(session), m_t(std::move(t))
{
}

bool SqliteRoutineStatement::Check(int rc, Error* err)
{
    if (rc == SQLITE_OK) return true;
    std::string detail;
    err->Set(MapSqliteError(m_session->Db(), rc, &detail), detail);
    return false;
}

bool SqliteRoutineStatement::NoBinds(int n, Error* err)
{
    err->Set(kBadBindPosition, "the statement has no :" + std::to_string(n));
    return false;
}

bool SqliteRoutineStatement::Execute(Error* err)
{
    Routine routine = FindSqliteRoutine(m_t->routine);
    if (!routine) {
        err->Set(kInvalidIdentifier, "no stored routine " + m_t->routine);
        return false;
    }
    if (!m_session->BeginIfNeeded(err)) return false;
    // A failing routine undoes only its own changes, as a statement does.
    sqlite3* db = m_session->Db();
    if (!Check(sqlite3_exec(db, "SAVEPOINT qel_routine", nullptr, nullptr, nullptr), err)) return false;
    const bool ok = routine(*m_session, m_t->routineArgs, err);
    if (!ok) sqlite3_exec(db, "ROLLBACK TO qel_routine", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE qel_routine", nullptr, nullptr, nullptr);
    return ok;
}

int SqliteRoutineStatement::Fetch(Error* err)
{
    err->Set(kFetchOutOfSequence, "a block has no rows");
    return -1;
}

}  // namespace qelsql
