// The session-monitoring dictionary of a test database, filled for the
// metadata library: which objects a user sees, the session view's columns,
// the statistics with their class numbers and the audit actions.  Shared by
// the library's own tests and by the road, which runs the library against
// the demo's traced database.  The tables are the stand-ins that
// qelsql::admin::InstallDictionary makes; each helper replaces what the
// table held (the session columns are added to it).
#ifndef HLXMETAFIXTURE_H
#define HLXMETAFIXTURE_H

#include "testdb.h"

#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace hlxfix {

// The objects the library looks for, in the order it looks.
inline const char* const kAllObjects[] = {"V$SESSION", "V$STATNAME", "V$SESSTAT", "V$SQLTEXT", "V$OPEN_CURSOR",
                                          "V$LOCK", "V$ROLLNAME", "DBA_OBJECTS", "AUDIT_ACTIONS"};

inline std::vector<std::string> AllObjects()
{
    return std::vector<std::string>(std::begin(kAllObjects), std::end(kAllObjects));
}

inline std::string Upper(std::string s)
{
    for (char& c : s) c = char(toupper((unsigned char)c));
    return s;
}

// s as the content of an SQL string literal.
inline std::string Quoted(const std::string& s)
{
    std::string q;
    for (char c : s) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q;
}

// user sees names: every other one a view of its own, the rest public
// synonyms; PLAN_TABLE under SYS when planTable is set.  Objects of other
// owners and kinds are there too, and are not the user's.
inline void SeeObjects(const qeltest::TestDatabase& db, const std::string& user, const std::vector<std::string>& names,
                       bool planTable = true)
{
    db.Exec("DELETE FROM qel_dict_all_catalog");
    for (size_t i = 0; i < names.size(); ++i)
        db.Exec("INSERT INTO qel_dict_all_catalog VALUES ('" + std::string(i % 2 ? "PUBLIC" : Quoted(Upper(user))) +
                "', '" + names[i] + "', '" + (i % 2 ? "SYNONYM" : "VIEW") + "')");
    db.Exec("INSERT INTO qel_dict_all_catalog VALUES ('SOMEONE', 'V$LOCK', 'VIEW')");
    db.Exec("INSERT INTO qel_dict_all_catalog VALUES ('PUBLIC', 'V$LOCK', 'TABLE')");
    if (planTable) db.Exec("INSERT INTO qel_dict_all_catalog VALUES ('SYS', 'PLAN_TABLE', 'TABLE')");
}

// The session view's columns COL0 to COL<n-1>, written in reverse so that
// only the column ids give their order.
inline void SessionColumns(const qeltest::TestDatabase& db, int n)
{
    for (int i = n - 1; i >= 0; --i)
        db.Exec("INSERT INTO qel_dict_all_tab_columns VALUES ('SYS', 'V_$SESSION', 'COL" + std::to_string(i) + "', " +
                std::to_string(i + 1) + ")");
}

// The statistics (name, class number), in row order.
inline void Statistics(const qeltest::TestDatabase& db, const std::vector<std::pair<std::string, int>>& stats)
{
    db.Exec("DELETE FROM qel_dict_statname");
    for (const auto& s : stats)
        db.Exec("INSERT INTO qel_dict_statname VALUES ('" + s.first + "', " + std::to_string(s.second) + ")");
}

// The audit actions (number, name), each an SQL expression (NULL allowed).
inline void Audit(const qeltest::TestDatabase& db, const std::vector<std::pair<std::string, std::string>>& rows)
{
    db.Exec("DELETE FROM qel_dict_audit_actions");
    for (const auto& r : rows) db.Exec("INSERT INTO qel_dict_audit_actions VALUES (" + r.first + ", " + r.second + ")");
}

// A dictionary in which user sees everything: 121 session columns, five
// statistics of the classes 1, 2, 2, 72 and 8, the audit actions 0, 1
// and 3.
inline void Fill(const qeltest::TestDatabase& db, const std::string& user)
{
    SeeObjects(db, user, AllObjects());
    SessionColumns(db, 121);
    Statistics(db, {{"logons cumulative", 1}, {"user calls", 2}, {"recursive calls", 2}, {"redo size", 72},
                    {"consistent gets", 8}});
    Audit(db, {{"0", "'UNKNOWN'"}, {"1", "'CREATE TABLE'"}, {"3", "'SELECT'"}});
}

}  // namespace hlxfix

#endif
