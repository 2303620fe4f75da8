// The schema of the repository component "KIVO": every table, column, view,
// index and sequence that the trace manager's statements use, and their
// creation statements for each back end.
#ifndef DROXSCHEMA_H
#define DROXSCHEMA_H

#include "qelsql.h"

#include <string>
#include <vector>

namespace drox {

enum class ColumnType { Integer, Text, Raw };

struct ColumnDef {
    const char* name;
    ColumnType type;
    int width;   // Text: characters; Raw: bytes; Integer: 0
};

// A unique index: the columns by which the system finds exactly one row.
struct UniqueDef {
    const char* name;
    std::vector<const char*> columns;
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    const char* key;                    // the primary key's column, or null
    std::vector<const char*> indexes;   // columns that get an index of their own
    std::vector<UniqueDef> uniques;
};

struct ViewDef {
    const char* name;
    std::vector<ColumnDef> columns;     // what the statements read, of which kind
    const char* select;                 // the same text on both back ends
};

struct Schema {
    std::vector<TableDef> tables;
    std::vector<ViewDef> views;
    std::vector<const char*> sequences;
};

// The schema of component, or null when drox knows no such component.
const Schema* SchemaOf(const std::string& component);

// The statements that create table t (with its indexes and unique indexes)
// on backend.
std::vector<std::string> CreateTable(const TableDef& t, qelsql::Backend backend);
// The statement that creates unique index u of table t.
std::string CreateUnique(const TableDef& t, const UniqueDef& u);
std::string CreateView(const ViewDef& v);

}  // namespace drox

#endif
