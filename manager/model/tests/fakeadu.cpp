// The recording stand-in of the call interface (see fakeadu.h).
#include "fakeadu.h"

#include "adu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Holds the caller's pointers, not the values. They are read only when the statement executes, so
// the bound memory must stay alive until then, and a value changed after binding is the one
// recorded.
struct Bind {
    const void* data = nullptr;
    int size = 0;
    int type = 0;
    const short* indicator = nullptr;
};

// Where a fetched column is written. The last three pointers are optional and are checked for null
// before use.
struct Define {
    void* buffer = nullptr;
    int size = 0;
    int type = 0;
    short* indicator = nullptr;
    unsigned short* returnedLength = nullptr;
    unsigned short* columnRc = nullptr;
};

// State behind one open cursor area. Both maps are keyed by position counted from 1, and their
// ordering means columns are delivered from lowest to highest.
struct Cursor {
    bool query = false;
    std::map<int, Bind> binds;
    std::map<int, Define> defines;
    size_t nextRow = 0;
};

// One scripted failure, used up when it fires; countdown is the number of matching calls left,
// including the one that fails.
struct Failure {
    std::string prefix;
    int code;
    int countdown;
};

std::vector<std::string> g_calls;
std::vector<std::string> g_lastBinds;
std::vector<FakeAduColumn> g_columns;
std::vector<std::vector<FakeAduCell>> g_rows;
std::vector<Failure> g_failures;
unsigned g_rowsProcessed = 0;
int g_openCursors = 0;

// Records the call; answers the scripted code for it, or 0.
int Record(const std::string& line)
{
    g_calls.push_back(line);
    for (auto it = g_failures.begin(); it != g_failures.end(); ++it) {
        // A prefix match, so "execute" also catches "execute_fetch", while "fetch" does not.
        if (line.compare(0, it->prefix.size(), it->prefix) != 0)
            continue;
        // With countdown 2, the first matching call brings it to 1 and passes, and the second
        // brings it to 0 and fails. Entries behind the one that fires do not count that call.
        if (--it->countdown == 0) {
            // The code is copied out first because erasing the entry invalidates the iterator.
            int code = it->code;
            g_failures.erase(it);
            return code;
        }
    }
    return 0;
}

int Rc(AduLogonArea* lda, int rc)
{
    if (lda)
        lda->rc = (unsigned short)rc;
    return rc;
}

int Rc(AduCursorArea* cda, int rc)
{
    cda->rc = (unsigned short)rc;
    return rc;
}

Cursor* CursorOf(AduCursorArea* cda)
{
    return static_cast<Cursor*>(cda->cursor);
}

std::string BindText(const Bind& b)
{
    // Checked before the data is touched, so a null bind's data pointer is never read.
    if (b.indicator && *b.indicator == -1)
        return "NULL";
    char sz[64];
    switch (b.type) {
    case ADU_TYPE_INTEGER: {
        long long v = 0;
        // Integers are 2 or 4 bytes wide, and any other size is read as 8. The copy avoids
        // assuming that the caller's buffer is aligned.
        if (b.size == 2) { short x; memcpy(&x, b.data, 2); v = x; }
        else if (b.size == 4) { int x; memcpy(&x, b.data, 4); v = x; }
        else { memcpy(&v, b.data, 8); }
        snprintf(sz, sizeof(sz), "%lld", v);
        return sz;
    }
    case ADU_TYPE_FLOAT: {
        double d;
        if (b.size == 4) { float f; memcpy(&f, b.data, 4); d = f; }
        else memcpy(&d, b.data, 8);
        snprintf(sz, sizeof(sz), "%g", d);
        return sz;
    }
    case ADU_TYPE_STRING: {
        const char* p = static_cast<const char*>(b.data);
        // Stops at a terminator or at the bound size, whichever comes first, so unterminated text
        // is not overrun.
        return std::string(p, strnlen(p, (size_t)b.size));
    }
    default: {
        // Other types are shown as hex: the bytes 0a ff become x'0aff'.
        std::string s = "x'";
        for (int i = 0; i < b.size; ++i) {
            snprintf(sz, sizeof(sz), "%02x", static_cast<const unsigned char*>(b.data)[i]);
            s += sz;
        }
        return s + "'";
    }
    }
}

void TakeBinds(Cursor* c)
{
    g_lastBinds.clear();
    for (const auto& kv : c->binds) {
        // Grows the list to the highest position seen. Binds at 1 and 3 give three entries, with
        // the second left empty.
        if ((size_t)kv.first > g_lastBinds.size())
            g_lastBinds.resize(kv.first);
        g_lastBinds[kv.first - 1] = BindText(kv.second);
    }
}

// Delivers the cell into the define; answers the column's return code.
int Deliver(const FakeAduCell& cell, const Define& d)
{
    int rc = 0;
    short indicator = 0;
    unsigned short length = 0;
    // A null still passes through the conversions below, so a float buffer receives 0.0 and a
    // string buffer an empty string.
    if (cell.kind == FakeAduCell::Null) {
        rc = ADU_COLUMN_NULL;
        indicator = -1;
    }
    if (d.type == ADU_TYPE_FLOAT && d.size == 8) {
        double v = cell.kind == FakeAduCell::Number ? cell.number
                   : cell.kind == FakeAduCell::Text ? atof(cell.text.c_str()) : 0.0;
        memcpy(d.buffer, &v, 8);
        length = 8;
    } else if (d.type == ADU_TYPE_STRING) {
        std::string text;
        if (cell.kind == FakeAduCell::Number) {
            char sz[64];
            snprintf(sz, sizeof(sz), "%.15g", cell.number);
            text = sz;
        } else if (cell.kind != FakeAduCell::Null) {
            text = cell.text;
        }
        // One byte is kept for the terminator. With size 5, the text "ABCDEFG" is stored as "ABCD"
        // with length 4, and the indicator reports the full length, 7.
        size_t room = (size_t)d.size - 1;
        size_t n = std::min(text.size(), room);
        memcpy(d.buffer, text.data(), n);
        static_cast<char*>(d.buffer)[n] = '\0';
        length = (unsigned short)n;
        if (text.size() > room) {
            rc = ADU_COLUMN_TRUNCATED;
            indicator = (short)text.size();
        }
    } else if (d.type == ADU_TYPE_RAW) {
        // Raw data gets no terminator, so the whole buffer is usable; when it is cut, the
        // indicator stays 0.
        size_t n = std::min(cell.text.size(), (size_t)d.size);
        if (n)
            memcpy(d.buffer, cell.text.data(), n);
        length = (unsigned short)n;
        if (cell.text.size() > n)
            rc = ADU_COLUMN_TRUNCATED;
    }
    if (d.columnRc)
        *d.columnRc = (unsigned short)rc;
    if (d.returnedLength)
        *d.returnedLength = length;
    if (d.indicator)
        *d.indicator = indicator;
    // A null is reported through the column code and the indicator only; truncation also becomes
    // the result of the fetch.
    return rc == ADU_COLUMN_NULL ? 0 : rc;
}

int FetchRow(AduCursorArea* cda, Cursor* c)
{
    if (c->nextRow >= g_rows.size())
        return Rc(cda, ADU_NO_DATA);
    // The row is consumed even if a column is truncated, so the next fetch moves on.
    const std::vector<FakeAduCell>& row = g_rows[c->nextRow++];
    ++cda->rpc;
    int result = 0;
    for (const auto& kv : c->defines) {
        // A define beyond the end of a short row leaves its buffers untouched.
        if ((size_t)kv.first > row.size())
            continue;
        int rc = Deliver(row[kv.first - 1], kv.second);
        // The first nonzero column code wins, but the remaining columns are still delivered.
        if (rc && !result)
            result = rc;
    }
    return Rc(cda, result);
}

}  // namespace

void FakeAdu::Reset()
{
    g_calls.clear();
    g_lastBinds.clear();
    g_columns.clear();
    g_rows.clear();
    g_failures.clear();
    // The open cursor count is left alone, since cursors opened before the reset still exist and
    // lower it when closed.
    g_rowsProcessed = 0;
}

const std::vector<std::string>& FakeAdu::Calls()
{
    // A reference to the live list: later calls extend it and Reset empties it.
    return g_calls;
}

std::vector<std::string> FakeAdu::CallsOf(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& s : g_calls)
        if (s.compare(0, prefix.size(), prefix) == 0)
            out.push_back(s);
    return out;
}

const std::vector<std::string>& FakeAdu::LastBinds()
{
    return g_lastBinds;
}

void FakeAdu::SetResult(const std::vector<FakeAduColumn>& columns,
                        const std::vector<std::vector<FakeAduCell>>& rows)
{
    // One result is shared by all cursors. The columns serve describe and limit define positions,
    // while the rows feed the fetches.
    g_columns = columns;
    g_rows = rows;
}

void FakeAdu::FailCall(const std::string& prefix, int code, int nth)
{
    g_failures.push_back({prefix, code, nth});
}

void FakeAdu::SetRowsProcessed(unsigned n)
{
    g_rowsProcessed = n;
}

int FakeAdu::OpenCursors()
{
    return g_openCursors;
}

extern "C" {

int adu_logon(AduLogonArea* lda, AduHostArea* hda, const char* connect, int, const char*, int, int)
{
    lda->host = hda;
    return Rc(lda, Record(std::string("logon ") + connect));
}

int adu_logoff(AduLogonArea* lda)
{
    return Rc(lda, Record("logoff"));
}

int adu_commit(AduLogonArea* lda)
{
    return Rc(lda, Record("commit"));
}

int adu_rollback(AduLogonArea* lda)
{
    return Rc(lda, Record("rollback"));
}

int adu_open_cursor(AduCursorArea* cda, AduLogonArea*, const char*, int, int, const char*, int)
{
    // Clearing comes before the scripted failure, so a failed open leaves a null cursor that close
    // can skip.
    memset(cda, 0, sizeof(*cda));
    if (int rc = Record("open"))
        return Rc(cda, rc);
    cda->cursor = new Cursor();
    ++g_openCursors;
    return Rc(cda, 0);
}

int adu_close_cursor(AduCursorArea* cda)
{
    int rc = Record("close");
    // The cursor is released even when the close is scripted to fail, which keeps the count right.
    // A second close is only recorded.
    if (cda->cursor) {
        delete CursorOf(cda);
        cda->cursor = nullptr;
        --g_openCursors;
    }
    return Rc(cda, rc);
}

int adu_parse(AduCursorArea* cda, const char* sql, int, int, int)
{
    if (int rc = Record(std::string("parse ") + sql))
        return Rc(cda, rc);
    Cursor* c = CursorOf(cda);
    const char* p = sql;
    while (*p == ' ')
        ++p;
    // The keyword matches in either case, but only leading spaces are skipped. The flag decides
    // whether execute_fetch delivers a row.
    c->query = strncasecmp(p, "SELECT", 6) == 0;
    // A successful parse drops earlier binds and defines, so both must be made after it.
    c->binds.clear();
    c->defines.clear();
    c->nextRow = 0;
    return Rc(cda, 0);
}

int adu_bind_by_number(AduCursorArea* cda, int position, const void* data, int size, int type, int,
                       const short* indicator, const char*, int, int)
{
    char line[64];
    snprintf(line, sizeof(line), "bind %d type=%d size=%d", position, type, size);
    if (int rc = Record(line))
        return Rc(cda, rc);
    CursorOf(cda)->binds[position] = Bind{data, size, type, indicator};
    return Rc(cda, 0);
}

int adu_describe(AduCursorArea* cda, int position, int* db_size, short* db_type, char* name, int* name_length,
                 int* display_size, short*, short*, short*)
{
    char line[32];
    snprintf(line, sizeof(line), "describe %d", position);
    if (int rc = Record(line))
        return Rc(cda, rc);
    if (position < 1 || (size_t)position > g_columns.size())
        return Rc(cda, ADU_NO_SUCH_ITEM);
    const FakeAduColumn& col = g_columns[position - 1];
    *db_size = col.dbSize;
    *db_type = col.dbType;
    *display_size = col.displaySize;
    // On entry name_length is the room in the buffer, on return the number of characters copied.
    // No terminator is added.
    int n = std::min((int)col.name.size(), *name_length);
    memcpy(name, col.name.data(), n);
    *name_length = n;
    return Rc(cda, 0);
}

int adu_define(AduCursorArea* cda, int position, void* buffer, int size, int type, int, short* indicator,
               const char*, int, int, unsigned short* returned_length, unsigned short* column_rc)
{
    char line[64];
    snprintf(line, sizeof(line), "define %d type=%d size=%d", position, type, size);
    if (int rc = Record(line))
        return Rc(cda, rc);
    // Checked after recording, so a rejected define still shows up among the calls. The result
    // columns must be set beforehand.
    if (position < 1 || (size_t)position > g_columns.size())
        return Rc(cda, ADU_NO_SUCH_ITEM);
    if (!buffer || !(type == ADU_TYPE_FLOAT || type == ADU_TYPE_STRING || type == ADU_TYPE_RAW))
        return Rc(cda, 932);
    CursorOf(cda)->defines[position] = Define{buffer, size, type, indicator, returned_length, column_rc};
    return Rc(cda, 0);
}

int adu_execute(AduCursorArea* cda)
{
    if (int rc = Record("execute"))
        return Rc(cda, rc);
    TakeBinds(CursorOf(cda));
    cda->rpc = g_rowsProcessed;
    return Rc(cda, 0);
}

int adu_execute_fetch(AduCursorArea* cda, int, int, int)
{
    if (int rc = Record("execute_fetch"))
        return Rc(cda, rc);
    Cursor* c = CursorOf(cda);
    TakeBinds(c);
    cda->rpc = 0;
    // Rewinds, so executing again starts from the first row; rpc then counts the rows fetched
    // since.
    c->nextRow = 0;
    if (!c->query)
        return Rc(cda, 0);
    return FetchRow(cda, c);
}

int adu_fetch(AduCursorArea* cda)
{
    if (int rc = Record("fetch"))
        return Rc(cda, rc);
    return FetchRow(cda, CursorOf(cda));
}

int adu_error_text(const AduLogonArea*, int rc, char* buffer, int size)
{
    // Pads the code to five digits: 932 gives "ADU-00932: fake error". The return value is the
    // full text length, even when the buffer cuts it short.
    return snprintf(buffer, (size_t)size, "ADU-%05d: fake error", rc);
}

}  // extern "C"
