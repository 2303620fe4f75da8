// Dictionary views and their stand-ins (dictionary.h).
#include "dictionary.h"

#include <cstring>

namespace qelsql {

namespace {

struct Mapping {
    const char* name;
    const char* standIn;
};

// The comparison is exact, so a name needs one row for each spelling, with and without "sys.". The
// users view has only the qualified row: plain "all_users" is not mapped.
const Mapping kMappings[] = {
    {"sys.all_users", "qel_dict_all_users"},
    {"v$event_name", "qel_dict_event_name"},
    {"sys.v$event_name", "qel_dict_event_name"},
    {"all_catalog", "qel_dict_all_catalog"},
    {"sys.all_catalog", "qel_dict_all_catalog"},
    {"all_tab_columns", "qel_dict_all_tab_columns"},
    {"sys.all_tab_columns", "qel_dict_all_tab_columns"},
    {"v$statname", "qel_dict_statname"},
    {"sys.v$statname", "qel_dict_statname"},
    {"audit_actions", "qel_dict_audit_actions"},
    {"sys.audit_actions", "qel_dict_audit_actions"},
    {"v$version", "qel_dict_version"},
    {"sys.v$version", "qel_dict_version"},
};

// One view with its query for each back end. Both queries must give the same column names and
// meaning, since a statement is written once for both. In user_ind_columns, for example, SQLite's
// seqno counts from 0 and gets 1 added, while PostgreSQL's ORDINALITY already starts at 1.
struct View {
    const char* name;
    const char* sqlite;
    const char* postgres;
};

// SQLite's own tables (sqlite_*) are not the user's.
const View kViews[] = {
    {"user_tables",
     "(SELECT upper(name) AS table_name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%')",
     "(SELECT upper(c.relname::text) AS table_name FROM pg_catalog.pg_class c "
     "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p'))"},
    {"user_indexes",
     "(SELECT upper(name) AS index_name, upper(tbl_name) AS table_name FROM sqlite_schema "
     "WHERE type = 'index')",
     "(SELECT upper(i.relname::text) AS index_name, upper(r.relname::text) AS table_name "
     "FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
     "JOIN pg_catalog.pg_class r ON r.oid = x.indrelid WHERE r.relnamespace = current_schema()::regnamespace)"},
    {"user_ind_columns",
     "(SELECT upper(s.name) AS index_name, upper(s.tbl_name) AS table_name, upper(c.name) AS column_name, "
     "c.seqno + 1 AS column_position FROM sqlite_schema s JOIN pragma_index_info(s.name) c "
     "WHERE s.type = 'index')",
     "(SELECT upper(i.relname::text) AS index_name, upper(r.relname::text) AS table_name, "
     "upper(a.attname::text) AS column_name, k.n AS column_position "
     "FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
     "JOIN pg_catalog.pg_class r ON r.oid = x.indrelid "
     "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) "
     "JOIN pg_catalog.pg_attribute a ON a.attrelid = r.oid AND a.attnum = k.attnum "
     "WHERE r.relnamespace = current_schema()::regnamespace)"},
};

}  // namespace

const char* CatalogueView(const std::string& name, Backend backend)
{
    // The query comes back with its parentheses, so it can stand where a table name would in a
    // FROM clause. Names must arrive in lower case: "USER_TABLES" finds nothing.
    for (const View& v : kViews)
        if (name == v.name) return backend == Backend::Postgres ? v.postgres : v.sqlite;
    return nullptr;
}

const char* DictionaryStandIn(const std::string& name)
{
    for (const Mapping& m : kMappings)
        if (name == m.name) return m.standIn;
    return nullptr;
}

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. InstallDictionary puts each columns text between parentheses in a CREATE TABLE for either
// back end, so it must use only types and syntax that both accept.
const std::vector<DictionaryTable>& DictionaryTables()
{
    // "event#" is quoted: the statements name the column event#, which the
    // translator quotes the same way.
    static const std::vector<DictionaryTable> tables = {
        {"qel_dict_all_users", "username VARCHAR(128) NOT NULL, user_id INTEGER NOT NULL"},
        {"qel_dict_event_name", "name VARCHAR(64) NOT NULL, \"event#\" INTEGER NOT NULL"},
        // The session-monitoring dictionary: which objects a user sees, the
        // columns of views, the statistics with their class numbers, the
        // audit actions (an action may have no name, and a row of a damaged
        // view no number) and the version lines.
        {"qel_dict_all_catalog",
         "owner VARCHAR(128) NOT NULL, table_name VARCHAR(128) NOT NULL, table_type VARCHAR(11) NOT NULL"},
        {"qel_dict_all_tab_columns",
         "owner VARCHAR(128) NOT NULL, table_name VARCHAR(128) NOT NULL, column_name VARCHAR(128) NOT NULL, "
         "column_id INTEGER NOT NULL"},
        {"qel_dict_statname", "name VARCHAR(64) NOT NULL, class INTEGER NOT NULL"},
        {"qel_dict_audit_actions", "action INTEGER, name VARCHAR(128)"},
        {"qel_dict_version", "banner VARCHAR(80) NOT NULL"},
    };
    return tables;
}

}  // namespace qelsql
