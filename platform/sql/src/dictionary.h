// The server dictionary views that the system reads, and the stand-ins that
// take their place on our back ends.
//
// A traced database answers who its users are (sys.all_users: username,
// user_id) and which wait events it knows (v$event_name: name, event#); a
// monitored one which objects a user sees (all_catalog: owner, table_name,
// table_type), the columns of its views (all_tab_columns: owner, table_name,
// column_name, column_id), its statistics (v$statname: name, class), its
// audit actions (audit_actions: action, name) and its version (v$version:
// banner).  On both back ends these are ordinary tables under our own
// names, made by
// qelsql::admin::InstallDictionary and filled by whoever sets the database
// up (the demo, the tests).  The translator maps the system's names to them.
#ifndef QELSQL_DICTIONARY_H
#define QELSQL_DICTIONARY_H

#include "qelsql.h"

#include <string>
#include <vector>

namespace qelsql {

// The stand-in relation for a dictionary name as written in a statement
// (lower case, "schema.name" or "name"), or null when the name is not one.
const char* DictionaryStandIn(const std::string& name);

struct DictionaryTable {
    const char* name;       // the stand-in's name
    const char* columns;    // column definitions, the same on both back ends
};
const std::vector<DictionaryTable>& DictionaryTables();

// The catalogue views of the logged-on user's own objects (user_tables:
// table_name; user_indexes: index_name, table_name; user_ind_columns:
// index_name, table_name, column_name, column_position from 1) as a
// parenthesised query over the back end's own catalogue: SQLite's schema
// table and pragma_index_info, PostgreSQL's pg_catalog of the current
// schema.  Names read in upper case, as the server's dictionary holds
// unquoted names.  Null when name (lower case) is not one of them.
const char* CatalogueView(const std::string& name, Backend backend);

}  // namespace qelsql

#endif
