// One PostgreSQL statement (statement.cpp).
#ifndef QELSQL_PGSTATEMENT_H
#define QELSQL_PGSTATEMENT_H

#include "pgbackend.h"

#include <unordered_set>

namespace qelsql {

// The select-list item of a described statement, from its type and modifier.
ColumnInfo DescribePgColumn(const char* name, Oid type, int modifier);

// A bound value, kept until Execute sends it in the type the server chose.
struct PgBind {
    enum class Kind { None, Null, Int, Double, Text, Raw } kind = Kind::None;
    int64_t i = 0;
    double d = 0;
    std::string bytes;   // Text and Raw
};

// The values of a statement's binds as libpq takes them.
struct PgParams {
    std::vector<std::string> data;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

// Invariants (beside Statement's):
//   1. m_prepared is this text's server statement, shared with other
//      statements of the same text on the session;
//   2. m_result holds the rows of the last Execute of a query (all of them:
//      the server sends the whole result), or after ExecuteInBatches the
//      current batch of the server cursor m_cursor; m_row is the current row
//      of m_result, -1 before its first;
//   3. m_cursor is empty, or names a cursor declared in the session's
//      transaction number m_cursorTransaction and not yet closed;
//   4. with m_distinctHere the cursor reads the query without its DISTINCT
//      and m_seen holds the key of every row Fetch has answered.
// States: prepared --Execute--> rows available --Fetch...--> done.
class PgStatement : public Statement {
public:
    PgStatement(PgSession* session, std::shared_ptr<const Translation> t, std::shared_ptr<PgPrepared> prepared);
    ~PgStatement() override;

    bool BindNull(int n, Error* err) override;
    bool BindInt(int n, int64_t v, Error* err) override;
    bool BindDouble(int n, double v, Error* err) override;
    bool BindText(int n, const std::string& v, Error* err) override;
    bool BindRaw(int n, const void* data, size_t size, Error* err) override;
    void ClearBinds() override;
    bool Execute(Error* err) override;
    bool ExecuteInBatches(Error* err) override;
    int Fetch(Error* err) override;
    int64_t RowsAffected() const override { return m_rows; }
    bool IsNull(int col) const override;
    bool GetNumber(int col, double* v, Error* err) const override;
    std::string GetText(int col) const override;
    bool GetRaw(int col, std::string* bytes, Error* err) const override;

private:
    PgBind* Slot(int n, Error* err);
    bool BuildParams(PgParams* p, Error* err) const;
    void Reset();
    // Reads the cursor's next batch into m_result: its rows, 0 at the end, -1
    // on failure.
    int FetchBatch(Error* err);
    void CloseCursor();
    // Moves to the next row of the result or cursor: 1, 0 at the end, -1.
    int Advance(Error* err);
    // Sets *can when the cursor may read the query without its DISTINCT;
    // false when asking the server failed.
    bool CanDropRepeatsHere(bool* can, Error* err);
    // The current row as a key, equal for rows the server counts as equal.
    void RowKey(std::string* key) const;

    static const int kFirstBatch = 100;
    static const int kBatch = 5000;
    const char* Value(int col) const;

    PgSession* m_session;
    std::shared_ptr<const Translation> m_t;
    std::shared_ptr<PgPrepared> m_prepared;
    std::vector<PgBind> m_binds;
    PGresult* m_result = nullptr;
    bool m_executed = false;
    int m_row = -1;
    int64_t m_rows = 0;
    std::string m_cursor;
    int64_t m_cursorTransaction = 0;
    bool m_cursorDone = false;
    int m_batches = 0;              // 1 while the statement reads through a cursor
    bool m_firstBatchDue = false;
    bool m_distinctHere = false;
    std::unordered_set<std::string> m_seen;
    std::string m_key;              // the current row's key, its room kept
};

}  // namespace qelsql

#endif
