// The repository manager on both back ends: it makes the schema of "KIVO"
// where there is none, accepts a complete one as it is, completes a partial
// one, refuses a schema that differs and bad requests, and the schema's
// views and columns behave as the trace manager's statements need.
#include "testdb.h"

#include "drox.h"

#include <algorithm>

namespace {

using qeltest::RunSql;
using qeltest::Value;
using Rows = std::vector<std::string>;

// Calls the repository manager on a test database and judges it by what the database then holds,
// not by its status alone. Manage sends a valid request, Missing lists the objects of the two
// arrays that are not there, and the tests compare that list or its length. Both work through
// sessions of their own, so a test commits its changes before it calls either. The later tests use
// the finished schema to check views, column limits and unique keys with statements run through
// RunSql.
const char* const kTables[] = {
    "qel_cli_node", "qel_cli_environment", "qel_cli_environment_version", "qel_cli_service", "qel_cli_fdf_file",
    "qel_cli_collection", "qel_cli_usage", "qel_cli_collect_by_userid", "qel_cli_collect_by_eventid",
    "qel_cli_format", "qel_cli_job", "qel_cli_progress", "qel_cli_event_set", "qel_cli_product",
};
// With the 14 tables and views above, these 8 make the 22 objects that an empty database lacks.
// Missing reports tables and views first, then sequences, each in array order, and the test of a
// partial schema relies on that order.
const char* const kSequences[] = {
    "qel_cli_node_sequence", "qel_cli_env_sequence", "qel_cli_svc_sequence", "qel_cli_fdf_sequence",
    "qel_cli_col_sequence", "qel_cli_fmt_sequence", "qel_cli_progr_sequence", "qel_cli_col_name_sequence",
};

// The tests count on an empty database in db_ at their start. Some put a new one there halfway;
// Manage and Missing read db_ when they are called and so follow the change.
class DroxTest : public qeltest::BackendTest {
protected:
    int Manage() { return drox_repository_manager(1, "KIVO", db_->Connect().c_str(), 1, 0, nullptr); }

    // Names of the component's objects that the database lacks.
    std::vector<std::string> Missing()
    {
        std::vector<std::string> missing;
        auto s = db_->Logon();
        // A marker instead of an empty list, which would read as a complete schema. Its length of
        // 1 does not match the expected 22 or 21 either.
        if (!s) return {"<no logon>"};
        qelsql::Error err;
        for (const char* t : kTables) {
            std::vector<std::string> columns;
            // Starts as false, so an object whose lookup fails without an answer is listed as
            // missing too.
            bool exists = false;
            // Serves tables and views alike. Only the existence is used; the column names are
            // fetched because the call delivers them.
            EXPECT_TRUE(s->RelationColumns(t, &columns, &exists, &err)) << err.detail;
            if (!exists) missing.push_back(t);
        }
        for (const char* q : kSequences) {
            bool exists = false;
            EXPECT_TRUE(s->SequenceExists(q, &exists, &err)) << err.detail;
            if (!exists) missing.push_back(q);
        }
        return missing;
    }

    std::string Raw() const { return GetParam() == qelsql::Backend::Sqlite ? "BLOB" : "BYTEA"; }
};

TEST_P(DroxTest, MakesTheSchemaThenAcceptsItAsItIs)
{
    // Shows that the database starts without any of the objects, so that the empty list after
    // Manage is the manager's work.
    EXPECT_EQ(std::size(kTables) + std::size(kSequences), Missing().size());
    ASSERT_EQ(DROX_OK, Manage());
    EXPECT_EQ(std::vector<std::string>{}, Missing());

    auto s = db_->Logon();
    ASSERT_TRUE(s);
    RunSql(*s, "INSERT INTO qel_cli_job (job_id, job_collection_id, job_input_filename, job_type, job_status) VALUES "
               "(:1, :2, :3, :4, :5)",
           {Value::Int(7), Value::Int(0), Value::Text(""), Value::Int(7), Value::Int(0)});
    qelsql::Error err;
    // The manager logs on by itself and would not see an uncommitted row, and an open transaction
    // could stand in its way.
    ASSERT_TRUE(s->Commit(&err));
    EXPECT_EQ(DROX_OK, Manage());
    // The row is still there, so the second call has not made the table anew.
    EXPECT_EQ(Rows{"7"}, RunSql(*s, "SELECT job_id FROM qel_cli_job"));
    // The sequences start at 1.
    EXPECT_EQ(Rows{"1"}, RunSql(*s, "SELECT qel_cli_col_name_sequence.NEXTVAL FROM DUAL"));
}

TEST_P(DroxTest, CompletesAPartialSchema)
{
    ASSERT_EQ(DROX_OK, Manage());
    // One view, one table and, below, one sequence: each kind of object has to be noticed and made
    // again on its own.
    db_->Exec("DROP VIEW qel_cli_product; DROP TABLE qel_cli_progress;");
    {
        auto s = db_->Logon();
        ASSERT_TRUE(s);
        qelsql::Error err;
        // The back ends keep sequences differently: here one is a row of qel_sql_sequences, on the
        // other an object of the database. Both statements go out natively, past the translation.
        if (GetParam() == qelsql::Backend::Sqlite) {
            ASSERT_TRUE(s->ExecuteNative("DELETE FROM qel_sql_sequences WHERE name = 'qel_cli_fmt_sequence'", &err));
        } else {
            ASSERT_TRUE(s->ExecuteNative("DROP SEQUENCE qel_cli_fmt_sequence", &err));
        }
        ASSERT_TRUE(s->Commit(&err));
    }
    EXPECT_EQ((std::vector<std::string>{"qel_cli_progress", "qel_cli_product", "qel_cli_fmt_sequence"}), Missing());
    EXPECT_EQ(DROX_OK, Manage());
    EXPECT_EQ(std::vector<std::string>{}, Missing());
}

TEST_P(DroxTest, ASchemaThatDiffersIsRefusedAndLeftAlone)
{
    // The first table lacks columns. The other two have their columns but hold text where a number
    // (job_type) or raw bytes (format_password) are needed, so comparing names alone would not
    // find the difference.
    const struct {
        const char* id;
        std::string ddl;
    } cases[] = {
        {"column-missing", "CREATE TABLE qel_cli_node (node_id INTEGER, node_name VARCHAR(255))"},
        {"number-column-holding-text",
         "CREATE TABLE qel_cli_job (job_id INTEGER, job_collection_id INTEGER, job_input_filename VARCHAR(260), "
         "job_type VARCHAR(10), job_status INTEGER)"},
        {"raw-column-holding-text",
         "CREATE TABLE qel_cli_format (format_id INTEGER, collection_id INTEGER, format_time VARCHAR(64), "
         "format_username VARCHAR(128), format_password VARCHAR(256), format_service VARCHAR(128), "
         "partial_format INTEGER, format_status INTEGER, format_col_id VARCHAR(64))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::string why;
        // Each case needs a new database, since the table made by the case before would still be
        // there and spoil the count.
        db_ = qeltest::TestDatabase::Make(GetParam(), &why);
        ASSERT_TRUE(db_) << why;
        db_->Exec(c.ddl);
        EXPECT_EQ(DROX_SCHEMA_MISMATCH, Manage());
        // 22 less the one table made by hand leaves 21: the refusal must come without any other
        // object having been created.
        EXPECT_EQ(std::size(kTables) + std::size(kSequences) - 1, Missing().size());
    }
}

TEST_P(DroxTest, RefusesBadRequestsAndBadLogonsCleanly)
{
    // The strings are named because the cases keep pointers from c_str(), which stay valid only as
    // long as the strings live.
    const std::string good = db_->Connect();
    const std::string wrongPassword = db_->User() + "/wrong@" + db_->Service();
    const std::string noService = db_->User() + "/" + db_->Password() + "@no_such_service";
    const struct {
        const char* id;
        int option;
        const char* component;
        const char* connect;
        int status;
    } cases[] = {
        {"other-option", 2, "KIVO", good.c_str(), DROX_BAD_REQUEST},
        {"unknown-component", 1, "OTHER", good.c_str(), DROX_BAD_REQUEST},
        {"no-component", 1, nullptr, good.c_str(), DROX_BAD_REQUEST},
        {"no-logon", 1, "KIVO", nullptr, DROX_BAD_REQUEST},
        {"wrong-password", 1, "KIVO", wrongPassword.c_str(), DROX_LOGON_FAILED},
        {"unknown-service", 1, "KIVO", noService.c_str(), DROX_LOGON_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.status, drox_repository_manager(c.option, c.component, c.connect, 1, 0, nullptr));
    }
    // Checked once after all six cases: had one of them created anything, fewer than 22 objects
    // would be missing.
    EXPECT_EQ(std::size(kTables) + std::size(kSequences), Missing().size());
}

TEST_P(DroxTest, ViewsFollowTheFileAndServiceRows)
{
    ASSERT_EQ(DROX_OK, Manage());
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    const std::string fdf =
        "INSERT INTO qel_cli_fdf_file (fdf_file_id, product_name, event_set_name, environment_id, fdf_file_desc, "
        "fdf_file_filename,  fdf_file_status, fdf_file_modifiable,  fdf_file_fac_ver, fdf_file_fac_num, "
        "fdf_file_fac_vendor,  fdf_file_active) VALUES (qel_cli_fdf_sequence.NEXTVAL, :1, :2, :3,:4,:5,:6,:7,:8,:9,:10, 1)";
    const std::string service =
        "INSERT INTO qel_cli_service (service_id, environment_id, service_name, service_sid,  service_status,  "
        "service_active) VALUES (qel_cli_svc_sequence.NEXTVAL, :1, :2, :3, :4, 1)";
    RunSql(*s, "INSERT INTO qel_cli_node (node_id, node_name, last_discovered, node_status_text, node_status,  "
               "node_active) VALUES (qel_cli_node_sequence.NEXTVAL, :1, :2, :3, :4, 1)",
           {Value::Text("alpha"), Value::Text("today"), Value::Text("Discovered"), Value::Int(0)});
    // Node id 1 is written out because the node above took the first value of a new sequence. The
    // file and service rows count on environment id 1 in the same way.
    RunSql(*s, "INSERT INTO qel_cli_environment (environment_id, ardune_home, node_id, environment_status,  "
               "environment_active) VALUES (qel_cli_env_sequence.NEXTVAL, :1, :2, :3, 1)",
           {Value::Text("/opt/ardune"), Value::Int(1), Value::Int(0)});
    // Facility numbers travel as text.
    auto file = [&](const char* product, const char* set, const char* name, const char* facNum) {
        RunSql(*s, fdf,
               {Value::Text(product), Value::Text(set), Value::Int(1), Value::Text(std::string(set) + " events"),
                Value::Text(name), Value::Int(0), Value::Int(0), Value::Text("7.3"), Value::Text(facNum),
                Value::Text("42")});
    };
    // Two event sets of one product in one file: the product view must show otrace once, the event
    // set view twice.
    file("otrace", "base", "otrace.fdf", "1");
    file("otrace", "full", "otrace.fdf", "1");
    file("rdbms", "sql", "rdbms.fdf", "5");
    RunSql(*s, service, {Value::Int(1), Value::Text("ONYX"), Value::Text("onyx"), Value::Int(0)});
    RunSql(*s, service, {Value::Int(1), Value::Text("TEST"), Value::Text("test"), Value::Int(0)});
    qelsql::Error err;
    ASSERT_TRUE(s->Commit(&err)) << err.detail;

    // Values go by bind number, not by place in the text: home[0] is :1, the node, although :2
    // comes first in the statements.
    const std::vector<Value> home = {Value::Text("alpha"), Value::Text("/opt/ardune")};
    Rows products = RunSql(*s, " SELECT product_name,  fdf_file_status,  fdf_file_active,  fac_num  FROM "
                               "qel_cli_product  WHERE environment_id = (SELECT environment_id FROM qel_cli_environment "
                               "WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
                           home);
    // The query has no ORDER BY, so the rows are sorted here. Capitals sort before small letters,
    // which puts ONYX and TEST ahead of otrace.
    std::sort(products.begin(), products.end());
    // rdbms does not appear under its own name. Each service stands in for it, with the facility
    // number 5 of the rdbms file row.
    EXPECT_EQ((Rows{"ONYX|0|1|5", "TEST|0|1|5", "otrace|0|1|1"}), products);

    const std::string ofProduct =
        "SELECT product_name, event_set_name,  fdf_file_desc  FROM qel_cli_event_set WHERE product_name=:3 AND "
        "environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = "
        "(SELECT node_id FROM qel_cli_node WHERE node_name=:1))";
    Rows sets = RunSql(*s, ofProduct, {home[0], home[1], Value::Text("otrace")});
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ((Rows{"otrace|base|base events", "otrace|full|full events"}), sets);
    EXPECT_EQ(Rows{"ONYX|sql|sql events"}, RunSql(*s, ofProduct, {home[0], home[1], Value::Text("ONYX")}));
    // The event sets of rdbms are likewise found only under the names of the services.
    EXPECT_EQ(Rows{}, RunSql(*s, ofProduct, {home[0], home[1], Value::Text("rdbms")}));

    // The file facts of a database service's event set, the facility
    // number read back as a number.
    EXPECT_EQ(Rows{"rdbms.fdf|42|5|7.3"},
              RunSql(*s, " SELECT fdf_file_filename,  fdf_file_fac_vendor,  fdf_file_fac_num,  fdf_file_fac_ver  FROM "
                         "qel_cli_event_set e, qel_cli_fdf_file f  WHERE e.product_name=:3 AND f.event_set_name=:4 AND "
                         "e.fdf_file_id = f.fdf_file_id AND  e.environment_id = (SELECT environment_id FROM "
                         "qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node "
                         "WHERE node_name=:1))",
                     {home[0], home[1], Value::Text("TEST"), Value::Text("sql")}));

    // A file row's event sets go with it.
    RunSql(*s, "DELETE FROM qel_cli_fdf_file WHERE fdf_file_filename=:3 AND environment_id = (SELECT environment_id "
               "FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE "
               "node_name=:1))",
           {home[0], home[1], Value::Text("rdbms.fdf")});
    // The service row ONYX still exists, but its event sets came from the deleted file row.
    EXPECT_EQ(Rows{}, RunSql(*s, ofProduct, {home[0], home[1], Value::Text("ONYX")}));
}

TEST_P(DroxTest, ColumnsRefuseWhatTheyCannotHoldWithTheSameCodes)
{
    ASSERT_EQ(DROX_OK, Manage());
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    const std::string setStatus = "UPDATE qel_cli_node SET node_status=:2, node_status_text=:3 WHERE node_name=:1";
    RunSql(*s, "INSERT INTO qel_cli_node (node_id, node_name, last_discovered, node_status_text, node_status,  "
               "node_active) VALUES (qel_cli_node_sequence.NEXTVAL, :1, :2, :3, :4, 1)",
           {Value::Text("alpha"), Value::Text(""), Value::Text(""), Value::Int(0)});
    // The lengths step over the limit by one: 255 characters fit and 256 do not, and 257 raw bytes
    // are refused. The cases run in order within one transaction, so a refused statement must not
    // undo or block the others.
    const struct {
        const char* id;
        std::string sql;
        std::vector<Value> binds;
        int code;
    } cases[] = {
        {"text-that-fits", setStatus, {Value::Text("alpha"), Value::Int(1), Value::Text(std::string(255, 'x'))},
         qelsql::kOk},
        {"text-too-long", setStatus, {Value::Text("alpha"), Value::Int(1), Value::Text(std::string(256, 'x'))},
         qelsql::kValueTooLarge},
        {"numeric-text-for-a-number", setStatus, {Value::Text("alpha"), Value::Text("12"), Value::Text("")},
         qelsql::kOk},
        {"text-that-is-no-number", setStatus, {Value::Text("alpha"), Value::Text("twelve"), Value::Text("")},
         qelsql::kInvalidNumber},
        {"raw-that-fits", "UPDATE qel_cli_format SET format_password=:1",
         {Value::Raw(std::string(256, '\x01'))}, qelsql::kOk},
        {"raw-too-long", "INSERT INTO qel_cli_format (format_id, format_password) VALUES (:1, :2)",
         {Value::Int(1), Value::Raw(std::string(257, '\x01'))}, qelsql::kValueTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        qelsql::Error err;
        RunSql(*s, c.sql, c.binds, &err);
        EXPECT_EQ(c.code, err.code) << err.detail;
    }
    qelsql::Error err;
    ASSERT_TRUE(s->Commit(&err));
    // The third case stored 12 from text, and the refused "twelve" after it must have left that
    // value in place.
    EXPECT_EQ(Rows{"12"}, RunSql(*s, "SELECT node_status FROM qel_cli_node WHERE node_name=:1", {Value::Text("alpha")}));
}

// The keys by which the system finds one row: a second row with the same
// key fails with the unique violation, a row that differs in one of the
// key's columns is taken.
struct UniqueKey {
    const char* index;
    const char* insert;                         // binds: a fresh id, then the key's columns
    // Values in the order of the insert's binds from :2 on. For the environment, (1, /opt/a) and
    // (2, /opt/a) differ only in the node.
    std::vector<Value> key, otherKey;
};

// The node's entry has to stay first, because the test takes it by position 0.
std::vector<UniqueKey> UniqueKeys()
{
    return {
        {"qel_cli_node_name_uq", "INSERT INTO qel_cli_node (node_id, node_name) VALUES (:1, :2)",
         {Value::Text("alpha")}, {Value::Text("beta")}},
        {"qel_cli_environment_home_uq",
         "INSERT INTO qel_cli_environment (environment_id, node_id, ardune_home) VALUES (:1, :2, :3)",
         {Value::Int(1), Value::Text("/opt/a")}, {Value::Int(2), Value::Text("/opt/a")}},
        {"qel_cli_service_name_uq",
         "INSERT INTO qel_cli_service (service_id, environment_id, service_name) VALUES (:1, :2, :3)",
         {Value::Int(1), Value::Text("onyx")}, {Value::Int(2), Value::Text("onyx")}},
        {"qel_cli_collection_name_uq",
         "INSERT INTO qel_cli_collection (collection_id, collection_name, environment_id) VALUES (:1, :2, :3)",
         {Value::Text("c1"), Value::Int(1)}, {Value::Text("c2"), Value::Int(1)}},
    };
}

// Inserts a row of key k with id; the insert's error code.
int InsertKey(qelsql::Session& s, const UniqueKey& k, int id, const std::vector<Value>& key)
{
    // The id becomes :1 and the key follows: id 3 with (2, /opt/a) binds 3, 2 and /opt/a.
    std::vector<Value> binds{Value::Int(id)};
    binds.insert(binds.end(), key.begin(), key.end());
    qelsql::Error err;
    RunSql(s, k.insert, binds, &err);
    // A second error object, so that ending the transaction cannot overwrite the insert's code in
    // err.
    qelsql::Error ignored;
    if (err.code == qelsql::kOk) s.Commit(&ignored);
    else s.Rollback(&ignored);
    return err.code;
}

bool HasIndex(qelsql::Session& s, const char* name)
{
    bool exists = false;
    qelsql::Error err;
    EXPECT_TRUE(s.IndexExists(name, &exists, &err)) << err.detail;
    return exists;
}

TEST_P(DroxTest, OneRowPerKeyAndOlderRepositoriesGetTheUniqueIndexes)
{
    ASSERT_EQ(DROX_OK, Manage());
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    for (const UniqueKey& k : UniqueKeys()) {
        SCOPED_TRACE(k.index);
        EXPECT_TRUE(HasIndex(*s, k.index));
        EXPECT_EQ(qelsql::kOk, InsertKey(*s, k, 1, k.key));
        // The id is new, so only the repeated key can cause the violation.
        EXPECT_EQ(qelsql::kUniqueViolated, InsertKey(*s, k, 2, k.key));
        EXPECT_EQ(qelsql::kOk, InsertKey(*s, k, 3, k.otherKey));
    }

    // A repository made before the indexes, where two nodes share a name:
    // the other indexes are added, the node's is left out and its rows stay.
    s.reset();
    std::string why;
    db_ = qeltest::TestDatabase::Make(GetParam(), &why);
    ASSERT_TRUE(db_) << why;
    ASSERT_EQ(DROX_OK, Manage());
    for (const UniqueKey& k : UniqueKeys())
        db_->Exec(std::string("DROP INDEX ") + k.index);
    s = db_->Logon();
    ASSERT_TRUE(s);
    // Copied, because the vector it comes from is gone after this line.
    const UniqueKey node = UniqueKeys()[0];
    // Both inserts succeed only because the unique index has been dropped; they leave alpha stored
    // twice, under ids 1 and 2.
    ASSERT_EQ(qelsql::kOk, InsertKey(*s, node, 1, node.key));
    ASSERT_EQ(qelsql::kOk, InsertKey(*s, node, 2, node.key));
    // Rows that rule out an index do not make the call fail; the status is still DROX_OK.
    EXPECT_EQ(DROX_OK, Manage());
    EXPECT_FALSE(HasIndex(*s, node.index));
    EXPECT_EQ(Rows{"2"}, RunSql(*s, "SELECT COUNT(*) FROM qel_cli_node WHERE node_name = 'alpha'"));
    for (const UniqueKey& k : UniqueKeys()) {
        // The node's index is absent here, so a repeated name would be accepted.
        if (k.index == node.index) continue;
        SCOPED_TRACE(k.index);
        EXPECT_TRUE(HasIndex(*s, k.index));
        EXPECT_EQ(qelsql::kOk, InsertKey(*s, k, 1, k.key));
        EXPECT_EQ(qelsql::kUniqueViolated, InsertKey(*s, k, 2, k.key));
    }
    // Once the rows allow it, the next check adds the last index.
    db_->Exec("DELETE FROM qel_cli_node WHERE node_id = 2");
    EXPECT_EQ(DROX_OK, Manage());
    EXPECT_TRUE(HasIndex(*s, node.index));
}

INSTANTIATE_TEST_SUITE_P(Backends, DroxTest, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
