// Dictionary views and their stand-ins (dictionary.h).
#include "dictionary.h"

#include <cstring>

namespace qelsql {

namespace {

struct Mapping {
    const char* name;
    const char* standIn;
};

const Mapping kMappings[] = {
    {"sys.all_users", "qel_dict_all_users"},
    {"v$event_name", "qel_dict_event_name"},
    {"sys.v$event_name", "qel_dict_event_name"},
};

}  // namespace

const char* DictionaryStandIn(const std::string& name)
{
    for (const Mapping& m : kMappings)
        if (name == m.name) return m.standIn;
    return nullptr;
}

const std::vector<DictionaryTable>& DictionaryTables()
{
    // "event#" is quoted: the statements name the column event#, which the
    // translator quotes the same way.
    static const std::vector<DictionaryTable> tables = {
        {"qel_dict_all_users", "username VARCHAR(128) NOT NULL, user_id INTEGER NOT NULL"},
        {"qel_dict_event_name", "name VARCHAR(64) NOT NULL, \"event#\" INTEGER NOT NULL"},
    };
    return tables;
}

}  // namespace qelsql
