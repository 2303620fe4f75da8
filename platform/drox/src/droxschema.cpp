// The schema of component "KIVO" (droxschema.h).
//
// Widths hold what the system writes: names and paths up to 255
// characters (260 for the input file path), a status text of 255 (the
// system keeps the last 255 characters of a longer one), descriptions of
// 2000, progress texts of 4000, enciphered passwords of 256 bytes.  On
// SQLite, whose columns take any value, named checks make a text that is no
// number fail where a number belongs, and a text or raw longer than its
// width fail, with the same codes as on PostgreSQL (sqlite/error.cpp and
// postgres/error.cpp map the names *_is_number and *_fits).
//
// Unique indexes stand where the statements find one row by a name: a node
// by its name, a home by its node and path, a service by its home and name,
// a collection by its name.  Installations that share a repository add
// nodes, homes and services by check-then-insert; the index makes the
// second of two such inserts fail instead of adding a second row.
//
// The read-only views.  qel_cli_event_set: one row per event set of a
// home's facility definition files; the event sets of a database product
// (facility number 5) appear once per database service of the home, under
// the service's name, since a database service is traced as a product that
// bears its name.  qel_cli_product: the products of a home, one row per
// product name of its files (other than database products) with the
// highest status, active flag and facility number of its rows, and one row
// per database service with facility number 5.
#include "droxschema.h"

namespace drox {

namespace {

const ColumnType I = ColumnType::Integer;
const ColumnType T = ColumnType::Text;
const ColumnType R = ColumnType::Raw;

const Schema kKivo = {
    {
        {"qel_cli_node",
         {{"node_id", I, 0}, {"node_name", T, 255}, {"last_discovered", T, 64}, {"node_status_text", T, 255},
          {"node_status", I, 0}, {"node_active", I, 0}},
         "node_id",
         {"node_name"},
         {{"qel_cli_node_name_uq", {"node_name"}}}},
        {"qel_cli_environment",
         {{"environment_id", I, 0}, {"ardune_home", T, 255}, {"node_id", I, 0}, {"environment_status", I, 0},
          {"environment_active", I, 0}},
         "environment_id",
         {"node_id"},
         {{"qel_cli_environment_home_uq", {"node_id", "ardune_home"}}}},
        {"qel_cli_environment_version", {{"environment_id", I, 0}, {"cli_version", T, 64}}, "environment_id", {}},
        {"qel_cli_service",
         {{"service_id", I, 0}, {"environment_id", I, 0}, {"service_name", T, 128}, {"service_sid", T, 128},
          {"service_status", I, 0}, {"service_active", I, 0}},
         "service_id",
         {"environment_id"},
         {{"qel_cli_service_name_uq", {"environment_id", "service_name"}}}},
        {"qel_cli_fdf_file",
         {{"fdf_file_id", I, 0}, {"product_name", T, 128}, {"event_set_name", T, 128}, {"environment_id", I, 0},
          {"fdf_file_desc", T, 2000}, {"fdf_file_filename", T, 255}, {"fdf_file_status", I, 0},
          {"fdf_file_modifiable", I, 0}, {"fdf_file_fac_ver", T, 64}, {"fdf_file_fac_num", I, 0},
          {"fdf_file_fac_vendor", T, 64}, {"fdf_file_active", I, 0}},
         "fdf_file_id",
         {"environment_id"}},
        {"qel_cli_collection",
         {{"collection_id", I, 0}, {"collection_name", T, 64}, {"environment_id", I, 0},
          {"collection_status", I, 0}, {"collection_desc", T, 2000}, {"schedule_string", T, 255},
          {"results_filename", T, 255}, {"results_filemax", I, 0}, {"format_username", T, 128},
          {"format_password", R, 256}, {"format_service", T, 128}, {"format_flags", I, 0},
          {"commit_interval", I, 0}, {"partial_format", I, 0}, {"node_name", T, 255},
          {"duration_seconds", I, 0}, {"autoformat_id", I, 0}},
         "collection_id",
         {"collection_name", "environment_id"},
         {{"qel_cli_collection_name_uq", {"collection_name"}}}},
        {"qel_cli_usage",
         {{"collection_id", I, 0}, {"product_name", T, 128}, {"event_set_name", T, 128}},
         nullptr,
         {"collection_id"}},
        {"qel_cli_collect_by_userid",
         {{"collection_id", I, 0}, {"user_name", T, 128}, {"user_id", I, 0}},
         nullptr,
         {"collection_id"}},
        {"qel_cli_collect_by_eventid",
         {{"collection_id", I, 0}, {"event_name", T, 128}, {"event_id", I, 0}},
         nullptr,
         {"collection_id"}},
        {"qel_cli_format",
         {{"format_id", I, 0}, {"collection_id", I, 0}, {"format_time", T, 64}, {"format_username", T, 128},
          {"format_password", R, 256}, {"format_service", T, 128}, {"partial_format", I, 0},
          {"format_status", I, 0}, {"format_col_id", T, 64}},
         "format_id",
         {"collection_id"}},
        {"qel_cli_job",
         {{"job_id", I, 0}, {"job_collection_id", I, 0}, {"job_input_filename", T, 260}, {"job_type", I, 0},
          {"job_status", I, 0}},
         "job_id",
         {"job_collection_id"}},
        {"qel_cli_progress",
         {{"progress_id", I, 0}, {"collection_id", I, 0}, {"progress_time", T, 64}, {"progress_type", I, 0},
          {"progress_status", I, 0}, {"progress_text", T, 4000}},
         "progress_id",
         {"collection_id"}},
    },
    {
        {"qel_cli_event_set",
         {{"product_name", T, 0}, {"event_set_name", T, 0}, {"fdf_file_desc", T, 0}, {"environment_id", I, 0},
          {"fdf_file_id", I, 0}},
         "SELECT f.product_name, f.event_set_name, f.fdf_file_desc, f.environment_id, f.fdf_file_id "
         "FROM qel_cli_fdf_file f WHERE COALESCE(f.fdf_file_fac_num, 0) <> 5 "
         "UNION ALL "
         "SELECT s.service_name, f.event_set_name, f.fdf_file_desc, f.environment_id, f.fdf_file_id "
         "FROM qel_cli_fdf_file f JOIN qel_cli_service s ON s.environment_id = f.environment_id "
         "WHERE f.fdf_file_fac_num = 5"},
        {"qel_cli_product",
         {{"product_name", T, 0}, {"fdf_file_status", I, 0}, {"fdf_file_active", I, 0}, {"fac_num", I, 0},
          {"node_id", I, 0}, {"environment_id", I, 0}},
         "SELECT f.product_name, MAX(f.fdf_file_status), MAX(f.fdf_file_active), MAX(f.fdf_file_fac_num), "
         "e.node_id, f.environment_id "
         "FROM qel_cli_fdf_file f JOIN qel_cli_environment e ON e.environment_id = f.environment_id "
         "WHERE COALESCE(f.fdf_file_fac_num, 0) <> 5 "
         "GROUP BY f.product_name, f.environment_id, e.node_id "
         "UNION ALL "
         "SELECT s.service_name, s.service_status, s.service_active, 5, e.node_id, s.environment_id "
         "FROM qel_cli_service s JOIN qel_cli_environment e ON e.environment_id = s.environment_id"},
    },
    {"qel_cli_node_sequence", "qel_cli_env_sequence", "qel_cli_svc_sequence", "qel_cli_fdf_sequence",
     "qel_cli_col_sequence", "qel_cli_fmt_sequence", "qel_cli_progr_sequence", "qel_cli_col_name_sequence"},
};

std::string ColumnSql(const ColumnDef& c, bool key, qelsql::Backend backend)
{
    const bool sqlite = backend == qelsql::Backend::Sqlite;
    const std::string name = c.name;
    std::string s = name + " ";
    switch (c.type) {
    case ColumnType::Integer:
        s += "INTEGER";
        if (key) s += " PRIMARY KEY";
        else if (sqlite) s += " CONSTRAINT " + name + "_is_number CHECK (typeof(" + name + ") IN ('integer', 'null'))";
        break;
    case ColumnType::Text:
        s += "VARCHAR(" + std::to_string(c.width) + ")";
        if (sqlite)
            s += " CONSTRAINT " + name + "_fits CHECK (length(" + name + ") <= " + std::to_string(c.width) + ")";
        break;
    case ColumnType::Raw:
        if (sqlite)
            s += "BLOB(" + std::to_string(c.width) + ") CONSTRAINT " + name + "_fits CHECK (length(" + name +
                 ") <= " + std::to_string(c.width) + ")";
        else
            s += "BYTEA CONSTRAINT " + name + "_fits CHECK (octet_length(" + name + ") <= " +
                 std::to_string(c.width) + ")";
        break;
    }
    return s;
}

}  // namespace

const Schema* SchemaOf(const std::string& component) { return component == "KIVO" ? &kKivo : nullptr; }

std::vector<std::string> CreateTable(const TableDef& t, qelsql::Backend backend)
{
    std::string sql = std::string("CREATE TABLE ") + t.name + " (";
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const bool key = t.key && std::string(t.key) == t.columns[i].name;
        sql += (i ? ", " : "") + ColumnSql(t.columns[i], key, backend);
    }
    sql += ")";
    std::vector<std::string> out{sql};
    for (const char* column : t.indexes)
        out.push_back(std::string("CREATE INDEX ") + t.name + "_" + column + "_idx ON " + t.name + " (" + column + ")");
    for (const UniqueDef& u : t.uniques) out.push_back(CreateUnique(t, u));
    return out;
}

std::string CreateUnique(const TableDef& t, const UniqueDef& u)
{
    std::string sql = std::string("CREATE UNIQUE INDEX ") + u.name + " ON " + t.name + " (";
    for (size_t i = 0; i < u.columns.size(); ++i) sql += (i ? ", " : "") + std::string(u.columns[i]);
    return sql + ")";
}

std::string CreateView(const ViewDef& v)
{
    std::string sql = std::string("CREATE VIEW ") + v.name + " (";
    for (size_t i = 0; i < v.columns.size(); ++i) sql += (i ? ", " : "") + std::string(v.columns[i].name);
    return sql + ") AS " + v.select;
}

}  // namespace drox
