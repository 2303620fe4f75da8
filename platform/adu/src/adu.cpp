// The database call interface (adu.h) over qelsql sessions and statements.
//
// State behind the caller's areas:
//   host area  a HostState: a mark that it is in use, the Connection while
//              logged on, and the last logon failure's code and text (a
//              failed logon has no Connection to keep them);
//   Connection the qelsql session, its open cursors, its last failure, and
//              the Cursor objects of closed cursors kept for the next opens;
//   cursor     a Cursor (cursor area's `cursor`): statement, binds, defines.
// Invariants:
//   1. a Connection's open cursors (a list through Cursor::prev and next)
//      all point back to it; logoff frees their statements and detaches
//      them before the session goes;
//   2. a Cursor's binds and defines belong to its current statement and are
//      dropped when another statement is parsed on it;
//   3. a Cursor in a Connection's spare list has no statement, binds or
//      defines; it keeps the room of its vectors and text for the next
//      cursor, so opening, parsing and closing a cursor allocates nothing
//      once a session has run its statements.
#include "adu.h"

#include "qelsql.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qelsql::Error;

struct Cursor;

struct Connection {
    std::unique_ptr<qelsql::Session> session;
    Cursor* cursors = nullptr;   // the open ones, a list through Cursor::prev and next
    std::vector<std::unique_ptr<Cursor>> spare;
    int lastCode = 0;
    std::string lastDetail;

    ~Connection();
    int Fail(const Error& err)
    {
        lastCode = err.code;
        lastDetail = err.detail;
        return err.code;
    }
};

const uint32_t kHostMark = 0x41445548;   // "ADUH"

struct HostState {
    uint32_t mark;
    int failedCode;              // last failed logon
    Connection* connection;
    char failedDetail[232];
};
static_assert(sizeof(HostState) <= sizeof(AduHostArea), "host state must fit the host area");
static_assert(sizeof(AduHostArea) == 256, "the host area is 256 bytes");
static_assert(sizeof(AduLogonArea) == 64, "the logon area is 64 bytes");
static_assert(sizeof(AduCursorArea) == 64, "the cursor area is 64 bytes");

struct BindDef {
    bool set = false;
    const void* data = nullptr;
    int size = 0;
    int type = 0;
    const short* indicator = nullptr;
};

struct DefineDef {
    bool set = false;
    void* buffer = nullptr;
    int size = 0;
    int type = 0;
    short* indicator = nullptr;
    unsigned short* returnedLength = nullptr;
    unsigned short* columnRc = nullptr;
};

struct Cursor {
    Connection* connection = nullptr;
    Cursor* prev = nullptr;          // in the connection's open cursors
    Cursor* next = nullptr;
    std::unique_ptr<qelsql::Statement> statement;
    std::vector<BindDef> binds;      // [position-1]
    std::vector<DefineDef> defines;  // [position-1]
    bool executed = false;
    std::string text;                // the parsed text, kept for its room
    std::string scratch;             // a fetched text the back end had to make

    // Drops the statement and its binds and defines.
    void Forget()
    {
        statement.reset();
        binds.clear();
        defines.clear();
        executed = false;
    }
};

Connection::~Connection()
{
    // Statements go before the session that made them.
    for (std::unique_ptr<Cursor>& c : spare) c->Forget();
    spare.clear();
}

void Link(Connection* conn, Cursor* c)
{
    c->connection = conn;
    c->prev = nullptr;
    c->next = conn->cursors;
    if (conn->cursors) conn->cursors->prev = c;
    conn->cursors = c;
}

void Unlink(Cursor* c)
{
    Connection* conn = c->connection;
    if (c->prev) c->prev->next = c->next;
    else conn->cursors = c->next;
    if (c->next) c->next->prev = c->prev;
    c->prev = c->next = nullptr;
}

HostState* StateOf(const AduLogonArea* lda)
{
    if (!lda || !lda->host) return nullptr;
    HostState* h = reinterpret_cast<HostState*>(lda->host->opaque);
    return h->mark == kHostMark ? h : nullptr;
}

Connection* ConnectionOf(const AduLogonArea* lda)
{
    HostState* h = StateOf(lda);
    return h ? h->connection : nullptr;
}

int SetRc(AduLogonArea* lda, int rc)
{
    if (lda) lda->rc = static_cast<unsigned short>(rc);
    return rc;
}

int SetRc(AduCursorArea* cda, int rc)
{
    cda->rc = static_cast<unsigned short>(rc);
    return rc;
}

Cursor* CursorOf(AduCursorArea* cda) { return cda ? static_cast<Cursor*>(cda->cursor) : nullptr; }

// The cursor of cda ready for a call on its statement, or a return code:
// 1001 when it is not open, 1012 when its session logged off.
int Usable(AduCursorArea* cda, Cursor** out)
{
    Cursor* c = CursorOf(cda);
    if (!c) return qelsql::kInvalidCursor;
    if (!c->connection) return qelsql::kNotLoggedOn;
    *out = c;
    return 0;
}

int CursorFail(AduCursorArea* cda, Cursor* c, const Error& err) { return SetRc(cda, c->connection->Fail(err)); }

int CursorFail(AduCursorArea* cda, Cursor* c, int code, const std::string& detail)
{
    Error err;
    err.Set(code, detail);
    return CursorFail(cda, c, err);
}

// The failure of a describe or define past the last select-list item, which
// ends every define loop: its text is written into the connection's own
// string, which keeps its room, so the normal end of a loop allocates nothing.
int NoSuchItem(AduCursorArea* cda, Cursor* c, int position)
{
    char digits[16];
    int n = 0;
    unsigned v = position < 0 ? 0u - static_cast<unsigned>(position) : static_cast<unsigned>(position);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::string& detail = c->connection->lastDetail;
    detail.assign("select-list item ");
    if (position < 0) detail += '-';
    while (n) detail += digits[--n];
    c->connection->lastCode = qelsql::kNoSuchSelectItem;
    return SetRc(cda, qelsql::kNoSuchSelectItem);
}

// The value a bind's address holds now, bound to the statement.
bool BindNow(qelsql::Statement& st, int n, const BindDef& b, Error* err)
{
    if (b.indicator && *b.indicator == -1) return st.BindNull(n, err);
    switch (b.type) {
    case ADU_TYPE_INTEGER: {
        int64_t v = 0;
        switch (b.size) {
        case 1: v = *static_cast<const int8_t*>(b.data); break;
        case 2: { int16_t x; std::memcpy(&x, b.data, 2); v = x; break; }
        case 4: { int32_t x; std::memcpy(&x, b.data, 4); v = x; break; }
        default: { int64_t x; std::memcpy(&x, b.data, 8); v = x; break; }
        }
        return st.BindInt(n, v, err);
    }
    case ADU_TYPE_FLOAT: {
        double v;
        if (b.size == 4) { float f; std::memcpy(&f, b.data, 4); v = f; }
        else std::memcpy(&v, b.data, 8);
        return st.BindDouble(n, v, err);
    }
    case ADU_TYPE_STRING: {
        const char* p = static_cast<const char*>(b.data);
        size_t len = b.size < 0 ? std::strlen(p) : strnlen(p, static_cast<size_t>(b.size));
        return st.BindText(n, std::string(p, len), err);
    }
    default:
        return st.BindRaw(n, b.data, static_cast<size_t>(b.size), err);
    }
}

// Writes integer v into a buffer of size bytes.
void PutInteger(void* buffer, int size, int64_t v)
{
    switch (size) {
    case 1: { int8_t x = static_cast<int8_t>(v); std::memcpy(buffer, &x, 1); break; }
    case 2: { int16_t x = static_cast<int16_t>(v); std::memcpy(buffer, &x, 2); break; }
    case 4: { int32_t x = static_cast<int32_t>(v); std::memcpy(buffer, &x, 4); break; }
    default: std::memcpy(buffer, &v, 8); break;
    }
}

bool IntegerFits(double v, int size)
{
    const double limit = size == 1 ? 127.0 : size == 2 ? 32767.0 : size == 4 ? 2147483647.0 : 9.2e18;
    return v >= -limit - 1 && v <= limit;
}

// Delivers column col of the current row into define d.  Answers 0, 1406
// (the value was cut) or a failure code with err set.  scratch holds a text
// the back end has to make.
int Deliver(const qelsql::Statement& st, int col, const DefineDef& d, std::string* scratch, Error* err)
{
    int rc = 0;
    unsigned short length = 0;
    short indicator = 0;
    const bool null = st.IsNull(col);
    if (null) {
        rc = ADU_COLUMN_NULL;
        indicator = -1;
    }
    switch (d.type) {
    case ADU_TYPE_INTEGER:
    case ADU_TYPE_FLOAT: {
        double v = 0;
        if (!st.GetNumber(col, &v, err)) {
            rc = err->code;
            break;
        }
        if (d.type == ADU_TYPE_FLOAT) {
            if (d.size == 4) { float f = static_cast<float>(v); std::memcpy(d.buffer, &f, 4); }
            else std::memcpy(d.buffer, &v, 8);
        } else if (IntegerFits(std::trunc(v), d.size)) {
            PutInteger(d.buffer, d.size, static_cast<int64_t>(std::trunc(v)));
        } else {
            err->Set(qelsql::kNumberTooLarge, "the number does not fit a " + std::to_string(d.size) + "-byte integer");
            rc = err->code;
            break;
        }
        length = static_cast<unsigned short>(d.size);
        break;
    }
    case ADU_TYPE_STRING: {
        const std::string_view text = st.GetTextView(col, scratch);
        const size_t room = static_cast<size_t>(d.size) - 1;
        const size_t n = std::min(text.size(), room);
        std::memcpy(d.buffer, text.data(), n);
        static_cast<char*>(d.buffer)[n] = '\0';
        length = static_cast<unsigned short>(std::min<size_t>(n, 65535));
        if (text.size() > room) {
            rc = ADU_COLUMN_TRUNCATED;
            indicator = static_cast<short>(std::min<size_t>(text.size(), 32767));
        }
        break;
    }
    default: {
        std::string bytes;
        if (!st.GetRaw(col, &bytes, err)) {
            rc = err->code;
            break;
        }
        const size_t n = std::min(bytes.size(), static_cast<size_t>(d.size));
        if (n) std::memcpy(d.buffer, bytes.data(), n);
        length = static_cast<unsigned short>(std::min<size_t>(n, 65535));
        if (bytes.size() > n) {
            rc = ADU_COLUMN_TRUNCATED;
            indicator = static_cast<short>(std::min<size_t>(bytes.size(), 32767));
        }
        break;
    }
    }
    if (d.columnRc) *d.columnRc = static_cast<unsigned short>(rc);
    if (d.returnedLength) *d.returnedLength = length;
    if (d.indicator) *d.indicator = indicator;
    return rc == ADU_COLUMN_NULL ? 0 : rc;
}

int FetchRow(AduCursorArea* cda, Cursor* c)
{
    qelsql::Statement& st = *c->statement;
    if (!c->executed || !st.IsQuery()) return CursorFail(cda, c, qelsql::kFetchOutOfSequence, "fetch before execute");
    Error err;
    int r = st.Fetch(&err);
    if (r < 0) return CursorFail(cda, c, err);
    if (r == 0) return SetRc(cda, ADU_NO_DATA);
    ++cda->rpc;
    int result = 0;
    for (size_t i = 0; i < c->defines.size(); ++i) {
        const DefineDef& d = c->defines[i];
        if (!d.set) continue;
        Error colErr;
        int rc = Deliver(st, static_cast<int>(i), d, &c->scratch, &colErr);
        if (rc == ADU_COLUMN_TRUNCATED) {
            colErr.Set(ADU_COLUMN_TRUNCATED, "column " + std::to_string(i + 1) + " (" + st.Column(static_cast<int>(i)).name + ")");
        }
        // The first failure decides the fetch's answer; every column is
        // still delivered.
        if (rc != 0 && result == 0) {
            result = rc;
            c->connection->Fail(colErr);
        }
    }
    return SetRc(cda, result);
}

int ExecuteStatement(AduCursorArea* cda, Cursor* c)
{
    qelsql::Statement& st = *c->statement;
    Error err;
    c->executed = false;
    cda->rpc = 0;
    for (size_t i = 0; i < c->binds.size(); ++i)
        if (c->binds[i].set && !BindNow(st, static_cast<int>(i) + 1, c->binds[i], &err)) return CursorFail(cda, c, err);
    if (!st.Execute(&err)) return CursorFail(cda, c, err);
    c->executed = true;
    if (!st.IsQuery()) cda->rpc = static_cast<unsigned int>(st.RowsAffected());
    return SetRc(cda, 0);
}

}  // namespace

extern "C" {

int adu_logon(AduLogonArea* lda, AduHostArea* hda, const char* connect, int connect_length, const char* password,
              int password_length, int audit)
{
    (void)audit;
    if (!lda || !hda || !connect) return SetRc(lda, qelsql::kNotLoggedOn);
    // Areas are the caller's and may hold anything before the first logon,
    // so only a session logged on through this very logon area is known
    // to be ours; logging on again over it ends that session first.
    if (lda->host == hda && StateOf(lda)) adu_logoff(lda);
    std::memset(hda, 0, sizeof *hda);
    HostState* h = reinterpret_cast<HostState*>(hda->opaque);
    h->mark = kHostMark;
    lda->host = hda;
    std::string text = connect_length < 0 ? std::string(connect) : std::string(connect, static_cast<size_t>(connect_length));
    if (password && password_length != 0) {
        std::string pw = password_length < 0 ? std::string(password) : std::string(password, static_cast<size_t>(password_length));
        size_t at = text.rfind('@');
        std::string service = at == std::string::npos ? std::string() : text.substr(at);
        std::string user = text.substr(0, std::min(text.find('/'), at));
        text = user + "/" + pw + service;
    }
    Error err;
    std::unique_ptr<qelsql::Session> s = qelsql::Session::Logon(text, &err);
    if (!s) {
        h->failedCode = err.code;
        std::snprintf(h->failedDetail, sizeof h->failedDetail, "%s", err.detail.c_str());
        return SetRc(lda, err.code);
    }
    h->connection = new Connection();
    h->connection->session = std::move(s);
    return SetRc(lda, 0);
}

int adu_logoff(AduLogonArea* lda)
{
    HostState* h = StateOf(lda);
    if (!h || !h->connection) return SetRc(lda, qelsql::kNotLoggedOn);
    Connection* conn = h->connection;
    while (Cursor* c = conn->cursors) {
        Unlink(c);
        c->Forget();
        c->connection = nullptr;
    }
    delete conn;   // the session rolls back what is not committed
    h->connection = nullptr;
    return SetRc(lda, 0);
}

int adu_commit(AduLogonArea* lda)
{
    Connection* conn = ConnectionOf(lda);
    if (!conn) return SetRc(lda, qelsql::kNotLoggedOn);
    Error err;
    return SetRc(lda, conn->session->Commit(&err) ? 0 : conn->Fail(err));
}

int adu_rollback(AduLogonArea* lda)
{
    Connection* conn = ConnectionOf(lda);
    if (!conn) return SetRc(lda, qelsql::kNotLoggedOn);
    Error err;
    return SetRc(lda, conn->session->Rollback(&err) ? 0 : conn->Fail(err));
}

int adu_open_cursor(AduCursorArea* cda, AduLogonArea* lda, const char*, int, int, const char*, int)
{
    if (!cda) return SetRc(lda, qelsql::kInvalidCursor);
    std::memset(cda, 0, sizeof *cda);
    Connection* conn = ConnectionOf(lda);
    if (!conn) {
        SetRc(lda, qelsql::kNotLoggedOn);
        return SetRc(cda, qelsql::kNotLoggedOn);
    }
    Cursor* c;
    if (conn->spare.empty()) {
        c = new Cursor();
    } else {
        c = conn->spare.back().release();
        conn->spare.pop_back();
    }
    Link(conn, c);
    cda->cursor = c;
    SetRc(lda, 0);
    return SetRc(cda, 0);
}

int adu_close_cursor(AduCursorArea* cda)
{
    Cursor* c = CursorOf(cda);
    if (!c) return cda ? SetRc(cda, qelsql::kInvalidCursor) : qelsql::kInvalidCursor;
    cda->cursor = nullptr;
    if (c->connection) {
        Connection* conn = c->connection;
        Unlink(c);
        c->Forget();
        // A few spares serve a session's nesting of cursors; more would
        // only hold memory.
        if (conn->spare.size() < 8) conn->spare.emplace_back(c);
        else delete c;
    } else {
        delete c;
    }
    cda->rpc = 0;
    return SetRc(cda, 0);
}

int adu_parse(AduCursorArea* cda, const char* sql, int sql_length, int, int)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    c->Forget();
    cda->rpc = 0;
    if (!sql) return CursorFail(cda, c, qelsql::kInvalidSql, "no statement");
    if (sql_length < 0) c->text.assign(sql);
    else c->text.assign(sql, static_cast<size_t>(sql_length));
    Error err;
    c->statement = c->connection->session->Prepare(c->text, &err);
    if (!c->statement) return CursorFail(cda, c, err);
    c->binds.resize(static_cast<size_t>(c->statement->BindCount()));
    c->defines.resize(static_cast<size_t>(c->statement->ColumnCount()));
    return SetRc(cda, 0);
}

int adu_bind_by_number(AduCursorArea* cda, int position, const void* data, int size, int type, int,
                       const short* indicator, const char*, int, int)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    if (!c->statement) return CursorFail(cda, c, qelsql::kInvalidCursor, "bind before parse");
    if (!c->statement->UsesBind(position))
        return CursorFail(cda, c, qelsql::kBadBindPosition, "the statement has no :" + std::to_string(position));
    const bool nullBind = indicator && *indicator == -1;
    const bool sizeOk = (type == ADU_TYPE_INTEGER && (size == 1 || size == 2 || size == 4 || size == 8)) ||
                        (type == ADU_TYPE_FLOAT && (size == 4 || size == 8)) ||
                        (type == ADU_TYPE_STRING && (size > 0 || size == -1)) || (type == ADU_TYPE_RAW && size >= 0);
    if (!sizeOk || (!data && !nullBind && size != 0))
        return CursorFail(cda, c, qelsql::kInconsistentTypes,
                          "bind :" + std::to_string(position) + " of type " + std::to_string(type) + " and size " +
                              std::to_string(size));
    BindDef& b = c->binds[static_cast<size_t>(position) - 1];
    b.set = true;
    b.data = data;
    b.size = size;
    b.type = type;
    b.indicator = indicator;
    return SetRc(cda, 0);
}

int adu_describe(AduCursorArea* cda, int position, int* db_size, short* db_type, char* name, int* name_length,
                 int* display_size, short* precision, short* scale, short* null_ok)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    if (!c->statement) return CursorFail(cda, c, qelsql::kInvalidCursor, "describe before parse");
    if (position < 1 || position > c->statement->ColumnCount())
        return NoSuchItem(cda, c, position);
    const qelsql::ColumnInfo& col = c->statement->Column(position - 1);
    if (db_size) *db_size = col.dbSize;
    if (db_type) {
        *db_type = col.kind == qelsql::Kind::Number ? ADU_DBTYPE_NUMBER
                   : col.kind == qelsql::Kind::Raw  ? ADU_DBTYPE_RAW
                                                    : ADU_DBTYPE_TEXT;
    }
    if (display_size) *display_size = col.displaySize;
    if (name && name_length) {
        int n = std::min(static_cast<int>(col.name.size()), std::max(*name_length, 0));
        std::memcpy(name, col.name.data(), static_cast<size_t>(n));
        *name_length = n;
    }
    if (precision) *precision = 0;
    if (scale) *scale = 0;
    if (null_ok) *null_ok = 1;
    return SetRc(cda, 0);
}

int adu_define(AduCursorArea* cda, int position, void* buffer, int size, int type, int, short* indicator,
               const char*, int, int, unsigned short* returned_length, unsigned short* column_rc)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    if (!c->statement) return CursorFail(cda, c, qelsql::kInvalidCursor, "define before parse");
    if (position < 1 || position > c->statement->ColumnCount())
        return NoSuchItem(cda, c, position);
    const bool sizeOk = (type == ADU_TYPE_INTEGER && (size == 1 || size == 2 || size == 4 || size == 8)) ||
                        (type == ADU_TYPE_FLOAT && (size == 4 || size == 8)) ||
                        (type == ADU_TYPE_STRING && size >= 1) || (type == ADU_TYPE_RAW && size >= 0);
    if (!sizeOk || !buffer)
        return CursorFail(cda, c, qelsql::kInconsistentTypes,
                          "define " + std::to_string(position) + " of type " + std::to_string(type) + " and size " +
                              std::to_string(size));
    DefineDef& d = c->defines[static_cast<size_t>(position) - 1];
    d.set = true;
    d.buffer = buffer;
    d.size = size;
    d.type = type;
    d.indicator = indicator;
    d.returnedLength = returned_length;
    d.columnRc = column_rc;
    return SetRc(cda, 0);
}

int adu_execute(AduCursorArea* cda)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    if (!c->statement) return CursorFail(cda, c, qelsql::kInvalidCursor, "execute before parse");
    return ExecuteStatement(cda, c);
}

int adu_execute_fetch(AduCursorArea* cda, int rows, int, int)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    if (!c->statement) return CursorFail(cda, c, qelsql::kInvalidCursor, "execute before parse");
    if (rows != 1) return CursorFail(cda, c, qelsql::kFetchOutOfSequence, "one row at a time");
    if (int rc = ExecuteStatement(cda, c)) return rc;
    if (!c->statement->IsQuery()) return SetRc(cda, 0);
    return FetchRow(cda, c);
}

int adu_fetch(AduCursorArea* cda)
{
    Cursor* c = nullptr;
    if (int rc = Usable(cda, &c)) return cda ? SetRc(cda, rc) : rc;
    if (!c->statement) return CursorFail(cda, c, qelsql::kInvalidCursor, "fetch before parse");
    return FetchRow(cda, c);
}

int adu_error_text(const AduLogonArea* lda, int rc, char* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    const char* text = qelsql::CodeText(rc);
    std::string s;
    char code[32];
    std::snprintf(code, sizeof code, "ADU-%05d: ", rc < 0 ? -rc : rc);
    s = code;
    s += text ? text : "unknown error code";
    // The server's own words, when this code is the session's last failure.
    std::string detail;
    if (HostState* h = StateOf(lda)) {
        if (h->connection && h->connection->lastCode == rc) detail = h->connection->lastDetail;
        else if (!h->connection && h->failedCode == rc) detail = h->failedDetail;
    }
    if (!detail.empty()) s += " (" + detail + ")";
    int n = static_cast<int>(std::min<size_t>(s.size(), static_cast<size_t>(size) - 1));
    std::memcpy(buffer, s.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

}  // extern "C"
