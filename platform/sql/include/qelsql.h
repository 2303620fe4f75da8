// qelsql: the database server stand-in.  One session and statement interface
// over two back ends (SQLite files and PostgreSQL databases), reached by a
// logon string "user/password@service".
//
// Services.  A service names one line of the services file; the file is
// found through the environment variable QEL_SQL_SERVICES (a path), else at
// $HOME/.ardune/sqlservices.  One service per line, blank lines and lines
// starting with '#' ignored, the service name compared without regard to
// case:
//
//     <service>  sqlite    <file>
//     <service>  postgres  host=<host> port=<port> dbname=<database>
//
// A relative SQLite file is taken relative to the services file's folder.
// The postgres line holds exactly those three keys (host may be a socket
// folder); user and password always come from the logon string, so the file
// holds no secrets.  A logon string without "@service" uses the service
// named "default".
//
// Logons are checked by the back end: PostgreSQL by its roles, SQLite by the
// users table in the file (salted password hashes; qelsqladmin.h creates
// files and users).  Unknown service, bad user or password and unreachable
// database fail with the server-style codes below.
//
// Statements.  Session::Prepare takes the text exactly as the system writes
// it and translates it once per text (translate.h lists the rules): `:n`
// binds bound by number, seq.NEXTVAL / seq.CURRVAL, DUAL, SELECT UNIQUE,
// the (+) outer join, names with $ and #, the dictionary views.  Binds stay
// binds: no value is ever pasted into SQL.
//
// Transactions.  A transaction begins with the first statement that changes
// data (INSERT, UPDATE, DELETE, DDL) and ends with Commit or Rollback.
// Queries outside a transaction see committed data; inside one they see its
// changes.  A failing statement undoes only its own changes: the
// transaction stays open.  A sequence draw outside a transaction is
// committed at once (a new number on every call); inside one, on SQLite, it
// rolls back with the transaction.
//
// Threads.  A session and its statements are used by one thread at a time;
// different sessions may run on different threads and in different
// processes at once (SQLite files run in WAL mode with a busy timeout).
#ifndef QELSQL_H
#define QELSQL_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qelsql {

// Server-style error codes, the same on both back ends (each back end maps
// its native errors to them in its error.cpp).
enum Code : int {
    kOk = 0,
    kUniqueViolated = 1,
    kResourceBusy = 54,
    kDeadlock = 60,
    kServerError = 600,            // anything without a closer code
    kInvalidSql = 900,
    kInvalidIdentifier = 904,      // unknown column or function
    kColumnAmbiguous = 918,
    kInconsistentTypes = 932,
    kNameInUse = 955,
    kTableMissing = 942,
    kInvalidCursor = 1001,
    kFetchOutOfSequence = 1002,
    kNoSuchSelectItem = 1007,
    kNotAllBound = 1008,
    kNotLoggedOn = 1012,
    kLogonDenied = 1017,
    kPrivilegesMissing = 1031,
    kNotAvailable = 1034,
    kBadBindPosition = 1036,
    kCannotInsertNull = 1400,
    kNoData = 1403,
    kColumnNull = 1405,
    kColumnTruncated = 1406,
    kSubqueryRows = 1427,
    kNumberTooLarge = 1438,
    kOuterJoinForm = 1719,
    kInvalidNumber = 1722,
    kSequenceMissing = 2289,
    kCheckViolated = 2290,
    kParentKeyMissing = 2291,
    kLostContact = 3113,
    kCurrvalUndefined = 8002,
    kValueTooLarge = 12899,
    kServiceUnknown = 12514,
    kNoListener = 12541,
};

// A failure: the server-style code and the back end's own text (which names
// the native code where the back end has one).
struct Error {
    int code = kOk;
    std::string detail;

    void Set(int c, std::string d) { code = c; detail = std::move(d); }
    void Clear() { code = kOk; detail.clear(); }
};

// The standard text of a code ("no such table or view"), without the code;
// null for a code that has none.
const char* CodeText(int code);

enum class Backend { Sqlite, Postgres };

// What a select-list item holds, as the server declares it.
enum class Kind { Number, Text, Raw };

// One select-list item as described before execution.
struct ColumnInfo {
    std::string name;      // as the back end reports it (lower case)
    Kind kind = Kind::Text;
    int dbSize = 0;        // bytes: declared width of a text or raw, 22 for numbers
    int displaySize = 0;   // characters that show any value: declared width of a
                           // text, 40 for numbers, twice the width of a raw
};

// A prepared statement.  Invariants:
//   1. the statement belongs to the session that prepared it and must be
//      destroyed before that session;
//   2. binds are copied when bound and stay until rebound or ClearBinds;
//   3. after Execute of a query the rows are read with Fetch; the row
//      getters read the row of the last successful Fetch.
// States: prepared --Execute--> executed --Fetch...--> (rows) --end--> done;
// Execute may run again from any state (it resets the statement).
class Statement {
public:
    virtual ~Statement() = default;

    bool IsQuery() const { return m_isQuery; }
    // Highest bind number that the text uses (`:n`), 0 for none.
    int BindCount() const { return static_cast<int>(m_pBindUsed->size()); }
    // True when the text holds `:n` (1-based).
    bool UsesBind(int n) const { return n >= 1 && n <= BindCount() && (*m_pBindUsed)[n - 1]; }
    int ColumnCount() const { return static_cast<int>(m_pColumns->size()); }
    const ColumnInfo& Column(int i) const { return m_pColumns->at(i); }   // 0-based

    // Binds by number, 1-based.  Each answers false with kBadBindPosition
    // when the text holds no `:n`.
    virtual bool BindNull(int n, Error* err) = 0;
    virtual bool BindInt(int n, int64_t v, Error* err) = 0;
    virtual bool BindDouble(int n, double v, Error* err) = 0;
    virtual bool BindText(int n, const std::string& v, Error* err) = 0;
    virtual bool BindRaw(int n, const void* data, size_t size, Error* err) = 0;
    virtual void ClearBinds() = 0;

    // Runs the statement.  Fails with kNotAllBound when a `:n` of the text
    // has no value.  A changing statement begins the session's transaction
    // when none is open.
    virtual bool Execute(Error* err) = 0;
    // Runs a query whose rows are read in batches as Fetch asks for them,
    // so that the first row does not wait for the last and the result never
    // sits in memory whole.  PostgreSQL reads through a server cursor, which
    // begins the session's transaction when none is open (Commit or
    // Rollback ends it, and the rows not yet read with it); SQLite steps as
    // Execute does.  Anything but a query runs as Execute.
    virtual bool ExecuteInBatches(Error* err) { return Execute(err); }
    // The next row of an executed query: 1 a row, 0 no more rows, -1 failure.
    virtual int Fetch(Error* err) = 0;
    // Rows that the last Execute changed (0 for a query).
    virtual int64_t RowsAffected() const = 0;

    // The current row, 0-based column.  NULL reads as 0, an empty text and
    // no bytes.  A text that is not a number read as a number fails with
    // kInvalidNumber; raw bytes read as a number fail with kInconsistentTypes.
    virtual bool IsNull(int col) const = 0;
    virtual bool GetNumber(int col, double* v, Error* err) const = 0;
    virtual std::string GetText(int col) const = 0;                 // numbers as decimal text, raw as hex
    // GetText without a copy where the back end holds the text itself: the
    // view stays valid until the next Fetch, Execute or bind, or until
    // *scratch changes (the text is put there when the back end has to make
    // it).
    virtual std::string_view GetTextView(int col, std::string* scratch) const
    {
        *scratch = GetText(col);
        return *scratch;
    }
    virtual bool GetRaw(int col, std::string* bytes, Error* err) const = 0;  // texts as their bytes

protected:
    bool m_isQuery = false;
    std::vector<bool> m_bindUsed;       // [n-1]: the text holds `:n`
    std::vector<ColumnInfo> m_columns;
    // What BindCount, UsesBind and Column read: the two members above, or a
    // back end's own copy kept per text that outlives the statement (so a
    // cached statement is not described and copied again on every use).
    const std::vector<bool>* m_pBindUsed = &m_bindUsed;
    const std::vector<ColumnInfo>* m_pColumns = &m_columns;
};

// One logged-on session.  Invariants:
//   1. logged on from construction to destruction (Logon builds only
//      logged-on sessions; the destructor rolls back an open transaction);
//   2. InTransaction() is true from the first changing statement to the
//      next Commit or Rollback.
class Session {
public:
    // Logs on with "user/password@service".  Answers the session, or null
    // with err set: kServiceUnknown (no such service, or no services file),
    // kLogonDenied (bad user or password), kNotAvailable (the database file
    // or database is missing), kNoListener (the server cannot be reached).
    static std::unique_ptr<Session> Logon(const std::string& connect, Error* err);

    virtual ~Session() = default;
    virtual Backend GetBackend() const = 0;
    const std::string& GetUser() const { return m_user; }

    // Translates and prepares one statement.  Null with err set when the
    // text cannot be translated or the server refuses it (a missing table
    // fails here with kTableMissing).
    virtual std::unique_ptr<Statement> Prepare(const std::string& sql, Error* err) = 0;
    // Commit or roll back the open transaction; success without one.
    virtual bool Commit(Error* err) = 0;
    virtual bool Rollback(Error* err) = 0;
    virtual bool InTransaction() const = 0;

    // Runs native SQL of this back end, untranslated and without binds (the
    // repository manager's DDL).  Inside the open transaction, or as a new
    // one that stays open: call Commit after.
    virtual bool ExecuteNative(const std::string& sql, Error* err) = 0;
    // The column names of a table or view; exists false when there is none.
    virtual bool RelationColumns(const std::string& relation, std::vector<std::string>* columns,
                                 bool* exists, Error* err) = 0;
    virtual bool SequenceExists(const std::string& name, bool* exists, Error* err) = 0;
    // Whether an index of that name exists (the repository manager's check).
    virtual bool IndexExists(const std::string& name, bool* exists, Error* err) = 0;
    // Creates a sequence that starts at 1 (part of the open transaction).
    virtual bool CreateSequence(const std::string& name, Error* err) = 0;

protected:
    std::string m_user;
};

// Stored routines on SQLite.  A block "BEGIN name(12, 'text'); END;" calls
// a routine the server keeps; PostgreSQL runs the function that the
// routine's script made, SQLite (which keeps none) the routine that the
// calling module registered here under that name (compared without regard
// to case).  The routine runs its statements on the session that ran the
// block, inside that session's transaction; it commits nothing.  It answers
// false with err set to fail the block.  Registration is process-wide and
// serves every SQLite session; a later registration of a name replaces it.
struct RoutineArg {
    bool isText = false;
    double number = 0;
    std::string text;     // the literal's content ('' read as one quote)
};
using Routine = std::function<bool(Session& session, const std::vector<RoutineArg>& args, Error* err)>;
void RegisterSqliteRoutine(const std::string& name, Routine routine);
// The routine registered under name, or an empty one.
Routine FindSqliteRoutine(const std::string& name);

// True when text is a plain identifier that may stand in SQL as a table or
// column name: a letter, then letters, digits, '_', '$' or '#', at most 63
// characters.  Names that come from data pass this check before use.
bool IsIdentifier(const std::string& text);
// An identifier, or two joined by one '.' (schema.table).
bool IsQualifiedIdentifier(const std::string& text);

}  // namespace qelsql

#endif
