// The PostgreSQL statement (pgstatement.h): binds in the server's chosen
// types, execution under the session's transaction rules, and the shared
// conversions on read.
#include "pgstatement.h"

#include "convert.h"
#include "lexer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qelsql {

namespace {

// Type identifiers of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
    kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
    kNumeric = 1700,
};

bool IsNumberType(Oid t)
{
    return t == kBool || t == kInt8 || t == kInt2 || t == kInt4 || t == kOid || t == kFloat4 || t == kFloat8 ||
           t == kNumeric;
}

void PutBigEndian(std::string* out, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Decodes the server's text form of bytea ("\x" and hex digits).
std::string Unbytea(const char* text)
{
    std::string out;
    if (std::strncmp(text, "\\x", 2) != 0) return text;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    for (const char* p = text + 2; p[0] && p[1]; p += 2) out.push_back(static_cast<char>(val(p[0]) * 16 + val(p[1])));
    return out;
}

// A whole number as the server's integer types take it: rounded half away
// from zero, as a number column stores a fraction.
int64_t Rounded(double v) { return static_cast<int64_t>(std::llround(v)); }

// Whether the server writes one text per value of the type, once
// AppendValueKey has evened out the few texts of one value, so that equal
// rows are found by their texts (text columns compare byte by byte under
// the deterministic collations this system uses).  Other types (intervals,
// zoned times) keep the server's DISTINCT.
bool KeyedByText(Oid t)
{
    return t == kBool || t == kInt8 || t == kInt2 || t == kInt4 || t == kOid || t == kNumeric || t == kText ||
           t == kVarchar || t == kBpchar || t == kName || t == kBytea || t == kDate || t == kTimestamp ||
           t == kFloat4 || t == kFloat8;
}

// Appends one key for all texts of one value: a numeric is written with the
// scale it was stored with (1.50 is 1.5), a padded text with its blanks,
// and a float zero with its sign.
void AppendValueKey(Oid type, const char* text, std::string* key)
{
    size_t n = std::strlen(text);
    if (type == kNumeric && std::strchr(text, '.')) {
        while (n > 0 && text[n - 1] == '0') --n;
        if (n > 0 && text[n - 1] == '.') --n;
    } else if (type == kBpchar) {
        while (n > 0 && text[n - 1] == ' ') --n;
    } else if ((type == kFloat4 || type == kFloat8) && std::strcmp(text, "-0") == 0) {
        ++text;
        --n;
    }
    const uint32_t length = static_cast<uint32_t>(n);
    key->push_back('V');
    key->append(reinterpret_cast<const char*>(&length), sizeof length);
    key->append(text, n);
}

// The query without its leading DISTINCT, or empty when DISTINCT is not
// the last step of the query: a DISTINCT ON, or an ORDER BY, LIMIT, OFFSET,
// FETCH, set operation or locking clause after it at the outer level.
std::string WithoutLeadingDistinct(const std::string& sql)
{
    std::vector<Token> t = Lex(sql);
    auto next = [&](size_t i) {
        for (++i; i < t.size() && (t[i].Is(Tok::Space) || t[i].Is(Tok::Comment)); ++i) {
        }
        return i;
    };
    const size_t select = next(static_cast<size_t>(-1));
    if (select >= t.size() || !t[select].IsWord("SELECT")) return std::string();
    const size_t distinct = next(select);
    if (distinct >= t.size() || !t[distinct].IsWord("DISTINCT")) return std::string();
    const size_t after = next(distinct);
    if (after < t.size() && t[after].IsWord("ON")) return std::string();
    int depth = 0;
    for (size_t i = after; i < t.size(); ++i) {
        if (t[i].IsPunct("(")) ++depth;
        else if (t[i].IsPunct(")")) --depth;
        else if (depth == 0 && t[i].Is(Tok::Word))
            for (const char* w : {"ORDER", "LIMIT", "OFFSET", "FETCH", "UNION", "INTERSECT", "EXCEPT", "FOR"})
                if (t[i].IsWord(w)) return std::string();
    }
    t.erase(t.begin() + static_cast<long>(distinct));
    return Join(t);
}

}  // namespace

ColumnInfo DescribePgColumn(const char* name, Oid type, int modifier)
{
    const int kWidestText = 4000;
    const int kWidestRaw = 2000;
    ColumnInfo c;
    c.name = Lower(name ? name : "");
    if (IsNumberType(type)) {
        c.kind = Kind::Number;
        c.dbSize = 22;
        c.displaySize = 40;
    } else if (type == kBytea) {
        c.kind = Kind::Raw;
        c.dbSize = kWidestRaw;
        c.displaySize = 2 * kWidestRaw;
    } else {
        c.kind = Kind::Text;
        if ((type == kVarchar || type == kBpchar) && modifier >= 4) c.dbSize = modifier - 4;
        else if (type == kName) c.dbSize = 63;
        else c.dbSize = kWidestText;
        c.displaySize = c.dbSize;
    }
    return c;
}

PgStatement::PgStatement(PgSession* session, std::shared_ptr<const Translation> t,
                         std::shared_ptr<PgPrepared> prepared)
    : m_session(session), m_t(std::move(t)), m_prepared(std::move(prepared))
{
    // The translation and the prepared statement outlive this statement
    // (it holds both): their bind use and columns are read in place.
    m_pBindUsed = &m_t->bindUsed;
    m_pColumns = &m_prepared->columns;
    m_binds.resize(m_pBindUsed->size());
    m_isQuery = !m_pColumns->empty();
}

PgStatement::~PgStatement()
{
    CloseCursor();
    PQclear(m_result);
}

PgBind* PgStatement::Slot(int n, Error* err)
{
    if (!UsesBind(n)) {
        err->Set(kBadBindPosition, "the statement has no :" + std::to_string(n));
        return nullptr;
    }
    return &m_binds[static_cast<size_t>(n) - 1];
}

bool PgStatement::BindNull(int n, Error* err)
{
    PgBind* b = Slot(n, err);
    if (b) *b = PgBind{PgBind::Kind::Null, 0, 0, {}};
    return b != nullptr;
}

bool PgStatement::BindInt(int n, int64_t v, Error* err)
{
    PgBind* b = Slot(n, err);
    if (b) *b = PgBind{PgBind::Kind::Int, v, 0, {}};
    return b != nullptr;
}

bool PgStatement::BindDouble(int n, double v, Error* err)
{
    PgBind* b = Slot(n, err);
    if (b) *b = PgBind{PgBind::Kind::Double, 0, v, {}};
    return b != nullptr;
}

bool PgStatement::BindText(int n, const std::string& v, Error* err)
{
    PgBind* b = Slot(n, err);
    if (b) *b = PgBind{PgBind::Kind::Text, 0, 0, v};
    return b != nullptr;
}

bool PgStatement::BindRaw(int n, const void* data, size_t size, Error* err)
{
    PgBind* b = Slot(n, err);
    if (b) *b = PgBind{PgBind::Kind::Raw, 0, 0, std::string(static_cast<const char*>(data), size)};
    return b != nullptr;
}

void PgStatement::ClearBinds()
{
    for (PgBind& b : m_binds) b = PgBind();
}

bool PgStatement::BuildParams(PgParams* p, Error* err) const
{
    const size_t n = m_binds.size();
    // Each value in the form its parameter type wants (see pgbackend.h).
    p->data.assign(n, std::string());
    p->values.assign(n, nullptr);
    p->lengths.assign(n, 0);
    p->formats.assign(n, 0);
    std::vector<std::string>& data = p->data;
    std::vector<const char*>& values = p->values;
    std::vector<int>& lengths = p->lengths;
    std::vector<int>& formats = p->formats;
    for (size_t i = 0; i < n; ++i) {
        if (!(*m_pBindUsed)[i]) continue;
        const PgBind& b = m_binds[i];
        const Oid type = m_prepared->paramTypes[i];
        std::string& out = data[i];
        switch (b.kind) {
        case PgBind::Kind::None:
            err->Set(kNotAllBound, ":" + std::to_string(i + 1) + " has no value");
            return false;
        case PgBind::Kind::Null:
            continue;
        case PgBind::Kind::Int:
        case PgBind::Kind::Double: {
            const bool isInt = b.kind == PgBind::Kind::Int;
            const int64_t whole = isInt ? b.i : Rounded(b.d);
            if (type == kInt4 && whole >= INT32_MIN && whole <= INT32_MAX) {
                PutBigEndian(&out, static_cast<uint32_t>(whole), 4);
                formats[i] = 1;
            } else if (type == kInt2 && whole >= INT16_MIN && whole <= INT16_MAX) {
                PutBigEndian(&out, static_cast<uint16_t>(whole), 2);
                formats[i] = 1;
            } else if (type == kInt8) {
                PutBigEndian(&out, static_cast<uint64_t>(whole), 8);
                formats[i] = 1;
            } else if (type == kFloat8) {
                double d = isInt ? static_cast<double>(b.i) : b.d;
                uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                PutBigEndian(&out, bits, 8);
                formats[i] = 1;
            } else if (isInt) {
                out = std::to_string(b.i);
            } else {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.17g", b.d);
                out = buf;
            }
            break;
        }
        case PgBind::Kind::Text:
            if (type == kBytea) formats[i] = 1;
            out = b.bytes;
            break;
        case PgBind::Kind::Raw:
            if (type == kBytea) {
                formats[i] = 1;
                out = b.bytes;
            } else {
                out = HexText(b.bytes);   // raw where the server wants text reads as hex
            }
            break;
        }
        lengths[i] = static_cast<int>(out.size());
        values[i] = out.data();
    }
    return true;
}

void PgStatement::Reset()
{
    CloseCursor();
    m_distinctHere = false;
    m_seen.clear();
    m_batches = 0;
    m_cursorDone = false;
    PQclear(m_result);
    m_result = nullptr;
    m_executed = false;
    m_row = -1;
    m_rows = 0;
}

bool PgStatement::Execute(Error* err)
{
    Reset();
    PgParams params;
    if (!BuildParams(&params, err)) return false;
    const int n = static_cast<int>(m_binds.size());
    if (m_t->kind == StatementKind::Change && !m_session->BeginIfNeeded(err)) return false;
    PGresult* r = m_session->Guarded(
        [&] {
            return PQexecPrepared(m_session->Conn(), m_prepared->name.c_str(), n, params.values.data(),
                                  params.lengths.data(), params.formats.data(), 0);
        },
        err);
    if (!r) {
        for (const SequenceUse& use : m_t->sequences)
            if (err->code == kTableMissing && err->detail.find("\"" + use.name + "\"") != std::string::npos)
                err->code = kSequenceMissing;
        return false;
    }
    m_executed = true;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && m_isQuery) {
        m_result = r;
    } else {
        const char* tuples = PQcmdTuples(r);
        m_rows = tuples && *tuples ? std::atoll(tuples) : 0;
        PQclear(r);
    }
    return true;
}

int PgStatement::Fetch(Error* err)
{
    for (;;) {
        const int r = Advance(err);
        if (r != 1 || !m_distinctHere) return r;
        RowKey(&m_key);
        if (m_seen.insert(m_key).second) return r;
        --m_rows;   // a repeat of a row already answered
    }
}

void PgStatement::RowKey(std::string* key) const
{
    key->clear();
    for (size_t c = 0; c < m_prepared->columnTypes.size(); ++c) {
        const char* text = Value(static_cast<int>(c));
        if (!text) key->push_back('N');
        else AppendValueKey(m_prepared->columnTypes[c], text, key);
    }
}

int PgStatement::Advance(Error* err)
{
    if (!m_executed || !m_isQuery) {
        err->Set(kFetchOutOfSequence, "fetch before execute");
        return -1;
    }
    if (m_batches > 0 && !m_cursorDone && (!m_result || m_row + 1 >= PQntuples(m_result))) {
        const int got = FetchBatch(err);
        if (got < 0) return -1;
    }
    if (!m_result || m_row + 1 >= PQntuples(m_result)) {
        m_row = m_result ? PQntuples(m_result) : 0;
        return 0;
    }
    ++m_row;
    ++m_rows;
    return 1;
}

const char* PgStatement::Value(int col) const
{
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result) || PQgetisnull(m_result, m_row, col)) return nullptr;
    return PQgetvalue(m_result, m_row, col);
}

bool PgStatement::IsNull(int col) const { return Value(col) == nullptr; }

bool PgStatement::GetNumber(int col, double* v, Error* err) const
{
    *v = 0;
    const char* text = Value(col);
    if (!text) return true;
    const Oid type = m_prepared->columnTypes[static_cast<size_t>(col)];
    if (type == kBool) {
        *v = text[0] == 't' ? 1 : 0;
        return true;
    }
    if (type == kBytea) {
        err->Set(kInconsistentTypes, "raw bytes read as a number");
        return false;
    }
    if (IsNumberType(type)) {
        *v = std::strtod(text, nullptr);
        return true;
    }
    if (ParseNumber(text, v)) return true;
    err->Set(kInvalidNumber, std::string("not a number: \"") + text + "\"");
    return false;
}

std::string PgStatement::GetText(int col) const
{
    const char* text = Value(col);
    if (!text) return std::string();
    const Oid type = m_prepared->columnTypes[static_cast<size_t>(col)];
    if (type == kBytea) return HexText(Unbytea(text));
    if (type == kBool) return text[0] == 't' ? "1" : "0";
    return text;
}

bool PgStatement::GetRaw(int col, std::string* bytes, Error* err) const
{
    bytes->clear();
    const char* text = Value(col);
    if (!text) return true;
    const Oid type = m_prepared->columnTypes[static_cast<size_t>(col)];
    if (type == kBytea) {
        *bytes = Unbytea(text);
        return true;
    }
    if (IsNumberType(type)) {
        err->Set(kInconsistentTypes, "a number read as raw bytes");
        return false;
    }
    *bytes = text;
    return true;
}

// ---- reading through a server cursor ---------------------------------------

bool PgStatement::ExecuteInBatches(Error* err)
{
    if (m_t->kind != StatementKind::Query || !m_isQuery) return Execute(err);
    Reset();
    PgParams params;
    if (!BuildParams(&params, err)) return false;
    // A cursor lives in a transaction: the query begins one when none is open.
    if (!m_session->BeginIfNeeded(err)) return false;
    // The server's DISTINCT reads every row before it answers the first;
    // where the texts tell equal rows apart, the cursor reads the rows as
    // they come and leaves out each row it answered before.
    if (!CanDropRepeatsHere(&m_distinctHere, err)) return false;
    const std::string name = m_session->NextCursorName();
    const std::string declare =
        "DECLARE " + name + " NO SCROLL CURSOR FOR " + (m_distinctHere ? m_prepared->withoutDistinct : m_t->sql);
    const int n = static_cast<int>(m_binds.size());
    PGresult* r = m_session->Guarded(
        [&] {
            return PQexecParams(m_session->Conn(), declare.c_str(), n, m_prepared->paramTypes.data(),
                                params.values.data(), params.lengths.data(), params.formats.data(), 0);
        },
        err);
    if (!r) return false;
    PQclear(r);
    m_cursor = name;
    m_cursorTransaction = m_session->TransactionNumber();
    m_batches = 1;   // the first batch is still to come
    m_firstBatchDue = true;
    m_executed = true;
    return true;
}

bool PgStatement::CanDropRepeatsHere(bool* can, Error* err)
{
    *can = false;
    if (!m_prepared->distinctChecked) {
        bool keyed = true;
        for (Oid type : m_prepared->columnTypes) keyed = keyed && KeyedByText(type);
        if (keyed) m_prepared->withoutDistinct = WithoutLeadingDistinct(m_t->sql);
        m_prepared->distinctChecked = true;
    }
    if (m_prepared->withoutDistinct.empty()) return true;
    bool exact = true;
    for (Oid type : m_prepared->columnTypes)
        if ((type == kFloat4 || type == kFloat8) && exact && !m_session->FloatTextIsExact(&exact, err)) return false;
    *can = exact;
    return true;
}

int PgStatement::FetchBatch(Error* err)
{
    if (!m_session->InTransaction() || m_session->TransactionNumber() != m_cursorTransaction) {
        err->Set(kFetchOutOfSequence, "the rows of a cursor end with the transaction that read them");
        return -1;
    }
    // A small first batch, so the first row comes soon; larger ones after.
    const int size = m_firstBatchDue ? kFirstBatch : kBatch;
    m_firstBatchDue = false;
    const std::string fetch = "FETCH FORWARD " + std::to_string(size) + " FROM " + m_cursor;
    PGresult* r = m_session->Guarded([&] { return PQexec(m_session->Conn(), fetch.c_str()); }, err);
    if (!r) return -1;
    PQclear(m_result);
    m_result = r;
    m_row = -1;
    const int got = PQntuples(r);
    if (got < size) {
        // Read to its end: the cursor holds nothing more and goes with the
        // transaction, which saves a round trip for its CLOSE.
        m_cursorDone = true;
        m_cursor.clear();
    }
    return got;
}

void PgStatement::CloseCursor()
{
    if (m_cursor.empty()) return;
    if (m_session->InTransaction() && m_session->TransactionNumber() == m_cursorTransaction) {
        const std::string close = "CLOSE " + m_cursor;
        Error ignored;
        PQclear(m_session->Guarded([&] { return PQexec(m_session->Conn(), close.c_str()); }, &ignored));
    }
    m_cursor.clear();
}

}  // namespace qelsql
