/*
 * Loads a collection data file into the formatted-data tables and deletes a collection from them
 * again. FormatCollection hands the work to a FormatRun, which ensures the schema, draws a
 * collection number, and reads the file record by record: header records fill its fields, facility
 * records make their tables, and event records collect in batches for prepared inserts. The run
 * commits as it goes, so a failure after the number is drawn is undone by a rollback and
 * DeleteCollection under that number. The collection's own row is written last, after its event
 * rows are committed. Failures come back as false with a text in *why.
 */
#include "formatter.h"
#include "catalogue.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace nodeformat {

namespace {

using qelsql::Backend;
using qelsql::Error;
using qelsql::Session;
using qelsql::Statement;

// EnsureSchema makes this sequence and Format draws from it; the number drawn ties together all
// the rows of one collection, and a failed run does not give it back.
const char* const kSequence = "QEL_COLLECTION_SEQ";

// Maps an item type to the column type of the backend. The width counts only for Text, so a Text
// of 64 gives varchar(64) on both backends, while LongText has no limit. Dates are kept as text
// when the backend is not PostgreSQL.
std::string ColumnType(Backend backend, ItemType type, int width)
{
    bool pg = backend == Backend::Postgres;
    switch (type) {
    case ItemType::Integer:
        return pg ? "bigint" : "INTEGER";
    case ItemType::Float:
        return pg ? "double precision" : "REAL";
    case ItemType::Date:
        return pg ? "timestamp(0)" : "TEXT";
    case ItemType::LongText:
        return pg ? "text" : "TEXT";
    case ItemType::Text:
    default:
        return "varchar(" + std::to_string(width) + ")";
    }
}

// The column's name stands beside its ColumnDef, whose own name stays empty until EnsureSchema
// joins the two.
struct FixedTable {
    const char* name;
    std::vector<std::pair<const char*, ColumnDef>> columns;
};

ColumnDef Int() { return {"", ItemType::Integer, 10}; }
ColumnDef Text(int width) { return {"", ItemType::Text, width}; }
ColumnDef Date() { return {"", ItemType::Date, 19}; }

// The tables that do not depend on a facility. EnsureTable leaves a table that already exists as
// it is, so a column added here does not reach a database that was set up earlier.
const std::vector<FixedTable>& FixedTables()
{
    static const std::vector<FixedTable> tables = {
        {"QEL_COLLECTION",
         {{"COLLECTION_ID", Int()}, {"COLLECTION_NAME", Text(64)}, {"START_TIME", Date()},
          {"END_TIME", Date()}, {"SCHEDULED_BY", Text(64)}, {"MS_GRANULARITY", Int()}}},
        {"QEL_PROCESS", {{"COLLECTION_ID", Int()}, {"OS_VER", Text(64)}}},
        {"QEL_FACILITY_REGISTRATION",
         {{"COLLECTION_ID", Int()}, {"FACILITY_NUMBER", Int()}, {"FACILITY_VERSION", Text(16)},
          {"VENDOR", Int()}}},
        {"QEL_FACILITY",
         {{"FACILITY_NUMBER", Int()}, {"FACILITY_VERSION", Text(16)}, {"VENDOR", Int()},
          {"FACILITY_NAME", Text(64)}}},
        {"QEL_EVENT",
         {{"FACILITY_NUMBER", Int()}, {"FACILITY_VERSION", Text(16)}, {"VENDOR", Int()},
          {"EVENT_NUMBER", Int()}, {"EVENT_NAME", Text(64)}, {"EVENT_HEADER", Text(64)},
          {"EVENT_TABLE_NAME", Text(64)}}},
        {"QEL_EVENT_ITEM",
         {{"FACILITY_NUMBER", Int()}, {"FACILITY_VERSION", Text(16)}, {"VENDOR", Int()},
          {"EVENT_NUMBER", Int()}, {"ITEM_NUMBER", Int()}, {"ITEM_POSITION", Int()},
          {"EVENT_TYPE", Int()}}},
        {"QEL_ITEM",
         {{"FACILITY_NUMBER", Int()}, {"FACILITY_VERSION", Text(16)}, {"VENDOR", Int()},
          {"ITEM_NUMBER", Int()}, {"ITEM_NAME", Text(64)}, {"ITEM_HEADER", Text(64)},
          {"ITEM_WIDTH", Int()}, {"ITEM_SIZE", Int()}, {"ITEM_CHAR", Int()}}},
        {"QEL_PREPROC_COLLECTIONS",
         {{"HEADER_ID", Int()}, {"VENDOR", Int()}, {"FACILITY_NUMBER", Int()},
          {"FACILITY_VERSION", Text(16)}, {"PP_DESC", Text(128)}, {"COLLECTION_ID", Int()},
          {"COLLECTION_NAME", Text(64)}, {"PP_FORMAT_DATE", Date()}}},
    };
    return tables;
}

// Names go into the statement as they are, without quotes, so they must be plain identifiers;
// EnsureFacility checks those it derives from the catalogue before it comes here.
std::string CreateTable(Backend backend, const std::string& table, const std::vector<ColumnDef>& columns)
{
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) sql += ", ";
        sql += columns[i].name + " " + ColumnType(backend, columns[i].type, columns[i].width);
    }
    return sql + ")";
}

// Runs a DML statement with integer and text binds; false with *why.
struct Bind {
    // Chooses which of the two values Run binds; the other is ignored. There is no null among
    // these binds, so an absent text goes in as an empty string.
    bool isText;
    int64_t i;
    std::string s;
};
Bind I(int64_t v) { return {false, v, {}}; }
Bind T(std::string v) { return {true, 0, std::move(v)}; }

// Prepares, binds and executes one statement, stopping at the first step that fails so that err
// still describes that step. Binds are numbered from 1 in the order of the vector. With count, the
// first column of the first row is read, and no row counts as 0. The affected rows are added to
// *affected, not assigned, so that DeleteCollection can total several tables; the caller sets the
// start value.
bool Run(Session& session, const std::string& sql, const std::vector<Bind>& binds, std::string* why,
         int64_t* affected = nullptr, int64_t* count = nullptr)
{
    Error err;
    std::unique_ptr<Statement> st = session.Prepare(sql, &err);
    bool ok = st != nullptr;
    for (size_t n = 0; ok && n < binds.size(); ++n)
        ok = binds[n].isText ? st->BindText(static_cast<int>(n) + 1, binds[n].s, &err)
                             : st->BindInt(static_cast<int>(n) + 1, binds[n].i, &err);
    ok = ok && st->Execute(&err);
    if (ok && count) {
        double v = 0;
        *count = 0;
        int got = st->Fetch(&err);
        ok = got >= 0 && (got == 0 || st->GetNumber(0, &v, &err));
        *count = static_cast<int64_t>(v);
    }
    if (ok && affected) *affected += st->RowsAffected();
    if (!ok) *why = "The statement \"" + sql + "\" failed: " + ErrorText(err);
    return ok;
}

bool Native(Session& session, const std::string& sql, std::string* why)
{
    Error err;
    if (session.ExecuteNative(sql, &err)) return true;
    *why = "The statement \"" + sql + "\" failed: " + ErrorText(err);
    return false;
}

bool Commit(Session& session, std::string* why)
{
    Error err;
    if (session.Commit(&err)) return true;
    *why = "The commit failed: " + ErrorText(err);
    return false;
}

// Keeps two answers apart: the return value tells whether the lookup worked, *exists whether the
// table is there. The column names that come with the lookup are not needed.
bool TableExists(Session& session, const std::string& table, bool* exists, std::string* why)
{
    Error err;
    std::vector<std::string> columns;
    if (session.RelationColumns(table, &columns, exists, &err)) return true;
    *why = "The table " + table + " cannot be looked up: " + ErrorText(err);
    return false;
}

// Makes a table unless it stands (IF NOT EXISTS only for a formatter that
// makes it meanwhile).
bool EnsureTable(Session& session, const std::string& table, const std::vector<ColumnDef>& columns,
                 std::string* why)
{
    bool exists = false;
    if (!TableExists(session, table, &exists, why)) return false;
    return exists || Native(session, CreateTable(session.GetBackend(), table, columns), why);
}

// Makes an event's table and its index, and enters the facility, its
// events and items in the catalogue tables when they are not there yet.
bool EnsureFacility(Session& session, const FacilityDef& f, std::string* why)
{
    // The facility is identified by number, version and vendor together, so the two versions of
    // the server facility have separate catalogue rows.
    const std::vector<Bind> key = {I(f.number), T(f.version), I(f.vendor)};
    int64_t present = 0;
    if (!Run(session, "SELECT COUNT(*) FROM QEL_FACILITY WHERE FACILITY_NUMBER = :1 AND "
                      "FACILITY_VERSION = :2 AND VENDOR = :3",
             key, why, nullptr, &present))
        return false;
    for (const EventDef& e : f.events) {
        std::string table = EventTableName(f, e);
        // Table and column names cannot be bound as parameters and are joined into the SQL text,
        // so each is checked before the first statement that uses it.
        if (!qelsql::IsIdentifier(table)) {
            *why = "The event table name " + table + " is not an identifier.";
            return false;
        }
        std::vector<ColumnDef> columns = EventColumns(f, e);
        columns.insert(columns.begin(), ColumnDef{"COLLECTION_NUMBER", ItemType::Integer, 10});
        for (const ColumnDef& c : columns)
            if (!qelsql::IsIdentifier(c.name)) {
                *why = "The column name " + c.name + " of " + table + " is not an identifier.";
                return false;
            }
        // Tables and indexes are ensured even when the facility is already entered, so one that
        // has been dropped is made again by the next run.
        if (!EnsureTable(session, table, columns, why)) return false;
        Error err;
        bool indexed = false;
        if (!session.IndexExists(table + "_CN", &indexed, &err)) {
            *why = "The index " + table + "_CN cannot be looked up: " + ErrorText(err);
            return false;
        }
        // The index serves lookups by collection, such as the DELETE that DeleteCollection runs on
        // each event table.
        if (!indexed && !Native(session, "CREATE INDEX IF NOT EXISTS " + table + "_CN ON " + table +
                                             " (COLLECTION_NUMBER)", why))
            return false;
    }
    // The facility row and its item and event rows are sent together before the one commit at the
    // end, so a facility found here stands for a full set. It also means that changes to the
    // definitions of a version already entered do not reach these rows.
    if (present == 0) {
        if (!Run(session, "INSERT INTO QEL_FACILITY (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, "
                          "FACILITY_NAME) VALUES (:1, :2, :3, :4)",
                 {I(f.number), T(f.version), I(f.vendor), T(f.name)}, why))
            return false;
        for (const ItemDef& item : f.items)
            if (!Run(session, "INSERT INTO QEL_ITEM (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, "
                              "ITEM_NUMBER, ITEM_NAME, ITEM_HEADER, ITEM_WIDTH, ITEM_SIZE, ITEM_CHAR) "
                              "VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)",
                     {I(f.number), T(f.version), I(f.vendor), I(item.number), T(item.name),
                      T(item.header), I(item.width), I(item.size), I(ItemChar(item.type))},
                     why))
                return false;
        for (const EventDef& e : f.events) {
            if (!Run(session, "INSERT INTO QEL_EVENT (FACILITY_NUMBER, FACILITY_VERSION, VENDOR, "
                              "EVENT_NUMBER, EVENT_NAME, EVENT_HEADER, EVENT_TABLE_NAME) VALUES "
                              "(:1, :2, :3, :4, :5, :6, :7)",
                     {I(f.number), T(f.version), I(f.vendor), I(e.number), T(e.name), T(e.header),
                      T(EventTableName(f, e))},
                     why))
                return false;
            // Positions count item columns from 1 and leave out the timestamps. An event with
            // duration enters each item twice, in the start and end order of EventColumns: for
            // Parse, SESSION_ID takes positions 1 and 2 and SQL_TEXT_HASH 3 and 4. An event
            // without duration enters each item once, with type 13.
            int position = 0;
            for (int item : e.items)
                for (int type : e.duration ? std::vector<int>{14, 15} : std::vector<int>{13})
                    if (!Run(session, "INSERT INTO QEL_EVENT_ITEM (FACILITY_NUMBER, FACILITY_VERSION, "
                                      "VENDOR, EVENT_NUMBER, ITEM_NUMBER, ITEM_POSITION, EVENT_TYPE) "
                                      "VALUES (:1, :2, :3, :4, :5, :6, :7)",
                             {I(f.number), T(f.version), I(f.vendor), I(e.number), I(item),
                              I(++position), I(type)},
                             why))
                        return false;
        }
    }
    return Commit(session, why);
}

// ---------------------------------------------------------------------------
// The data file (README.md, "The data file"): tab-separated fields, "\N"
// for no value, "\\", "\t", "\n" and "\r" inside a value.

bool Unescape(std::string_view field, std::string* value, bool* null)
{
    *null = field == "\\N";
    // Only a field that is exactly \N has no value. An empty field is an empty text, and \N inside
    // a longer field is refused below as an unknown escape.
    if (*null) {
        value->clear();
        return true;
    }
    // Most of the work is saved for a field without a backslash, which is copied whole; otherwise
    // the part before the first backslash is copied and decoding starts there.
    size_t slash = field.find('\\');
    if (slash == std::string_view::npos) {
        value->assign(field.data(), field.size());
        return true;
    }
    value->assign(field.data(), slash);
    for (size_t i = slash; i < field.size(); ++i) {
        if (field[i] != '\\') {
            *value += field[i];
            continue;
        }
        // The index moves on to the character after the backslash; a backslash that ends the field
        // has none and makes the value invalid.
        if (++i == field.size()) return false;
        switch (field[i]) {
        case '\\': *value += '\\'; break;
        case 't': *value += '\t'; break;
        case 'n': *value += '\n'; break;
        case 'r': *value += '\r'; break;
        default: return false;
        }
    }
    return true;
}

// The fields of a line, as views into it.
void Split(const std::string& line, std::vector<std::string_view>* fields)
{
    // The result has at least one field, even for an empty line, so Line can read fields[0]
    // without a check. A tab at the end of the line yields a last empty field. The views point
    // into the line and hold only until it is read over.
    fields->clear();
    std::string_view rest(line);
    for (;;) {
        size_t tab = rest.find('\t');
        fields->push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
    }
}

// Takes the whole text or fails: an empty text, trailing characters and a number beyond 64 bits
// are refused. The plus sign is stepped over here because from_chars does not accept one.
bool ParseInt(std::string_view text, int64_t* v)
{
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data() + (!text.empty() && text[0] == '+'), end, *v);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool ParseFloat(const std::string& text, double* v)
{
    // strtod skips leading white space by itself, so it is refused here beforehand. An empty text
    // needs the check too, since strtod would leave end at the terminator and it would pass as 0.
    if (text.empty() || isspace(static_cast<unsigned char>(text[0]))) return false;
    // strtod reports a value out of range only through errno and does not clear it on success, so
    // a value left from an earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    *v = strtod(text.c_str(), &end);
    return !errno && !*end;
}

// "YYYY-MM-DD HH:MI:SS", the form the viewer's date functions read.
bool IsDate(std::string_view text)
{
    // Each d stands for one digit and every other character for itself, so a date has exactly 19
    // characters. Only the shape is compared; the ranges of month, day and time are not looked at.
    static const char form[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof form - 1) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (form[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != form[i]) return false;
    return true;
}

// One value of a row waiting to be sent.
struct Cell {
    // Tells which of the members below counts. A number or date is first decoded into s as text,
    // so s may hold something for the other kinds as well.
    enum class Kind { Null, Int, Double, Text } kind = Kind::Null;
    int64_t i = 0;
    double d = 0;
    std::string s;
};

bool BindCell(Statement& st, int n, const Cell& c, Error* err)
{
    switch (c.kind) {
    case Cell::Kind::Int: return st.BindInt(n, c.i, err);
    case Cell::Kind::Double: return st.BindDouble(n, c.d, err);
    case Cell::Kind::Text: return st.BindText(n, c.s, err);
    default: return st.BindNull(n, err);
    }
}

// Rows that go to the server in one statement: PostgreSQL pays a round
// trip per statement, SQLite nothing (it takes one row per statement).
constexpr size_t kPostgresBatchRows = 100;
// Limits the batch of a wide table: a Parse row takes 59 binds, so 1000 / 59 gives 16 rows, or 944
// binds. An SQLSegment row takes 7, which would allow 142, and kPostgresBatchRows holds it to 100.
constexpr size_t kMaxBinds = 1000;   // the most binds a statement may hold

// What a run keeps for one event's table, made at the first record of that event. pending is a
// flat array in which row r begins at r * (columns.size() + 1); its first pendingRows rows are
// waiting, and its cells are reused after each batch. The two pointers lead into the static
// catalogue.
struct EventTable {
    const FacilityDef* facility;
    const EventDef* event;
    std::vector<ColumnDef> columns;
    std::unique_ptr<Statement> insert;    // one row
    std::unique_ptr<Statement> batch;     // batchRows rows, when more than one
    size_t batchRows = 1;
    std::vector<Cell> pending;            // batchRows rows of COLLECTION_NUMBER and the columns
    size_t pendingRows = 0;
};

std::string InsertText(const std::string& table, const std::vector<ColumnDef>& columns, size_t rows)
{
    std::string sql = "INSERT INTO " + table + " (COLLECTION_NUMBER";
    for (const ColumnDef& c : columns) sql += ", " + c.name;
    sql += ") VALUES ";
    int n = 0;
    for (size_t r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        // The loop makes one parameter more than there are columns, for COLLECTION_NUMBER, and the
        // numbers run on from row to row. Two rows of two columns give (:1, :2, :3), (:4, :5, :6),
        // the numbering that SendRows relies on.
        for (size_t i = 0; i <= columns.size(); ++i) sql += (i ? ", :" : ":") + std::to_string(++n);
        sql += ")";
    }
    return sql;
}

// Sends rows [first, first + count) of the table's pending rows with `st`.
bool SendRows(EventTable& t, Statement& st, size_t first, size_t count, Error* err)
{
    // Every parameter is bound anew on each call, nulls included, because the same prepared
    // statement serves row after row. The statement must have been made for exactly count rows.
    const size_t width = t.columns.size() + 1;
    for (size_t r = 0; r < count; ++r)
        for (size_t i = 0; i < width; ++i)
            if (!BindCell(st, static_cast<int>(r * width + i + 1), t.pending[(first + r) * width + i], err))
                return false;
    return st.Execute(err);
}

// One format of one data file, from the number drawn to the collection's
// row: the tables of its events with their prepared inserts, and the
// records read so far.
class FormatRun {
public:
    // Both arguments are kept as references, so they must outlive the run; one object serves one
    // file.
    FormatRun(Session& session, const FormatRequest& request) : m_session(session), m_request(request) {}

    bool Format(int64_t* number, std::string* why);

private:
    // Puts the file name and the current line in front of the text. It returns false so that a
    // caller can report and leave in one statement.
    bool Fail(const std::string& text, std::string* why)
    {
        *why = m_request.dataFile + " line " + std::to_string(m_line) + ": " + text;
        return false;
    }
    bool Line(const std::vector<std::string_view>& fields, std::string* why);
    bool Event(const std::vector<std::string_view>& fields, std::string* why);
    bool Finish(std::string* why);
    void Undo();
    bool Flush(std::string* why);

    Session& m_session;
    const FormatRequest& m_request;
    int64_t m_number = 0;
    int64_t m_line = 0;
    int64_t m_rows = 0;
    std::string m_name, m_start, m_scheduledBy, m_end, m_osVersion;
    bool m_haveProcess = false, m_ended = false;
    std::map<std::string, const FacilityDef*> m_facilities;    // by the file's facility id
    std::map<std::pair<const FacilityDef*, int>, EventTable> m_tables;
};

// Until the collection number is drawn and committed, a failure simply returns, as no collection
// rows exist. From the reading loop on, every failure goes through Undo. *number is set only on
// success.
bool FormatRun::Format(int64_t* number, std::string* why)
{
    std::ifstream in(m_request.dataFile, std::ios::binary);
    if (!in) {
        *why = "The data file " + m_request.dataFile + " cannot be read.";
        return false;
    }
    std::string line;
    std::vector<std::string_view> fields;
    if (!std::getline(in, line) || line != "QELDAT 1") {
        m_line = 1;
        return Fail("the file is not a collection data file.", why);
    }
    m_line = 1;
    if (!EnsureSchema(m_session, why)) return false;
    {
        Error err;
        std::unique_ptr<Statement> st =
            m_session.Prepare(std::string("SELECT ") + kSequence + ".NEXTVAL FROM DUAL", &err);
        double v = 0;
        if (!st || !st->Execute(&err) || st->Fetch(&err) != 1 || !st->GetNumber(0, &v, &err)) {
            *why = "No collection number can be drawn: " + ErrorText(err);
            return false;
        }
        m_number = static_cast<int64_t>(v);
        // Outside a transaction the draw is committed at once; make sure.
        if (!Commit(m_session, why)) return false;
    }
    bool ok = true;
    while (ok && std::getline(in, line)) {
        ++m_line;
        // The file is opened in binary mode, so a carriage return before the newline is still
        // there and would otherwise become part of the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (m_ended) {
            ok = Fail("a record follows the end record.", why);
            break;
        }
        Split(line, &fields);
        ok = Line(fields, why);
    }
    if (ok && in.bad()) ok = Fail("the file cannot be read to its end.", why);
    // The end record is the proof that the file is complete; without it a file cut off between two
    // lines would pass as a shorter collection.
    if (ok && !m_ended) ok = Fail("the file ends before its end record.", why);
    ok = ok && Finish(why);
    if (!ok) {
        Undo();
        return false;
    }
    *number = m_number;
    return true;
}

bool FormatRun::Line(const std::vector<std::string_view>& fields, std::string* why)
{
    const std::string_view kind = fields[0];
    // Event records decode their values straight into the pending cells, so they leave before the
    // general decoding. They cannot come ahead of the collection record all the same: they need a
    // facility, and a facility record is refused until the collection is named.
    if (kind == "e") return Event(fields, why);
    // The values keep the indexes of the fields, with values[0] left empty. A field without a
    // value becomes an empty string here, which the date checks then refuse.
    std::vector<std::string> values(fields.size());
    for (size_t i = 1; i < fields.size(); ++i) {
        bool null = false;
        if (!Unescape(fields[i], &values[i], &null)) return Fail("a value has a bad escape.", why);
    }
    if (kind == "c") {
        // A filled m_name marks that the collection record has been read, which is why a second
        // one is refused and why a collection needs a name that is not empty.
        if (fields.size() != 4 || !m_name.empty()) return Fail("the collection record is not valid.", why);
        if (!IsDate(values[2])) return Fail("the start time is not a date.", why);
        m_name = values[1];
        m_start = values[2];
        m_scheduledBy = values[3];
        return true;
    }
    if (m_name.empty()) return Fail("the collection record must come first.", why);
    if (kind == "p") {
        if (fields.size() != 2 || m_haveProcess) return Fail("the process record is not valid.", why);
        m_haveProcess = true;
        m_osVersion = values[1];
        return Run(m_session, "INSERT INTO QEL_PROCESS (COLLECTION_ID, OS_VER) VALUES (:1, :2)",
                   {I(m_number), T(m_osVersion)}, why);
    }
    if (kind == "f") {
        int64_t vendor = 0, facility = 0;
        // The five fields are the kind, the file's own id for the facility, the vendor, the number
        // and the version. An id may be declared once, since event records refer to it.
        if (fields.size() != 5 || !ParseInt(values[2], &vendor) || !ParseInt(values[3], &facility) ||
            m_facilities.count(values[1]))
            return Fail("the facility record is not valid.", why);
        const FacilityDef* def = FindFacility(static_cast<long>(vendor), static_cast<int>(facility), values[4]);
        if (!def)
            return Fail("facility " + values[3] + " version " + values[4] + " of vendor " + values[2] +
                            " is not in the formatter's catalogue.",
                        why);
        // The tables are made while this record is read, so they are there when the first event
        // record prepares its inserts.
        m_facilities[values[1]] = def;
        // The definitions are committed on their own: they stay whatever
        // becomes of this run, and rows written so far go with them.
        return Commit(m_session, why) && EnsureFacility(m_session, *def, why);
    }
    if (kind == "z") {
        if (fields.size() != 2 || !IsDate(values[1])) return Fail("the end record is not valid.", why);
        m_end = values[1];
        m_ended = true;
        return true;
    }
    return Fail("the record kind is not known.", why);
}

bool FormatRun::Event(const std::vector<std::string_view>& fields, std::string* why)
{
    int64_t eventNumber = 0;
    // The length is tested first because fields[1] and fields[2] are read next; a record that is
    // too short gets the same message as one with an unknown facility id.
    auto facility = fields.size() >= 3 ? m_facilities.find(std::string(fields[1])) : m_facilities.end();
    if (facility == m_facilities.end() || !ParseInt(fields[2], &eventNumber))
        return Fail("the event record names no facility of the file.", why);
    // The key is the catalogue entry and not the file's id, so two ids declared for the same
    // facility version share one table and one batch.
    auto key = std::make_pair(facility->second, static_cast<int>(eventNumber));
    auto found = m_tables.find(key);
    if (found == m_tables.end()) {
        const EventDef* event = facility->second->FindEvent(static_cast<int>(eventNumber));
        if (!event) return Fail("event " + std::string(fields[2]) + " is not in the facility's catalogue.", why);
        EventTable t{facility->second, event, EventColumns(*facility->second, *event)};
        std::string table = EventTableName(*t.facility, *event);
        if (m_session.GetBackend() == Backend::Postgres)
            t.batchRows = std::min(kPostgresBatchRows, kMaxBinds / (t.columns.size() + 1));
        Error err;
        t.insert = m_session.Prepare(InsertText(table, t.columns, 1), &err);
        // The batch is prepared only after the single-row insert has succeeded, which leaves err
        // with the first failure. The single-row insert is needed in any case, for the rows that
        // do not fill a batch.
        if (t.insert && t.batchRows > 1) t.batch = m_session.Prepare(InsertText(table, t.columns, t.batchRows), &err);
        if (!t.insert || (t.batchRows > 1 && !t.batch)) {
            *why = "The table " + table + " cannot take the collection's rows: " + ErrorText(err);
            return false;
        }
        t.pending.resize(t.batchRows * (t.columns.size() + 1));
        found = m_tables.emplace(key, std::move(t)).first;
    }
    EventTable& t = found->second;
    // Three fields come before the values: the kind, the facility id and the event number. A Wait
    // record has 5 columns and so needs 8 fields.
    if (fields.size() != t.columns.size() + 3)
        return Fail("event " + std::string(fields[2]) + " holds " + std::to_string(fields.size() - 3) +
                        " values, not " + std::to_string(t.columns.size()) + ".",
                    why);
    // There is room for this row because a full batch is sent, and the count set back to 0, before
    // the next record is read.
    Cell* row = &t.pending[t.pendingRows * (t.columns.size() + 1)];
    row[0].kind = Cell::Kind::Int;
    row[0].i = m_number;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const ColumnDef& c = t.columns[i];
        Cell& cell = row[i + 1];
        bool null = false;
        if (!Unescape(fields[i + 3], &cell.s, &null)) return Fail("a value has a bad escape.", why);
        cell.kind = Cell::Kind::Text;
        // Without fullFormat the long SQL text is stored as null. It has been decoded by then, so
        // a bad escape in it still fails the run.
        if (null || (c.type == ItemType::LongText && !m_request.fullFormat)) {
            cell.kind = Cell::Kind::Null;
            continue;
        }
        switch (c.type) {
        case ItemType::Integer:
            if (!ParseInt(cell.s, &cell.i)) return Fail(c.name + " is not a whole number.", why);
            cell.kind = Cell::Kind::Int;
            break;
        case ItemType::Float:
            if (!ParseFloat(cell.s, &cell.d)) return Fail(c.name + " is not a number.", why);
            cell.kind = Cell::Kind::Double;
            break;
        case ItemType::Date:
            if (!IsDate(cell.s)) return Fail(c.name + " is not a date.", why);
            break;
        default:
            // The length is counted in bytes and checked for Text only; LongText also comes to
            // this branch and passes at any length.
            if (c.type == ItemType::Text && static_cast<int>(cell.s.size()) > c.width)
                return Fail(c.name + " is longer than " + std::to_string(c.width) + ".", why);
            break;
        }
    }
    // The count goes up only after the whole row has been converted, so a half-filled row is never
    // sent. With a batch size of 1 each record is written at once.
    if (++t.pendingRows == t.batchRows) {
        Error err;
        Statement& st = t.batchRows > 1 ? *t.batch : *t.insert;
        if (!SendRows(t, st, 0, t.batchRows, &err))
            return Fail(t.batchRows > 1 ? "the rows up to this line cannot be written: " + ErrorText(err)
                                        : "the row cannot be written: " + ErrorText(err),
                        why);
        t.pendingRows = 0;
    }
    // Rows still waiting for their batch go with a later commit.
    if (++m_rows % m_request.commitAfter == 0) return Commit(m_session, why);
    return true;
}

// Sends the rows still waiting for a batch, one statement each.
bool FormatRun::Flush(std::string* why)
{
    for (auto& entry : m_tables) {
        EventTable& t = entry.second;
        // The batch statement has a fixed number of rows, so a part of a batch can only go through
        // the single-row insert.
        for (size_t r = 0; r < t.pendingRows; ++r) {
            Error err;
            if (!SendRows(t, *t.insert, r, 1, &err))
                return Fail("the last rows cannot be written: " + ErrorText(err), why);
        }
        t.pendingRows = 0;
    }
    return true;
}

bool FormatRun::Finish(std::string* why)
{
    // The event rows are committed first, and the registrations and the QEL_COLLECTION row follow
    // in a last commit of their own. A reader that starts from QEL_COLLECTION therefore finds a
    // collection only when its data is complete.
    if (!Flush(why) || !Commit(m_session, why)) return false;
    for (const auto& f : m_facilities)
        if (!Run(m_session, "INSERT INTO QEL_FACILITY_REGISTRATION (COLLECTION_ID, FACILITY_NUMBER, "
                            "FACILITY_VERSION, VENDOR) VALUES (:1, :2, :3, :4)",
                 {I(m_number), I(f.second->number), T(f.second->version), I(f.second->vendor)}, why))
            return false;
    return Run(m_session, "INSERT INTO QEL_COLLECTION (COLLECTION_ID, COLLECTION_NAME, START_TIME, "
                          "END_TIME, SCHEDULED_BY, MS_GRANULARITY) VALUES (:1, :2, TO_DATE(:3, "
                          "'YYYY-MM-DD HH24:MI:SS'), TO_DATE(:4, 'YYYY-MM-DD HH24:MI:SS'), :5, 0)",
               {I(m_number), T(m_name), T(m_start), T(m_end), T(m_scheduledBy)}, why) &&
           Commit(m_session, why);
}

// The rollback drops what is not yet committed and frees the session for further statements; the
// delete then removes what earlier commits have stored. Errors here are ignored so that the caller
// still gets the reason for the failed run.
void FormatRun::Undo()
{
    Error err;
    m_session.Rollback(&err);
    int64_t rows = 0;
    std::string ignored;
    if (m_number > 0) DeleteCollection(m_session, m_number, &rows, &ignored);
}

}  // namespace

// Gives the code, then the standard text in brackets if the code has one, then the detail after a
// colon if there is any.
std::string ErrorText(const Error& err)
{
    std::string text = "code " + std::to_string(err.code);
    if (const char* standard = qelsql::CodeText(err.code)) text += " (" + std::string(standard) + ")";
    if (!err.detail.empty()) text += ": " + err.detail;
    return text;
}

// May be called on every run, as it makes only what is absent. The tables are committed before the
// sequence is tried, so that the rollback after a failed attempt does not take them back.
bool EnsureSchema(Session& session, std::string* why)
{
    for (const FixedTable& t : FixedTables()) {
        std::vector<ColumnDef> columns;
        for (const auto& c : t.columns) columns.push_back({c.first, c.second.type, c.second.width});
        if (!EnsureTable(session, t.name, columns, why)) return false;
    }
    if (!Commit(session, why)) return false;
    Error err;
    bool exists = false;
    if (!session.SequenceExists(kSequence, &exists, &err)) {
        *why = "The sequence " + std::string(kSequence) + " cannot be looked up: " + ErrorText(err);
        return false;
    }
    if (!exists && (!session.CreateSequence(kSequence, &err) || !session.Commit(&err))) {
        // Another formatter may have made it meanwhile.
        Error again;
        // PostgreSQL refuses further statements in a failed transaction until it is rolled back,
        // so this comes before the second lookup. The separate error object keeps err for the
        // message, which then names the original failure.
        session.Rollback(&again);
        if (!session.SequenceExists(kSequence, &exists, &again) || !exists) {
            *why = "The sequence " + std::string(kSequence) + " cannot be made: " + ErrorText(err);
            return false;
        }
    }
    return true;
}

// Gathers the tables that can hold rows of the collection, then deletes from each by number in one
// transaction. *rows totals the deleted rows over all tables. A collection without rows is no
// error and gives 0.
bool DeleteCollection(Session& session, int64_t number, int64_t* rows, std::string* why)
{
    *rows = 0;
    std::vector<std::pair<std::string, const char*>> targets;   // table, key column
    std::set<std::string> seen;
    auto add = [&](const std::string& table, const char* key) {
        // A table is taken once, with the key column it was first added with, even when several
        // sources name it.
        if (seen.insert(table).second) targets.push_back({table, key});
    };
    bool exists = false;
    std::vector<std::string> names;
    auto collect = [&](const std::string& sql) {
        Error err;
        std::unique_ptr<Statement> st = session.Prepare(sql, &err);
        if (!st || !st->Execute(&err)) {
            *why = "The statement \"" + sql + "\" failed: " + ErrorText(err);
            return false;
        }
        int got;
        while ((got = st->Fetch(&err)) == 1) names.push_back(st->GetText(0));
        if (got < 0) *why = "The statement \"" + sql + "\" failed: " + ErrorText(err);
        // Fetch gives 1 for a row, 0 at the end and a negative value on failure, so only a list
        // read to its end counts as success.
        return got == 0;
    };
    if (!TableExists(session, "QEL_EVENT", &exists, why)) return false;
    if (exists && !collect("SELECT DISTINCT EVENT_TABLE_NAME FROM QEL_EVENT")) return false;
    if (!TableExists(session, "QEL_PHD_PREPROC", &exists, why)) return false;
    if (exists && !collect("SELECT DISTINCT PP_TABLE FROM QEL_PHD_PREPROC")) return false;
    names.push_back("KOP_SQL_DETAIL");
    for (const std::string& name : names) {
        if (name.empty()) continue;
        // These names were read from tables of the database and go into the DELETE text unquoted,
        // so anything but a plain identifier stops the call before the first row is deleted.
        if (!qelsql::IsIdentifier(name)) {
            *why = "The table name " + name + " is not an identifier.";
            return false;
        }
        add(name, "COLLECTION_NUMBER");
    }
    for (const char* table : {"QEL_PROCESS", "QEL_FACILITY_REGISTRATION", "QEL_PREPROC_COLLECTIONS",
                              "QEL_COLLECTION"})
        add(table, "COLLECTION_ID");
    for (const auto& target : targets) {
        bool ok = TableExists(session, target.first, &exists, why);
        // A listed table may be absent from this database, which only means that there is nothing
        // to delete from it.
        if (ok && !exists) continue;
        if (!ok || !Run(session, "DELETE FROM " + target.first + " WHERE " + target.second + " = :1",
                        {I(number)}, why, rows)) {
            Error err;
            // Takes back the deletes already made on earlier tables, so a collection is removed as
            // a whole or not at all.
            session.Rollback(&err);
            return false;
        }
    }
    return Commit(session, why);
}

bool FormatCollection(Session& session, const FormatRequest& request, int64_t* number, std::string* why)
{
    FormatRun run(session, request);
    return run.Format(number, why);
}

}  // namespace nodeformat
