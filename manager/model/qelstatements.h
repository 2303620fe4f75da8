// The statement catalogue: every SQL text that the trace manager sends to
// its repository, and the two it sends to a traced database.
//
// Each text is one constant, sent exactly as it stands here (spaces
// included): the database layer translates the dialect, the program never
// edits a text and never pastes a value into one.  Binds are positional: the
// n-th element of a statement's bind list is :n, whatever the order in which
// the placeholders stand in the text.  Each entry names the operation that
// runs it, its binds and its select-list columns in order, with their kinds.
//
// Where one statement writes a column as one kind and another reads it as
// another (results_filemax and commit_interval written as integers and read
// as texts, fdf_file_fac_num written as text and read as an integer), the
// database's conversion between numbers and their decimal text is relied on.
#ifndef QELSTATEMENTS_H
#define QELSTATEMENTS_H

namespace QELSql {

// Nodes.

// QELNode::RepositoryInsert: binds :1 node name (text, lower case), :2 last discovered (text), :3
// status text (text), :4 status bits (integer); id from qel_cli_node_sequence, active 1.
inline constexpr char NodeRepositoryInsert[] =
    "INSERT INTO qel_cli_node (node_id, node_name, last_discovered, node_status_text, "
    "node_status,  node_active) VALUES (qel_cli_node_sequence.NEXTVAL, :1, :2, :3, :4, 1)";

// QELNode::RepositoryDelete: binds :1 node name (text, lower case).
inline constexpr char NodeRepositoryDelete[] =
    "DELETE FROM qel_cli_node WHERE node_name=:1";

// QELNode::SetLastDiscovered: binds :1 node name (text, lower case), :2 last discovered (text).
inline constexpr char NodeSetLastDiscovered[] =
    "UPDATE qel_cli_node  SET last_discovered = :2  WHERE node_name=:1";

// QELNode::SetStatus: binds :1 node name (text, lower case), :2 status bits (integer).
inline constexpr char NodeSetStatus[] =
    "UPDATE qel_cli_node SET node_status=:2 WHERE node_name=:1";

// QELNode::SetStatus(status, text): binds :1 node name (text, lower case), :2 status bits
// (integer), :3 status text (text).
inline constexpr char NodeSetStatusAndText[] =
    "UPDATE qel_cli_node SET node_status=:2, node_status_text=:3 WHERE node_name=:1";

// QELNode::SetActive: binds :1 node name (text, lower case), :2 active flag (integer).
inline constexpr char NodeSetActive[] =
    "UPDATE qel_cli_node SET node_active=:2 WHERE node_name=:1";

// QELNode::GetID: binds :1 node name (text, lower case); columns: node id (integer).
inline constexpr char NodeGetID[] =
    "SELECT node_id FROM qel_cli_node WHERE node_name=:1";

// QELNode::GetStatus: binds :1 node name (text, lower case); columns: status bits (integer).
inline constexpr char NodeGetStatus[] =
    "SELECT node_status FROM qel_cli_node WHERE node_name=:1";

// QELNode::Create: binds :1 node name (text, lower case); columns: last discovered, status text
// (texts), status bits, active flag (integers).
inline constexpr char NodeCreate[] =
    " SELECT  last_discovered, node_status_text, node_status,  node_active  FROM "
    "qel_cli_node WHERE node_name = :1 ";

// QELNodeMgr::GetNodes: no binds; columns: node name, last discovered, status text (texts), status
// bits, active flag (integers).
inline constexpr char NodeMgrGetNodes[] =
    "SELECT node_name, last_discovered, node_status_text, node_status,  node_active FROM "
    "qel_cli_node";

// QELNodeMgr::GetActiveNodes: columns as QELNodeMgr::GetNodes.
inline constexpr char NodeMgrGetActiveNodes[] =
    "SELECT node_name, last_discovered, node_status_text, node_status,  node_active  FROM "
    "qel_cli_node WHERE node_active = 1";


// Installation homes.

// QELEnviron::RepositoryInsert: binds :1 home (text), :2 node id (integer), :3 status (integer);
// id from qel_cli_env_sequence, active 1.
inline constexpr char EnvironRepositoryInsert[] =
    "INSERT INTO qel_cli_environment (environment_id, ardune_home, node_id, "
    "environment_status,  environment_active) VALUES (qel_cli_env_sequence.NEXTVAL, :1, :2, "
    ":3, 1)";

// QELEnviron::RepositoryDelete: binds :1 node name (text, lower case), :2 installation home
// (text).
inline constexpr char EnvironRepositoryDelete[] =
    "DELETE FROM qel_cli_environment WHERE ardune_home=:2 AND node_id=(SELECT node_id FROM "
    "qel_cli_node WHERE node_name=:1)";

// QELEnviron::GetEnvironmentID: binds :1 node name (text, lower case), :2 installation home
// (text); columns: environment id (integer).
inline constexpr char EnvironGetEnvironmentID[] =
    "SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = "
    "(SELECT node_id FROM qel_cli_node WHERE node_name=:1)";

// QELEnviron::GetArduneHome: binds :1 environment id (integer); columns: home (text).
inline constexpr char EnvironGetArduneHome[] =
    " SELECT  ardune_home  FROM qel_cli_environment  WHERE  environment_id = :1 ";

// QELEnviron::GetActive: binds :1 node name (text, lower case), :2 installation home (text);
// columns: active flag (integer).
inline constexpr char EnvironGetActive[] =
    "SELECT environment_active FROM qel_cli_environment WHERE ardune_home=:2 AND "
    "node_id=(SELECT node_id FROM qel_cli_node WHERE node_name=:1)";

// QELEnviron::SetActive: binds :1 node name (text, lower case), :2 installation home (text), :3
// active flag (integer).
inline constexpr char EnvironSetActive[] =
    "UPDATE qel_cli_environment SET environment_active=:3 WHERE ardune_home=:2 AND "
    "node_id=(SELECT node_id FROM qel_cli_node WHERE node_name=:1)";

// QELEnvironmentMgr::GetEnvironments: binds :1 node name (text, lower case); columns: home (text),
// status, environment id (integers).
inline constexpr char EnvironmentMgrGetEnvironments[] =
    "SELECT ardune_home, environment_status,  environment_id FROM qel_cli_environment WHERE "
    "node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1)";

// QELEnviron::InsertCliVersion: binds :1 environment id (integer), :2 version (text).
inline constexpr char EnvironInsertCliVersion[] =
    "INSERT INTO qel_cli_environment_version (environment_id, cli_version) VALUES (:1, :2)";

// QELEnviron::GetCliVersion: binds :1 environment id (integer); columns: version (text).
inline constexpr char EnvironGetCliVersion[] =
    "SELECT cli_version FROM qel_cli_environment_version WHERE environment_id=:1 ";

// QELEnviron::SetCliVersion: binds :1 environment id (integer), :2 version (text).
inline constexpr char EnvironSetCliVersion[] =
    "UPDATE qel_cli_environment_version SET cli_version=:2 WHERE environment_id=:1";


// Database services.

// QELService::RepositoryInsert: binds :1 environment id (integer), :2 service name, :3 SID
// (texts), :4 status (integer); id from qel_cli_svc_sequence, active 1.
inline constexpr char ServiceRepositoryInsert[] =
    "INSERT INTO qel_cli_service (service_id, environment_id, service_name, service_sid,  "
    "service_status,  service_active) VALUES (qel_cli_svc_sequence.NEXTVAL, :1, :2, :3, :4, "
    "1)";

// QELService::RepositoryDelete: binds :1 node name (text, lower case), :2 installation home
// (text), :3 service name (text).
// The WHERE condition is that of ServiceGetActive.
inline constexpr char ServiceRepositoryDelete[] =
    "DELETE FROM qel_cli_service  WHERE  service_name = :3 AND  environment_id = (SELECT "
    "environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT "
    "node_id FROM qel_cli_node WHERE node_name=:1))";

// QELService::GetActive: binds :1 node name (text, lower case), :2 installation home (text), :3
// service name (text); columns: active flag (integer).
inline constexpr char ServiceGetActive[] =
    " SELECT service_active   FROM qel_cli_service  WHERE  service_name = :3 AND  "
    "environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 "
    "AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))";

// QELService::SetActive: binds :1 node name (text, lower case), :2 installation home (text), :3
// service name (text), :4 active flag (integer).
inline constexpr char ServiceSetActive[] =
    " UPDATE qel_cli_service  SET service_active=:4  WHERE  service_name = :3 AND  "
    "environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 "
    "AND  node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1)) ";

// QELService::Create: binds :1 node name (text, lower case), :2 installation home (text), :3
// service name (text); columns: service name, SID (texts), status (integer).
inline constexpr char ServiceCreate[] =
    "SELECT service_name, service_sid, service_status  FROM qel_cli_service  WHERE  "
    "service_name = :3 AND  environment_id = (SELECT environment_id FROM qel_cli_environment "
    "WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE "
    "node_name=:1))";

// QELServiceMgr::GetServices: binds :1 node name (text, lower case), :2 installation home (text);
// columns as QELService::Create.
inline constexpr char ServiceMgrGetServices[] =
    "SELECT service_name, service_sid, service_status  FROM qel_cli_service  WHERE  "
    "environment_id = (SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 "
    "AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))";


// Facility definition files, event sets and products.

// QELFdfFile::RepositoryInsert: binds :1 product, :2 event set (texts), :3 environment id
// (integer), :4 description, :5 file name (texts), :6 status, :7 modifiable flag (integers), :8
// facility version, :9 facility number, :10 vendor (texts); id from qel_cli_fdf_sequence, active
// 1.
inline constexpr char FdfFileRepositoryInsert[] =
    "INSERT INTO qel_cli_fdf_file (fdf_file_id, product_name, event_set_name, "
    "environment_id, fdf_file_desc, fdf_file_filename,  fdf_file_status, "
    "fdf_file_modifiable,  fdf_file_fac_ver, fdf_file_fac_num, fdf_file_fac_vendor,  "
    "fdf_file_active) VALUES (qel_cli_fdf_sequence.NEXTVAL, :1, :2, "
    ":3,:4,:5,:6,:7,:8,:9,:10, 1)";

// QELFdfFile::FdfFileUpdate: binds :1 product, :2 event set (texts), :3 environment id (integer),
// :4 description, :5 file name, :6 facility version, :7 facility number, :8 vendor (texts).
inline constexpr char FdfFileUpdate[] =
    "UPDATE qel_cli_fdf_file SET  fdf_file_desc=:4,  fdf_file_filename=:5,  "
    "fdf_file_fac_ver=:6,  fdf_file_fac_num=:7,  fdf_file_fac_vendor=:8 WHERE  "
    "environment_id=:3 AND  product_name=:1 AND  event_set_name=:2 ";

// QELFdfFile::RepositoryDelete: binds :1 node name (text, lower case), :2 installation home
// (text), :3 file name (text).
inline constexpr char FdfFileRepositoryDelete[] =
    "DELETE FROM qel_cli_fdf_file WHERE fdf_file_filename=:3 AND environment_id = (SELECT "
    "environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT "
    "node_id FROM qel_cli_node WHERE node_name=:1))";

// QELFdfFile::GetActive: binds :1 node name (text, lower case), :2 installation home (text), :3
// product, :4 event set (texts); columns: active flag (integer).
inline constexpr char FdfFileGetActive[] =
    "SELECT fdf_file_active FROM qel_cli_fdf_file WHERE product_name=:3 AND "
    "event_set_name=:4 AND environment_id = (SELECT environment_id FROM qel_cli_environment "
    "WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE "
    "node_name=:1))";

// QELFdfFile::SetActive: binds as QELFdfFile::GetActive, :5 active flag (integer).
inline constexpr char FdfFileSetActive[] =
    "UPDATE qel_cli_fdf_file SET fdf_file_active=:5 WHERE  product_name=:3 AND "
    "event_set_name=:4 AND environment_id = (SELECT environment_id FROM qel_cli_environment "
    "WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE "
    "node_name=:1))";

// QELFdfFileMgr::GetFdfFiles: binds :1 node name (text, lower case), :2 installation home (text);
// columns: product, event set, description, file name (texts), status, modifiable flag (integers).
inline constexpr char FdfFileMgrGetFdfFiles[] =
    "SELECT product_name, event_set_name, fdf_file_desc, fdf_file_filename, fdf_file_status, "
    "fdf_file_modifiable FROM qel_cli_fdf_file WHERE environment_id = (SELECT environment_id "
    "FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM "
    "qel_cli_node WHERE node_name=:1))";

// QELFdfFile::GetFdfFileInfo: binds :1 node name (text, lower case), :2 installation home (text),
// :3 product, :4 event set (texts); columns: file name, vendor (texts), facility number (integer),
// facility version (text).
inline constexpr char FdfFileGetFdfFileInfo[] =
    " SELECT fdf_file_filename,  fdf_file_fac_vendor,  fdf_file_fac_num,  fdf_file_fac_ver  "
    "FROM qel_cli_event_set e, qel_cli_fdf_file f  WHERE e.product_name=:3 AND "
    "f.event_set_name=:4 AND e.fdf_file_id = f.fdf_file_id AND  e.environment_id = (SELECT "
    "environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT "
    "node_id FROM qel_cli_node WHERE node_name=:1))";

// QELEventSetMgr::GetEventSetsOfProduct: binds :1 node name (text, lower case), :2 installation
// home (text), :3 product (text); columns: product, event set, description (texts).
inline constexpr char EventSetMgrGetEventSetsOfProduct[] =
    "SELECT product_name, event_set_name,  fdf_file_desc  FROM qel_cli_event_set WHERE "
    "product_name=:3 AND environment_id = (SELECT environment_id FROM qel_cli_environment "
    "WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE "
    "node_name=:1))";

// QELEventSetMgr::GetEventSetsOfFile: binds :1 node name (text, lower case), :2 installation home
// (text), :3 file name (text); columns as QELEventSetMgr::GetEventSetsOfProduct.
// IN: one file name stands in the file rows of many homes, so the subquery
// gives a row per home; the environment condition picks the home.
inline constexpr char EventSetMgrGetEventSetsOfFile[] =
    "SELECT product_name, event_set_name,  fdf_file_desc FROM qel_cli_event_set WHERE "
    "fdf_file_id IN (SELECT fdf_file_id FROM qel_cli_fdf_file WHERE fdf_file_filename=:3) "
    "AND environment_id = (SELECT environment_id FROM qel_cli_environment WHERE "
    "ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1))";

// QELProductMgr::GetProducts: binds :1 node name (text, lower case), :2 installation home (text);
// columns: product (text), status, active flag, facility number (integers).
inline constexpr char ProductMgrGetProducts[] =
    " SELECT product_name,  fdf_file_status,  fdf_file_active,  fac_num  FROM "
    "qel_cli_product  WHERE environment_id = (SELECT environment_id FROM qel_cli_environment "
    "WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM qel_cli_node WHERE "
    "node_name=:1))";


// Collections and their usage.

// QELCollection::RepositoryInsert: binds :1 collection name (text), :2 environment id, :3 status
// (integers), :4 description, :5 schedule string, :6 results file (texts), :7 results file maximum
// (integer), :8 format user (text), :9 enciphered format password (raw), :10 format service
// (text), :11 format flags, :12 commit interval, :13 partial-format flag (integers), :14 node name
// (text), :15 duration in seconds (integer); id from qel_cli_col_sequence.
inline constexpr char CollectionRepositoryInsert[] =
    "INSERT INTO qel_cli_collection (collection_id, collection_name, environment_id, "
    "collection_status, collection_desc, schedule_string, results_filename, results_filemax, "
    "format_username, format_password, format_service, format_flags, commit_interval, "
    "partial_format,  node_name,  duration_seconds )  VALUES (qel_cli_col_sequence.NEXTVAL, "
    ":1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15)";

// QELCollection::RepositoryDelete: binds :1 collection name (text).
inline constexpr char CollectionRepositoryDelete[] =
    "DELETE FROM qel_cli_collection WHERE collection_name=:1";

// QELCollection::RepositoryInsert, right after the insert of the row: no binds; columns: the
// collection id that the insert drew in this session (integer).
inline constexpr char CollectionInsertedID[] =
    "SELECT qel_cli_col_sequence.CURRVAL FROM DUAL";

// QELCollection::RepositoryDeleteByID: binds :1 collection id (integer).
inline constexpr char CollectionRepositoryDeleteByID[] =
    "DELETE FROM qel_cli_collection WHERE collection_id=:1";

// QELCollection::GetID: binds :1 collection name (text); columns: collection id (integer).
inline constexpr char CollectionGetID[] =
    "SELECT collection_id FROM qel_cli_collection WHERE collection_name=:1";

// QELCollection::SetStatus: binds :1 collection name (text), :2 status (integer).
inline constexpr char CollectionSetStatus[] =
    "UPDATE qel_cli_collection SET collection_status=:2 WHERE collection_name=:1";

// QELCollection::GetStatus: binds :1 collection name (text); columns: status (integer).
inline constexpr char CollectionGetStatus[] =
    "SELECT collection_status from qel_cli_collection WHERE collection_name=:1";

// QELCollection::UpdateAutoFormatID: binds :1 collection id, :2 auto-format id (integers).
inline constexpr char CollectionUpdateAutoFormatID[] =
    "UPDATE qel_cli_collection SET autoformat_id=:2 WHERE collection_id=:1";

// QELCollection::Create: binds :1 collection id (integer); columns: name (text), status (integer),
// description, schedule string, results file, results file maximum (texts), format user (text),
// format password (raw), format service (text), format flags (integer), commit interval (text),
// partial-format flag (16-bit integer), node name, home (texts), duration in seconds, auto-format
// id (integers).
inline constexpr char CollectionCreate[] =
    "SELECT  collection_name, collection_status, collection_desc, schedule_string, "
    "results_filename, results_filemax, format_username, format_password, format_service, "
    "format_flags, commit_interval, partial_format,  node_name,  e.ardune_home,  "
    "duration_seconds,  autoformat_id  FROM qel_cli_collection c, qel_cli_environment e "
    "WHERE  c.collection_id = :1 AND  c.environment_id = e.environment_id";

// QELCollectionMgr::GetCollections: no binds; the sixteen columns of every collection list: name
// (text), status (integer), description, schedule string, results file (texts), results file
// maximum (integer), format user (text), format password (raw), format service (text), format
// flags, commit interval (integers), partial-format flag (16-bit integer), collection id
// (integer), node name, home (texts), duration in seconds (integer).
inline constexpr char CollectionMgrGetCollections[] =
    "SELECT collection_name, collection_status, collection_desc, schedule_string, "
    "results_filename,  results_filemax, format_username, format_password, format_service, "
    "format_flags, commit_interval, partial_format,  collection_id,  node_name,  "
    "e.ardune_home,  duration_seconds  FROM qel_cli_collection c, qel_cli_environment e "
    "WHERE  c.environment_id = e.environment_id  ORDER BY node_name ";

// QELCollectionMgr::GetCollections(node): binds :1 node name (text, lower case); the sixteen list
// columns.
inline constexpr char CollectionMgrGetCollectionsOfNode[] =
    "SELECT collection_name, collection_status, collection_desc, schedule_string, "
    "results_filename, results_filemax, format_username, format_password, format_service, "
    "format_flags, commit_interval, partial_format,  collection_id,  node_name,  "
    "e.ardune_home,  duration_seconds  FROM qel_cli_collection c, qel_cli_environment e "
    "WHERE node_id = (SELECT node_id FROM qel_cli_node WHERE node_name=:1) AND "
    "c.environment_id = e.environment_id  ORDER BY collection_name ";

// QELCollectionMgr::GetCollectionsProduct: binds :1 node name (text, lower case), :2 product
// (text); the sixteen list columns.
inline constexpr char CollectionMgrGetCollectionsProduct[] =
    " SELECT  collection_name,  collection_status,  collection_desc,  schedule_string,  "
    "results_filename,  results_filemax,  format_username,  format_password,  "
    "format_service,  format_flags,  commit_interval,  partial_format,  c.collection_id,  "
    "c.node_name,  e.ardune_home,  duration_seconds  FROM  qel_cli_collection c, "
    "qel_cli_usage u, qel_cli_environment e  WHERE  c.node_name=:1 AND  e.environment_id = "
    "c.environment_id AND  c.collection_id = u.collection_id AND  u.product_name=:2  ORDER "
    "BY collection_name ";

// QELCollectionMgr::GetCollections(node, home, product): binds :1 node name (text, lower case), :2
// installation home (text), :3 product (text); the sixteen list columns.
inline constexpr char CollectionMgrGetCollectionsOfProduct[] =
    " SELECT  collection_name,  collection_status,  collection_desc,  schedule_string,  "
    "results_filename,  results_filemax,  format_username,  format_password,  "
    "format_service,  format_flags,  commit_interval,  partial_format,  c.collection_id,  "
    "c.node_name,  e.ardune_home,  duration_seconds  FROM  qel_cli_collection c, "
    "qel_cli_usage u, qel_cli_environment e  WHERE  c.node_name=:1 AND  e.environment_id = "
    "c.environment_id AND  c.collection_id = u.collection_id AND  u.product_name=:3 AND  "
    "e.ardune_home=:2  ORDER BY collection_name ";

// QELCollectionMgr::GetCollectionCount by node: binds :1 node name (text, lower case); columns:
// count (integer).
inline constexpr char CollectionMgrCountOfNode[] =
    " SELECT COUNT(*)  FROM qel_cli_collection  WHERE node_name=:1 ";

// QELCollectionMgr::GetCollectionCount by node and home: binds :1 node name (text, lower case), :2
// installation home (text); columns: count (integer).
inline constexpr char CollectionMgrCountOfHome[] =
    "SELECT COUNT(*) FROM qel_cli_collection WHERE environment_id = (SELECT environment_id "
    "FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = (SELECT node_id FROM "
    "qel_cli_node WHERE node_name=:1))";

// QELCollectionMgr::GetCollectionCount by node, home and product: binds :1 node name (text, lower
// case), :2 installation home (text), :3 product (text); columns: count (integer).
inline constexpr char CollectionMgrCountOfProduct[] =
    " SELECT COUNT(*)  FROM qel_cli_collection c, qel_cli_usage u, qel_cli_environment e  "
    "WHERE  c.collection_id = u.collection_id AND  c.environment_id = e.environment_id AND  "
    "u.product_name=:3 AND  e.ardune_home=:2 AND  c.node_name=:1 ";

// QELCollectionMgr::GetCollectionCount by node, home, product and event set: binds :1 node name
// (text, lower case), :2 installation home (text), :3 product, :4 event set (texts); columns:
// count (integer).
// IN: every collection that uses the product with that event set has a
// usage row, so the subquery gives one row per such collection.
inline constexpr char CollectionMgrCountOfEventSet[] =
    "SELECT COUNT(*) FROM qel_cli_collection WHERE collection_id IN (SELECT collection_id "
    "FROM qel_cli_usage WHERE product_name=:3 AND event_set_name=:4) AND environment_id = "
    "(SELECT environment_id FROM qel_cli_environment WHERE ardune_home=:2 AND node_id = "
    "(SELECT node_id FROM qel_cli_node WHERE node_name=:1))";

// QELCollection::IsFormatted: binds :1 collection name (text); columns: count (integer).
inline constexpr char CollectionIsFormatted[] =
    " SELECT Count(*)  FROM qel_cli_format f, qel_cli_collection c  WHERE  f.collection_id = "
    "c.collection_id  AND  c.collection_name = :1  AND  f.format_status = 3 ";

// QELCollection::GetProductCountActive: binds :1 collection id, :2 active value (integers);
// columns: count (integer).
inline constexpr char CollectionCountActiveFdfProducts[] =
    " SELECT COUNT(*)  FROM qel_cli_usage u, qel_cli_fdf_file f  WHERE  u.collection_id = :1 "
    "AND  f.product_name = u.product_name AND  f.fdf_file_active = :2 ";

// QELCollection::GetProductCountActive: binds :1 collection id, :2 active value (integers);
// columns: count (integer).
inline constexpr char CollectionCountActiveServiceProducts[] =
    " SELECT COUNT(*)   FROM qel_cli_usage u, qel_cli_service s  WHERE  u.collection_id = :1 "
    "AND s.service_name = u.product_name AND  s.service_active = :2 ";

// QELCollectionMgr::GetNextCollectionNumber: no binds; columns: the next number (integer).
inline constexpr char CollectionMgrGetNextCollectionNumber[] =
    "SELECT qel_cli_col_name_sequence.NEXTVAL FROM DUAL";

// QELEventSetMgr::InsertUsage: binds :1 collection id (integer), :2 product, :3 event set (texts).
inline constexpr char EventSetMgrInsertUsage[] =
    "INSERT INTO qel_cli_usage (collection_id, product_name, event_set_name) VALUES (:1, :2, "
    ":3)";

// QELEventSetMgr::GetUsage: binds :1 collection name (text); columns: product, event set (texts).
inline constexpr char EventSetMgrGetUsage[] =
    "SELECT product_name, event_set_name FROM qel_cli_usage WHERE collection_id=(SELECT "
    "collection_id FROM qel_cli_collection WHERE collection_name=:1)";


// Collection limits and the traced database.

// QELUserLimitList: binds :1 collection id (integer), :2 user name (text), :3 user id (integer).
inline constexpr char UserLimitRepositoryInsert[] =
    "INSERT INTO qel_cli_collect_by_userid (collection_id, user_name, user_id)VALUES (:1, "
    ":2, :3)";

// QELUserLimitList: binds :1 collection id (integer); columns: user name (text), user id
// (integer).
inline constexpr char UserLimitRepositoryLoad[] =
    " SELECT  user_name,  user_id  FROM qel_cli_collect_by_userid  WHERE  collection_id = :1 ";

// QELEventLimitList: binds :1 collection id (integer), :2 event name (text), :3 event id
// (integer).
inline constexpr char EventLimitRepositoryInsert[] =
    "INSERT INTO qel_cli_collect_by_eventid (collection_id, event_name,  event_id)VALUES "
    "(:1, :2, :3)";

// QELEventLimitList: binds :1 collection id (integer); columns: event name (text), event id
// (integer).
inline constexpr char EventLimitRepositoryLoad[] =
    " SELECT  event_name,  event_id  FROM qel_cli_collect_by_eventid  WHERE  collection_id = "
    ":1 ";

// QELUserLimitList: no binds; columns: user name (text), user id (integer).
inline constexpr char UserLimitChoices[] =
    "SELECT UNIQUE username,  user_id FROM sys.all_users ";

// QELEventLimitList: no binds; columns: event name (text), event number (integer).
inline constexpr char EventLimitChoices[] =
    "SELECT UNIQUE name,  event# FROM v$event_name ";


// Format runs.

// QELFormat::GetNextID: no binds; columns: the new format id (integer).
inline constexpr char FormatGetNextID[] =
    "SELECT qel_cli_fmt_sequence.NEXTVAL FROM DUAL";

// QELFormat::RepositoryInsert: binds :1 format id, :2 collection id (integers), :3 time, :4 user
// (texts), :5 enciphered password (raw), :6 service (text), :7 partial-format flag (16-bit
// integer), :8 status (integer).
inline constexpr char FormatRepositoryInsert[] =
    "INSERT INTO qel_cli_format (format_id, collection_id, format_time, format_username, "
    "format_password, format_service, partial_format,  format_status ) VALUES (:1, :2, :3, "
    ":4, :5, :6, :7, :8)";

// QELFormat::RepositoryDelete: binds :1 format id (integer).
inline constexpr char FormatRepositoryDelete[] =
    " DELETE FROM qel_cli_format  WHERE  format_id=:1 ";

// QELFormat::SetStatus: binds :1 format id, :2 status (integers).
inline constexpr char FormatSetStatus[] =
    "UPDATE qel_cli_format SET format_status=:2 WHERE format_id=:1";

// QELFormat::SetFormatColID: binds :1 format id (integer), :2 format column id (text).
inline constexpr char FormatSetFormatColID[] =
    "UPDATE qel_cli_format SET format_col_id=:2 WHERE format_id=:1";

// QELFormat::Create: binds :1 format id (integer); columns: time, user (texts), password (raw),
// service (text), partial-format flag (16-bit integer), status (integer), format column id,
// collection name (texts).
inline constexpr char FormatCreate[] =
    " SELECT  format_time,  f.format_username,  f.format_password,  f.format_service,  "
    "f.partial_format,  f.format_status,  f.format_col_id,  c.collection_name  FROM "
    "qel_cli_format f, qel_cli_collection c  WHERE c.collection_id = f.collection_id AND  "
    "format_id = :1  order by format_time ";

// QELFormat::GetCollectionNameOf: binds :1 format id (integer); columns: collection name (text).
inline constexpr char FormatGetCollectionNameOf[] =
    " SELECT collection_name  FROM qel_cli_collection c, qel_cli_format f  WHERE "
    "c.collection_id = f.collection_id AND  f.format_id = :1 ";

// QELFormatMgr::GetFormats: binds :1 collection name (text); columns: time, user (texts), password
// (raw), service (text), partial-format flag (16-bit integer), status (integer), collection name,
// format column id (texts), format id (integer).
inline constexpr char FormatMgrGetFormats[] =
    "SELECT f.format_time,  f.format_username, f.format_password, f.format_service, "
    "f.partial_format, f.format_status,  c.collection_name,  f.format_col_id,  f.format_id "
    "FROM qel_cli_format f, qel_cli_collection c WHERE c.collection_id = f.collection_id AND "
    " c.collection_name = :1  ORDER BY f.format_service, f.format_username ";


// Jobs.

// QELJob::RepositoryInsert: binds :1 job id, :2 collection or format run id (integers), :3 input
// file name (text), :4 job type, :5 job status (integers).
inline constexpr char JobRepositoryInsert[] =
    "INSERT INTO qel_cli_job (job_id, job_collection_id, job_input_filename, job_type, "
    "job_status) VALUES (:1, :2, :3, :4, :5)";

// QELJob::RepositoryDelete: binds :1 job id (integer).
inline constexpr char JobRepositoryDelete[] =
    "DELETE FROM qel_cli_job WHERE job_id=:1";

// QELJob::GetJobInfo: binds :1 job id (integer); columns: collection or format run id (integer),
// input file name (text), job type, job status (integers), collection name (text).
inline constexpr char JobGetJobInfo[] =
    "SELECT  job_collection_id,  job_input_filename,  job_type,  job_status,  "
    "collection_name  FROM qel_cli_job, qel_cli_collection  WHERE job_id=:1 AND "
    "job_collection_id = collection_id (+)";

// QELJob::GetStartedJobIDFromCollectionID: binds :1 collection id (integer); columns: job id
// (integer).
inline constexpr char JobGetStartedJobIDFromCollectionID[] =
    "SELECT  job_id FROM  qel_cli_job WHERE job_collection_id=:1 AND job_type=1 ";


// Progress rows.

// QELProgress::GetNextID: no binds; columns: the new progress id (integer).
inline constexpr char ProgressGetNextID[] =
    "SELECT qel_cli_progr_sequence.NEXTVAL FROM DUAL";

// QELProgress::RepositoryInsert: binds :1 progress id, :2 collection id (integers), :3 time
// (text), :4 type, :5 status (integers), :6 text (text).
inline constexpr char ProgressRepositoryInsert[] =
    "INSERT INTO qel_cli_progress (progress_id, collection_id, progress_time, progress_type, "
    " progress_status,  progress_text) VALUES (:1, :2, :3, :4, :5, :6)";

// QELProgress::Create: binds :1 progress id (integer); columns: time (text), type, status
// (integers), text (text), collection id (integer).
inline constexpr char ProgressCreate[] =
    " SELECT  progress_time,  progress_type,  progress_status,  progress_text,  "
    "collection_id  FROM qel_cli_progress  WHERE  progress_id = :1 ";

// QELProgressMgr::GetProgress: binds :1 collection name (text); columns: time (text), status, type
// (integers), text (text), collection id (integer).
inline constexpr char ProgressMgrGetProgress[] =
    "SELECT progress_time,  progress_status,  progress_type,  progress_text,  collection_id  "
    "FROM qel_cli_progress  WHERE collection_id=(SELECT collection_id FROM "
    "qel_cli_collection WHERE collection_name=:1)  order by progress_time ";

}  // namespace QELSql

#endif
