// One prepared SQLite statement (statement.cpp).
#ifndef QELSQL_SQLITESTATEMENT_H
#define QELSQL_SQLITESTATEMENT_H

#include "sqlitebackend.h"

namespace qelsql {

// The select list of a prepared handle, as its declared types describe it.
std::vector<ColumnInfo> DescribeColumns(sqlite3_stmt* stmt);

// Invariants (beside Statement's):
//   1. m_stmt is owned until the destructor hands it back to the session;
//      m_entry is the session's entry of the statement's text, which holds
//      the translation, bind use and columns the statement reads;
//   2. :n has a value once bit n-1 of m_boundLow (n <= 64) or
//      m_boundHigh[n-65] is set;
//   3. m_state is Row exactly while sqlite3_column_* read a current row.
// States: Idle --Execute(query)--> Open --Fetch--> Row --Fetch--> Row ... -->
// Done (no more rows); Execute of a changing statement goes Idle --> Done.
class SqliteStatement : public Statement {
public:
    SqliteStatement(SqliteSession* session, SqliteCachedText* entry, sqlite3_stmt* stmt);
    ~SqliteStatement() override;

    // A thread keeps the memory of its last statement for its next one:
    // statements come and go once per cursor.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    bool BindNull(int n, Error* err) override;
    bool BindInt(int n, int64_t v, Error* err) override;
    bool BindDouble(int n, double v, Error* err) override;
    bool BindText(int n, const std::string& v, Error* err) override;
    bool BindRaw(int n, const void* data, size_t size, Error* err) override;
    void ClearBinds() override;
    bool Execute(Error* err) override;
    int Fetch(Error* err) override;
    int64_t RowsAffected() const override { return m_rows; }
    bool IsNull(int col) const override;
    bool GetNumber(int col, double* v, Error* err) const override;
    std::string GetText(int col) const override;
    std::string_view GetTextView(int col, std::string* scratch) const override;
    bool GetRaw(int col, std::string* bytes, Error* err) const override;

private:
    enum class State { Idle, Open, Row, Done };
    bool Prebind(int n, Error* err);
    bool Check(int rc, Error* err);
    // Column col of the current row (see statement.cpp).
    sqlite3_value* Cell(int col) const;

    SqliteSession* m_session;
    SqliteCachedText* m_entry;
    const Translation* m_t;   // m_entry's
    sqlite3_stmt* m_stmt;
    bool IsBound(size_t i) const
    {
        return i < 64 ? (m_boundLow >> i & 1) != 0 : i - 64 < m_boundHigh.size() && m_boundHigh[i - 64];
    }
    void SetBound(size_t i);

    uint64_t m_boundLow = 0;            // binds :1 to :64, one bit each
    std::vector<bool> m_boundHigh;      // binds past :64 (few statements have any)
    State m_state = State::Idle;
    int64_t m_rows = 0;
};

// A block that calls a stored routine: Execute runs the routine registered
// under its name on the session, inside the session's transaction.
class SqliteRoutineStatement : public Statement {
public:
    SqliteRoutineStatement(SqliteSession* session, std::shared_ptr<const Translation> t);

    bool BindNull(int n, Error* err) override { return NoBinds(n, err); }
    bool BindInt(int n, int64_t, Error* err) override { return NoBinds(n, err); }
    bool BindDouble(int n, double, Error* err) override { return NoBinds(n, err); }
    bool BindText(int n, const std::string&, Error* err) override { return NoBinds(n, err); }
    bool BindRaw(int n, const void*, size_t, Error* err) override { return NoBinds(n, err); }
    void ClearBinds() override {}
    bool Execute(Error* err) override;
    int Fetch(Error* err) override;
    int64_t RowsAffected() const override { return 0; }
    bool IsNull(int) const override { return true; }
    bool GetNumber(int, double* v, Error*) const override { *v = 0; return true; }
    std::string GetText(int) const override { return std::string(); }
    bool GetRaw(int, std::string* bytes, Error*) const override { bytes->clear(); return true; }

private:
    static bool NoBinds(int n, Error* err);
    bool Check(int rc, Error* err);

    SqliteSession* m_session;
    std::shared_ptr<const Translation> m_t;
};

}  // namespace qelsql

#endif
