// drox_repository_manager (drox.h): check what is there, create what is
// missing, in one transaction.
#include "drox.h"

#include "droxschema.h"
#include "qelsql.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using drox::ColumnDef;
using drox::ColumnType;
using qelsql::Error;

int Report(int status, const std::string& what)
{
    std::fprintf(stderr, "drox: %s\n", what.c_str());
    return status;
}

std::string Describe(const Error& err)
{
    const char* text = qelsql::CodeText(err.code);
    char code[32];
    std::snprintf(code, sizeof code, "ADU-%05d: ", err.code);
    return code + std::string(text ? text : "error") + " (" + err.detail + ")";
}

bool KindMatches(ColumnType want, qelsql::Kind got)
{
    switch (want) {
    case ColumnType::Integer: return got == qelsql::Kind::Number;
    case ColumnType::Raw: return got == qelsql::Kind::Raw;
    default: return got == qelsql::Kind::Text;
    }
}

enum class Found { Missing, Fits, Differs, Failed };

// Whether relation exists with every column of columns, of its kind.
// Views are checked for their columns only: the kind of a view's column is
// whatever its select makes of it.
Found CheckRelation(qelsql::Session& s, const char* relation, const std::vector<ColumnDef>& columns, bool kinds,
                    std::string* why)
{
    std::vector<std::string> present;
    bool exists = false;
    Error err;
    if (!s.RelationColumns(relation, &present, &exists, &err)) {
        *why = Describe(err);
        return Found::Failed;
    }
    if (!exists) return Found::Missing;
    std::string select = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) select += (i ? ", " : "") + std::string(columns[i].name);
    select += std::string(" FROM ") + relation + " WHERE 1 = 0";
    std::unique_ptr<qelsql::Statement> st = s.Prepare(select, &err);
    if (!st) {
        *why = std::string(relation) + " lacks a column the component needs: " + Describe(err);
        return Found::Differs;
    }
    if (kinds) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!KindMatches(columns[i].type, st->Column(static_cast<int>(i)).kind)) {
                *why = std::string(relation) + "." + columns[i].name + " is not of the kind the component needs";
                return Found::Differs;
            }
        }
    }
    return Found::Fits;
}

using Unique = std::pair<const drox::TableDef*, const drox::UniqueDef*>;

// The statements that create what is missing, or a status with why set.
// uniques gets the unique indexes that tables made before them lack.
int Plan(qelsql::Session& s, const drox::Schema& schema, std::vector<std::string>* create,
         std::vector<const char*>* sequences, std::vector<Unique>* uniques, std::string* why)
{
    create->clear();
    sequences->clear();
    uniques->clear();
    for (const drox::TableDef& t : schema.tables) {
        switch (CheckRelation(s, t.name, t.columns, true, why)) {
        case Found::Missing: {
            std::vector<std::string> ddl = drox::CreateTable(t, s.GetBackend());
            create->insert(create->end(), ddl.begin(), ddl.end());
            break;
        }
        case Found::Fits:
            for (const drox::UniqueDef& u : t.uniques) {
                bool exists = false;
                Error err;
                if (!s.IndexExists(u.name, &exists, &err)) {
                    *why = Describe(err);
                    return DROX_CREATE_FAILED;
                }
                if (!exists) uniques->push_back({&t, &u});
            }
            break;
        case Found::Differs: return DROX_SCHEMA_MISMATCH;
        case Found::Failed: return DROX_CREATE_FAILED;
        }
    }
    for (const drox::ViewDef& v : schema.views) {
        switch (CheckRelation(s, v.name, v.columns, false, why)) {
        case Found::Missing: create->push_back(drox::CreateView(v)); break;
        case Found::Fits: break;
        case Found::Differs: return DROX_SCHEMA_MISMATCH;
        case Found::Failed: return DROX_CREATE_FAILED;
        }
    }
    for (const char* name : schema.sequences) {
        bool exists = false;
        Error err;
        if (!s.SequenceExists(name, &exists, &err)) {
            *why = Describe(err);
            return DROX_CREATE_FAILED;
        }
        if (!exists) sequences->push_back(name);
    }
    return DROX_OK;
}

bool Create(qelsql::Session& s, const std::vector<std::string>& create, const std::vector<const char*>& sequences,
            std::string* why)
{
    Error err;
    bool ok = true;
    for (const std::string& sql : create) {
        if (!(ok = s.ExecuteNative(sql, &err))) {
            *why = Describe(err) + " in " + sql;
            break;
        }
    }
    for (size_t i = 0; ok && i < sequences.size(); ++i) {
        if (!(ok = s.CreateSequence(sequences[i], &err))) *why = Describe(err) + " creating " + sequences[i];
    }
    if (ok && !(ok = s.Commit(&err))) *why = Describe(err) + " at commit";
    if (!ok) {
        Error ignored;
        s.Rollback(&ignored);
    }
    return ok;
}

// Adds the unique indexes that a repository made before them lacks, each in
// a transaction of its own.  One that cannot be made (rows that share the
// key are there already, or the user may not change the table) is reported
// and left out: the repository keeps working as it did, and nothing of its
// data is changed to make the index fit.
void AddUniques(qelsql::Session& s, const std::vector<Unique>& uniques)
{
    for (const Unique& u : uniques) {
        const std::string sql = drox::CreateUnique(*u.first, *u.second);
        Error err;
        if (s.ExecuteNative(sql, &err) && s.Commit(&err)) continue;
        Error ignored;
        s.Rollback(&ignored);
        bool exists = false;
        if (s.IndexExists(u.second->name, &exists, &ignored) && exists) continue;   // another program made it
        Report(DROX_OK, std::string("unique index ") + u.second->name + " not made, the repository goes on without it: " +
                            Describe(err));
    }
}

}  // namespace

extern "C" int drox_repository_manager(int option, const char* component, const char* connect, int, int, void*)
{
    const drox::Schema* schema = component ? drox::SchemaOf(component) : nullptr;
    if (option != 1 || !schema)
        return Report(DROX_BAD_REQUEST, "nothing to do for option " + std::to_string(option) + " and component \"" +
                                            std::string(component ? component : "") + "\"");
    if (!connect) return Report(DROX_BAD_REQUEST, "no logon string");
    Error err;
    std::unique_ptr<qelsql::Session> s = qelsql::Session::Logon(connect, &err);
    if (!s) return Report(DROX_LOGON_FAILED, "logon refused: " + Describe(err));

    std::vector<std::string> create;
    std::vector<const char*> sequences;
    std::vector<Unique> uniques;
    std::string why;
    int status = Plan(*s, *schema, &create, &sequences, &uniques, &why);
    if (status != DROX_OK) return Report(status, why);
    if (!create.empty() || !sequences.empty()) {
        if (!Create(*s, create, sequences, &why)) {
            // Another program may have made the schema at the same moment:
            // what counts is that it is complete now.
            std::string again;
            if (Plan(*s, *schema, &create, &sequences, &uniques, &again) != DROX_OK || !create.empty() ||
                !sequences.empty())
                return Report(DROX_CREATE_FAILED, why);
        }
    }
    AddUniques(*s, uniques);
    return DROX_OK;
}
