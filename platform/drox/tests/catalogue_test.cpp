// Every statement of the trace manager's catalogue, exactly as the program
// sends it, prepared through the call interface on the schema that drox
// makes: each parses, takes binds :1 up to its highest and no more, and
// describes as many select-list items as the program defines.
#include "testdb.h"

#include "adu.h"
#include "drox.h"
#include "qelsqladmin.h"

namespace {

// Runs a fixed table of SQL texts through the adu call interface and checks what can be known
// without running them: whether a text parses, which bind numbers it takes and how many
// select-list items it describes. The test makes the schema with the repository manager, adds the
// dictionary objects, logs on once and then gives each entry a cursor of its own, which is parsed,
// bound, described and closed. No entry is executed, so the binds can hold a dummy value. The
// checks on an entry do not stop the run, so one run can report several entries that do not fit.
struct Statement {
    // Serves only as the label printed with a failure; nothing looks an entry up by it. A suffix
    // tells apart texts that share a base name, as with the four
    // QELCollectionMgr-GetCollectionCount entries.
    const char* id;
    // Handed to adu_parse unchanged and shown again when the parse fails. Its binds have to be
    // numbered ones, since the test binds by number and has no other way to reach them.
    const char* sql;
    // This is not the order in which the binds appear: QELEnviron-SetActive reads :3, then :2,
    // then :1, and has 3 here. The value has to be exact. If it is too low, the bind one past it
    // is accepted and the check for a refusal fails; if it is too high, a bind inside the loop
    // fails.
    int binds;     // highest :n
    // QELFdfFile-GetFdfFileInfo names four columns and has 4, a COUNT(*) or NEXTVAL query has 1,
    // and an INSERT, UPDATE or DELETE has 0. The number must change together with the select list
    // of its text.
    int columns;   // select-list items
};

// The texts are the program's, spaces included.  The delete of a service is
// the one text the program builds from another's condition.
const Statement kCatalogue[] = {
    {"QELNode-RepositoryInsert",
     "INSERT INTO qel_cli_node (node_id, node_name, last_discovered, node_status_text, node_status,  node_active) VALUES (qel_cli_node_sequence.NEXTVAL, :1, :2, :3, :4, 1)",
     4, 0},
    {"QELNode-RepositoryDelete",
     "DELETE FROM qel_cli_node WHERE node_name=:1",
     1, 0},
    {"QELNode-SetLastDiscovered",
     "UPDATE qel_cli_node  SET last_discovered = :2  WHERE node_name=:1",
     2, 0},
    {"QELNode-SetStatus",
     "UPDATE qel_cli_node SET node_status=:2 WHERE node_name=:1",
     2, 0},
    {"QELNode-SetStatus-status-text",
     "UPDATE qel_cli_node SET node_status=:2, node_status_text=:3 WHERE node_name=:1",
     3, 0},
    {"QELNode-SetActive",
     "UPDATE qel_cli_node SET node_active=:2 WHERE node_name=:1",
     2, 0},
    {"QELNode-GetID",
     "SELECT node_id FROM qel_cli_node WHERE node_name=:1",
     1, 1},
    {"QELNode-GetStatus",
     "SELECT node_status FROM qel_cli_node WHERE node_name=:1",
     1, 1},
    {"QELNode-Create",
     " SELECT  last_discovered, node_status_text, node_status,  node_active  FROM qel_cli_node WHERE node_name = :1 ",
     1, 4},
    {"QELNodeMgr-GetNodes",
     "SELECT node_name, last_discovered, node_status_text, node_status,  node_active FROM qel_cli_node",
     0, 5},
    {"QELNodeMgr-GetActiveNodes",
     "SELECT node_name, last_discovered, node_status_text, node_status,  node_active  FROM qel_cli_node WHERE node_active = 1",
     0, 5},
    {"QELEnviron-RepositoryInsert",
     "INSERT INTO qel_cli_environment (environment_id, ardune_home, node_id, environment_status,  environment_active) VALUES (qel_cli_env_sequence.NEXTVAL, :1, :2, :3, 1)",
     3, 0},
    {"QELEnviron-RepositoryDelete",
     "DELETE FROM qel_cli_environment WHERE ardune_home=:2 AND node_id=(SELECT node_id FROM qel_cli_node WHERE node_name=:1)",
     2, 0},
    {"QELEnviron-GetEnvironmentID",
     "SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1)",
     2, 1},
    {"QELEnviron-GetArduneHome",
     " SELECT  ardune_home  FROM qel_cli_environment  WHERE  environment_id = :1 ",
     1, 1},
    {"QELEnviron-GetActive",
     "SELECT environment_active FROM qel_cli_environment WHERE ardune_home=:2 AND node_id=(SELECT node_id FROM qel_cli_node WHERE node_name=:1)",
     2, 1},
    {"QELEnviron-SetActive",
     "UPDATE qel_cli_environment SET environment_active=:3 WHERE ardune_home=:2 AND node_id=(SELECT node_id FROM qel_cli_node WHERE node_name=:1)",
     3, 0},
    {"QELEnvironmentMgr-GetEnvironments",
     "SELECT ardune_home, environment_status,  environment_id FROM qel_cli_environment WHERE node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1)",
     1, 3},
    {"QELEnviron-InsertCliVersion",
     "INSERT INTO qel_cli_environment_version (environment_id, cli_version) VALUES (:1, :2)",
     2, 0},
    {"QELEnviron-GetCliVersion",
     "SELECT cli_version FROM qel_cli_environment_version WHERE environment_id=:1 ",
     1, 1},
    {"QELEnviron-SetCliVersion",
     "UPDATE qel_cli_environment_version SET cli_version=:2 WHERE environment_id=:1",
     2, 0},
    {"QELService-RepositoryInsert",
     "INSERT INTO qel_cli_service (service_id, environment_id, service_name, service_sid,  service_status,  service_active) VALUES (qel_cli_svc_sequence.NEXTVAL, :1, :2, :3, :4, 1)",
     4, 0},
    {"QELService-RepositoryDelete-with-GetActive-condition",
     " DELETE FROM qel_cli_service  WHERE  service_name = :3 AND  environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     3, 0},
    {"QELService-GetActive",
     " SELECT service_active   FROM qel_cli_service  WHERE  service_name = :3 AND  environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     3, 1},
    {"QELService-SetActive",
     " UPDATE qel_cli_service  SET service_active=:4  WHERE  service_name = :3 AND  environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND  node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1)) ",
     4, 0},
    {"QELService-Create",
     "SELECT service_name, service_sid, service_status  FROM qel_cli_service  WHERE  service_name = :3 AND  environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     3, 3},
    {"QELServiceMgr-GetServices",
     "SELECT service_name, service_sid, service_status  FROM qel_cli_service  WHERE  environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     2, 3},
    {"QELFdfFile-RepositoryInsert",
     "INSERT INTO qel_cli_fdf_file (fdf_file_id, product_name, event_set_name, environment_id, fdf_file_desc, fdf_file_filename,  fdf_file_status, fdf_file_modifiable,  fdf_file_fac_ver, fdf_file_fac_num, fdf_file_fac_vendor,  fdf_file_active) VALUES (qel_cli_fdf_sequence.NEXTVAL, :1, :2, :3,:4,:5,:6,:7,:8,:9,:10, 1)",
     10, 0},
    {"QELFdfFile-FdfFileUpdate",
     "UPDATE qel_cli_fdf_file SET  fdf_file_desc=:4,  fdf_file_filename=:5,  fdf_file_fac_ver=:6,  fdf_file_fac_num=:7,  fdf_file_fac_vendor=:8 WHERE  environment_id=:3 AND  product_name=:1 AND  event_set_name=:2 ",
     8, 0},
    {"QELFdfFile-RepositoryDelete",
     "DELETE FROM qel_cli_fdf_file WHERE fdf_file_filename=:3 AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     3, 0},
    {"QELFdfFile-GetActive",
     "SELECT fdf_file_active FROM qel_cli_fdf_file WHERE product_name=:3 AND event_set_name=:4 AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     4, 1},
    {"QELFdfFile-SetActive",
     "UPDATE qel_cli_fdf_file SET fdf_file_active=:5 WHERE  product_name=:3 AND event_set_name=:4 AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     5, 0},
    {"QELFdfFileMgr-GetFdfFiles",
     "SELECT product_name, event_set_name, fdf_file_desc, fdf_file_filename, fdf_file_status, fdf_file_modifiable FROM qel_cli_fdf_file WHERE environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     2, 6},
    {"QELFdfFile-GetFdfFileInfo",
     " SELECT fdf_file_filename,  fdf_file_fac_vendor,  fdf_file_fac_num,  fdf_file_fac_ver  FROM qel_cli_event_set e, qel_cli_fdf_file f  WHERE e.product_name=:3 AND f.event_set_name=:4 AND e.fdf_file_id = f.fdf_file_id AND  e.environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     4, 4},
    {"QELEventSetMgr-GetEventSetsOfProduct",
     "SELECT product_name, event_set_name,  fdf_file_desc  FROM qel_cli_event_set WHERE product_name=:3 AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     3, 3},
    {"QELEventSetMgr-GetEventSetsOfFile",
     "SELECT product_name, event_set_name,  fdf_file_desc FROM qel_cli_event_set WHERE fdf_file_id=(SELECT fdf_file_id FROM qel_cli_fdf_file WHERE fdf_file_filename=:3) AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     3, 3},
    {"QELProductMgr-GetProducts",
     " SELECT product_name,  fdf_file_status,  fdf_file_active,  fac_num  FROM qel_cli_product  WHERE environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     2, 4},
    {"QELCollection-RepositoryInsert",
     "INSERT INTO qel_cli_collection (collection_id, collection_name, environment_id, collection_status, collection_desc, schedule_string, results_filename, results_filemax, format_username, format_password, format_service, format_flags, commit_interval, partial_format,  node_name,  duration_seconds )  VALUES (qel_cli_col_sequence.NEXTVAL, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15)",
     15, 0},
    {"QELCollection-RepositoryDelete",
     "DELETE FROM qel_cli_collection WHERE collection_name=:1",
     1, 0},
    {"QELCollection-GetID",
     "SELECT collection_id FROM qel_cli_collection WHERE collection_name=:1",
     1, 1},
    {"QELCollection-SetStatus",
     "UPDATE qel_cli_collection SET collection_status=:2 WHERE collection_name=:1",
     2, 0},
    {"QELCollection-GetStatus",
     "SELECT collection_status from qel_cli_collection WHERE collection_name=:1",
     1, 1},
    {"QELCollection-UpdateAutoFormatID",
     "UPDATE qel_cli_collection SET autoformat_id=:2 WHERE collection_id=:1",
     2, 0},
    {"QELCollection-Create",
     "SELECT  collection_name, collection_status, collection_desc, schedule_string, results_filename, results_filemax, format_username, format_password, format_service, format_flags, commit_interval, partial_format,  node_name,  e.ardune_home,  duration_seconds,  autoformat_id  FROM qel_cli_collection c, qel_cli_environment e WHERE  c.collection_id = :1 AND  c.environment_id = e.environment_id",
     1, 16},
    {"QELCollectionMgr-GetCollections",
     "SELECT collection_name, collection_status, collection_desc, schedule_string, results_filename,  results_filemax, format_username, format_password, format_service, format_flags, commit_interval, partial_format,  collection_id,  node_name,  e.ardune_home,  duration_seconds  FROM qel_cli_collection c, qel_cli_environment e WHERE  c.environment_id = e.environment_id  ORDER BY node_name ",
     0, 16},
    {"QELCollectionMgr-GetCollections-node",
     "SELECT collection_name, collection_status, collection_desc, schedule_string, results_filename, results_filemax, format_username, format_password, format_service, format_flags, commit_interval, partial_format,  collection_id,  node_name,  e.ardune_home,  duration_seconds  FROM qel_cli_collection c, qel_cli_environment e WHERE node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1) AND c.environment_id = e.environment_id  ORDER BY collection_name ",
     1, 16},
    {"QELCollectionMgr-GetCollectionsProduct",
     " SELECT  collection_name,  collection_status,  collection_desc,  schedule_string,  results_filename,  results_filemax,  format_username,  format_password,  format_service,  format_flags,  commit_interval,  partial_format,  c.collection_id,  c.node_name,  e.ardune_home,  duration_seconds  FROM  qel_cli_collection c, qel_cli_usage u, qel_cli_environment e  WHERE  c.node_name=:1 AND  e.environment_id = c.environment_id AND  c.collection_id = u.collection_id AND  u.product_name=:2  ORDER BY collection_name ",
     2, 16},
    {"QELCollectionMgr-GetCollections-node-home-product",
     " SELECT  collection_name,  collection_status,  collection_desc,  schedule_string,  results_filename,  results_filemax,  format_username,  format_password,  format_service,  format_flags,  commit_interval,  partial_format,  c.collection_id,  c.node_name,  e.ardune_home,  duration_seconds  FROM  qel_cli_collection c, qel_cli_usage u, qel_cli_environment e  WHERE  c.node_name=:1 AND  e.environment_id = c.environment_id AND  c.collection_id = u.collection_id AND  u.product_name=:3 AND  e.ardune_home=:2  ORDER BY collection_name ",
     3, 16},
    {"QELCollectionMgr-GetCollectionCount-by-node",
     " SELECT COUNT(*)  FROM qel_cli_collection  WHERE node_name=:1 ",
     1, 1},
    {"QELCollectionMgr-GetCollectionCount-by-home",
     "SELECT COUNT(*) FROM qel_cli_collection WHERE environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     2, 1},
    {"QELCollectionMgr-GetCollectionCount-by-product",
     " SELECT COUNT(*)  FROM qel_cli_collection c, qel_cli_usage u, qel_cli_environment e  WHERE  c.collection_id = u.collection_id AND  c.environment_id = e.environment_id AND  u.product_name=:3 AND  e.ardune_home=:2 AND  c.node_name=:1 ",
     3, 1},
    {"QELCollectionMgr-GetCollectionCount-by-event-set",
     "SELECT COUNT(*) FROM qel_cli_collection WHERE collection_id = (SELECT collection_id FROM qel_cli_usage WHERE product_name=:3 AND event_set_name=:4) AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))",
     4, 1},
    {"QELCollection-IsFormatted",
     " SELECT Count(*)  FROM qel_cli_format f, qel_cli_collection c  WHERE  f.collection_id = c.collection_id  AND  c.collection_name = :1  AND  f.format_status = 3 ",
     1, 1},
    {"QELCollection-GetProductCountActive-files",
     " SELECT COUNT(*)  FROM qel_cli_usage u, qel_cli_fdf_file f  WHERE  u.collection_id = :1 AND  f.product_name = u.product_name AND  f.fdf_file_active = :2 ",
     2, 1},
    {"QELCollection-GetProductCountActive-services",
     " SELECT COUNT(*)   FROM qel_cli_usage u, qel_cli_service s  WHERE  u.collection_id = :1 AND s.service_name = u.product_name AND  s.service_active = :2 ",
     2, 1},
    {"QELCollectionMgr-GetNextCollectionNumber",
     "SELECT qel_cli_col_name_sequence.NEXTVAL FROM DUAL",
     0, 1},
    {"QELEventSetMgr-InsertUsage",
     "INSERT INTO qel_cli_usage (collection_id, product_name, event_set_name) VALUES (:1, :2, :3)",
     3, 0},
    {"QELEventSetMgr-GetUsage",
     "SELECT product_name, event_set_name FROM qel_cli_usage WHERE collection_id=(SELECT collection_id FROM qel_cli_collection WHERE collection_name=:1)",
     1, 2},
    {"QELUserLimitList-insert",
     "INSERT INTO qel_cli_collect_by_userid (collection_id, user_name, user_id)VALUES (:1, :2, :3)",
     3, 0},
    {"QELUserLimitList-load",
     " SELECT  user_name,  user_id  FROM qel_cli_collect_by_userid  WHERE  collection_id = :1 ",
     1, 2},
    {"QELEventLimitList-insert",
     "INSERT INTO qel_cli_collect_by_eventid (collection_id, event_name,  event_id)VALUES (:1, :2, :3)",
     3, 0},
    {"QELEventLimitList-load",
     " SELECT  event_name,  event_id  FROM qel_cli_collect_by_eventid  WHERE  collection_id = :1 ",
     1, 2},
    {"QELUserLimitList-choices",
     "SELECT UNIQUE username,  user_id FROM sys.all_users ",
     0, 2},
    {"QELEventLimitList-choices",
     "SELECT UNIQUE name,  event# FROM v$event_name ",
     0, 2},
    {"QELFormat-GetNextID",
     "SELECT qel_cli_fmt_sequence.NEXTVAL FROM DUAL",
     0, 1},
    {"QELFormat-RepositoryInsert",
     "INSERT INTO qel_cli_format (format_id, collection_id, format_time, format_username, format_password, format_service, partial_format,  format_status ) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)",
     8, 0},
    {"QELFormat-RepositoryDelete",
     " DELETE FROM qel_cli_format  WHERE  format_id=:1 ",
     1, 0},
    {"QELFormat-SetStatus",
     "UPDATE qel_cli_format SET format_status=:2 WHERE format_id=:1",
     2, 0},
    {"QELFormat-SetFormatColID",
     "UPDATE qel_cli_format SET format_col_id=:2 WHERE format_id=:1",
     2, 0},
    {"QELFormat-Create",
     " SELECT  format_time,  f.format_username,  f.format_password,  f.format_service,  f.partial_format,  f.format_status,  f.format_col_id,  c.collection_name  FROM qel_cli_format f, qel_cli_collection c  WHERE c.collection_id = f.collection_id AND  format_id = :1  order by format_time ",
     1, 8},
    {"QELFormat-GetCollectionNameOf",
     " SELECT collection_name  FROM qel_cli_collection c, qel_cli_format f  WHERE c.collection_id = f.collection_id AND  f.format_id = :1 ",
     1, 1},
    {"QELFormatMgr-GetFormats",
     "SELECT f.format_time,  f.format_username, f.format_password, f.format_service, f.partial_format, f.format_status,  c.collection_name,  f.format_col_id,  f.format_id FROM qel_cli_format f, qel_cli_collection c WHERE c.collection_id = f.collection_id AND  c.collection_name = :1  ORDER BY f.format_service, f.format_username ",
     1, 9},
    {"QELJob-RepositoryInsert",
     "INSERT INTO qel_cli_job (job_id, job_collection_id, job_input_filename, job_type, job_status) VALUES (:1, :2, :3, :4, :5)",
     5, 0},
    {"QELJob-RepositoryDelete",
     "DELETE FROM qel_cli_job WHERE job_id=:1",
     1, 0},
    {"QELJob-GetJobInfo",
     "SELECT  job_collection_id,  job_input_filename,  job_type,  job_status,  collection_name  FROM qel_cli_job, qel_cli_collection  WHERE job_id=:1 AND job_collection_id = collection_id (+)",
     1, 5},
    {"QELJob-GetStartedJobIDFromCollectionID",
     "SELECT  job_id FROM  qel_cli_job WHERE job_collection_id=:1 AND job_type=1 ",
     1, 1},
    {"QELProgress-GetNextID",
     "SELECT qel_cli_progr_sequence.NEXTVAL FROM DUAL",
     0, 1},
    {"QELProgress-RepositoryInsert",
     "INSERT INTO qel_cli_progress (progress_id, collection_id, progress_time, progress_type,  progress_status,  progress_text) VALUES (:1, :2, :3, :4, :5, :6)",
     6, 0},
    {"QELProgress-Create",
     " SELECT  progress_time,  progress_type,  progress_status,  progress_text,  collection_id  FROM qel_cli_progress  WHERE  progress_id = :1 ",
     1, 5},
    {"QELProgressMgr-GetProgress",
     "SELECT progress_time,  progress_status,  progress_type,  progress_text,  collection_id  FROM qel_cli_progress  WHERE collection_id=(SELECT collection_id FROM qel_cli_collection WHERE collection_name=:1)  order by progress_time ",
     1, 5},
};

// Adds nothing to the shared fixture. It gives the suite a name of its own, which TEST_P and the
// instantiation at the end must both use; db_ and the back end parameter come from the base.
class CatalogueTest : public qeltest::BackendTest {};

// Prepares the entries one after another over a single logon. The setup steps use ASSERT, since
// nothing after them can work without a schema, a dictionary or a logon. The checks on an entry
// use EXPECT, so a bad text still leaves the rest of the table to be tried.
TEST_P(CatalogueTest, EveryStatementPreparesOnTheSchema)
{
    // Has to come first: the entries name tables, views and sequences of KIVO, and they can be
    // prepared only once these exist.
    ASSERT_EQ(DROX_OK, drox_repository_manager(1, "KIVO", db_->Connect().c_str(), 1, 0, nullptr));
    // The choices statements read a traced database's dictionary; here the
    // repository serves as one.
    {
        // The inner block ends this session before the adu logon below, so the dictionary is
        // installed by a connection that is gone when the statements are parsed.
        auto s = db_->Logon();
        ASSERT_TRUE(s);
        qelsql::Error err;
        // The two choices entries select from sys.all_users and v$event_name, which are not among
        // the objects of KIVO. Without this step those two would have nothing to be prepared on.
        ASSERT_TRUE(qelsql::admin::InstallDictionary(*s, &err)) << err.detail;
    }
    // Both areas are declared outside the loop because the logon has to last for all entries: each
    // cursor is opened on lda, and the error texts are fetched through it too.
    AduLogonArea lda;
    AduHostArea hda;
    ASSERT_EQ(0, adu_logon(&lda, &hda, db_->Connect().c_str(), -1, nullptr, -1, 0));
    // Each pass is complete in itself: open, parse, bind, describe, close. With a new cursor per
    // entry, the binds and select list of one statement cannot show up in the next, which matters
    // because two of the checks expect a bind or an item not to exist.
    for (const Statement& st : kCatalogue) {
        // Adds the entry's id to each failure reported in this pass. The checks on binds and items
        // print only numbers or column names, which would not tell one entry from another.
        SCOPED_TRACE(st.id);
        AduCursorArea cda;
        // Fatal, unlike the checks on the statement itself: there is nothing to parse without an
        // open cursor, and ASSERT leaves the whole test, not just this pass.
        ASSERT_EQ(0, adu_open_cursor(&cda, &lda, nullptr, -1, -1, nullptr, -1));
        // The code is kept rather than tested at once, because the error text has to be fetched
        // with it first and because the bind and describe steps depend on it.
        int rc = adu_parse(&cda, st.sql, -1, 0, 1);
        char text[1000];
        // Fetched whether or not the parse failed. The next check streams text into its message,
        // and that message is put together only when the check fails, so what stands in text for a
        // code of 0 is not seen.
        adu_error_text(&lda, rc, text, sizeof text);
        EXPECT_EQ(0, rc) << text << "\n" << st.sql;
        // Binding and describing a statement that did not parse would only add follow-up failures
        // to the real one, so a failed entry goes straight to its close.
        if (rc == 0) {
            // One character and its terminator, which is the length of 2 given to each bind. The
            // same buffer serves all positions, whatever kind of column they stand for: nothing is
            // executed, so the value is not stored or compared anywhere.
            char value[8] = "1";
            short ind = 0;
            // Positions start at 1, and the number that failed is added to the message. An entry
            // without binds skips the loop, and the check after it then tries :1.
            for (int n = 1; n <= st.binds; ++n)
                EXPECT_EQ(0, adu_bind_by_number(&cda, n, value, 2, ADU_TYPE_STRING, -1, &ind, nullptr, -1, -1)) << n;
            // One past the highest must fail with 1036, the code for a bind that the statement
            // does not have. QELNode-SetStatus has 2 binds, so :3 has to be refused. Without this
            // check a count that is too low in the table would go unnoticed.
            EXPECT_EQ(1036, adu_bind_by_number(&cda, st.binds + 1, value, 2, ADU_TYPE_STRING, -1, &ind, nullptr, -1, -1));
            // Holds the number of items described so far. Positions start at 1, so the next one to
            // ask for is items + 1.
            int items = 0;
            // The length of the select list is found by asking until the call refuses. For
            // QELNodeMgr-GetNodes positions 1 to 5 succeed, 6 ends the loop and items stays 5. For
            // an INSERT the first request already ends it and items stays 0.
            for (;;) {
                // namelen goes in as the room in name, one less than the array's 40, and comes
                // back as the length of the name. It therefore has to be 39 again for each item,
                // which declaring it inside the loop ensures. Kept outside, a short name would
                // leave less room for the next one.
                int dbsize, namelen = 39, display;
                short dbtype;
                char name[40];
                rc = adu_describe(&cda, items + 1, &dbsize, &dbtype, name, &namelen, &display, nullptr, nullptr, nullptr);
                // Stops on each nonzero code, not just at the end of the list. Which of the two it
                // was is settled after the loop.
                if (rc != 0) break;
                // The name is cut by the returned length rather than read up to a terminator. A
                // width that is not positive is recorded, and the count still goes on.
                EXPECT_GT(display, 0) << std::string(name, static_cast<size_t>(namelen));
                ++items;
            }
            // Tells the real end of the select list from some other error. If an entry with 2
            // items broke with a different code at the third request, the count alone would still
            // look right.
            EXPECT_EQ(ADU_NO_SUCH_ITEM, rc);
            EXPECT_EQ(st.columns, items);
        }
        // Stands outside the if, so that the cursor is closed after a failed parse too and the
        // logon does not gather open cursors over the length of the table.
        EXPECT_EQ(0, adu_close_cursor(&cda));
    }
    // Comes after the loop because the cursors were opened on lda and have to be closed while it
    // is still logged on.
    EXPECT_EQ(0, adu_logoff(&lda));
}

// Runs the whole table once per back end. The same texts have to pass on each of them, so an entry
// must not be adjusted to suit just one.
INSTANTIATE_TEST_SUITE_P(Backends, CatalogueTest, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
