// One PostgreSQL statement (statement.cpp).
#ifndef QELSQL_PGSTATEMENT_H
#define QELSQL_PGSTATEMENT_H

#include "pgbackend.h"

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

// Invariants (beside Statement's):
//   1. m_prepared is this text's server statement, shared with other
//      statements of the same text on the session;
//   2. m_result holds the rows of the last Execute of a query (all of them:
//      the server sends the whole result); m_row is the current row, -1
//      before the first Fetch.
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
    int Fetch(Error* err) override;
    int64_t RowsAffected() const override { return m_rows; }
    bool IsNull(int col) const override;
    bool GetNumber(int col, double* v, Error* err) const override;
    std::string GetText(int col) const override;
    bool GetRaw(int col, std::string* bytes, Error* err) const override;

private:
    PgBind* Slot(int n, Error* err);
    const char* Value(int col) const;

    PgSession* m_session;
    std::shared_ptr<const Translation> m_t;
    std::shared_ptr<PgPrepared> m_prepared;
    std::vector<PgBind> m_binds;
    PGresult* m_result = nullptr;
    bool m_executed = false;
    int m_row = -1;
    int64_t m_rows = 0;
};

}  // namespace qelsql

#endif
