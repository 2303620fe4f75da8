// The session-monitoring dictionary stand-ins on both back ends: the texts
// the metadata library sends (upper-case names, $ names, a quoted owner)
// read the fixture tables that a test fills.
#include "testdb.h"

#include "qelsqladmin.h"

namespace {

using qeltest::RunSql;
using Rows = std::vector<std::string>;

// Adds no setup of its own, so the test opens its session itself.
class MonitorDictionary : public qeltest::BackendTest {};

TEST_P(MonitorDictionary, MonitorQueriesReadTheirStandIns)
{
    qelsql::Error err;
    auto s = db_->Logon();
    ASSERT_TRUE(s);
    ASSERT_TRUE(qelsql::admin::InstallDictionary(*s, &err)) << err.detail;
    // The V$SQLTEXT row passes the type and name conditions below and fails only on its owner, so
    // it shows that the owner test works. USERNAME goes in before SID, against their column
    // numbers, so insertion order cannot pass for ORDER BY.
    db_->Exec("INSERT INTO qel_dict_all_catalog VALUES ('PUBLIC', 'V$SESSION', 'SYNONYM');"
              "INSERT INTO qel_dict_all_catalog VALUES ('O''KELLY', 'V$LOCK', 'VIEW');"
              "INSERT INTO qel_dict_all_catalog VALUES ('OTHER', 'V$SQLTEXT', 'VIEW');"
              "INSERT INTO qel_dict_all_tab_columns VALUES ('SYS', 'V_$SESSION', 'USERNAME', 2);"
              "INSERT INTO qel_dict_all_tab_columns VALUES ('SYS', 'V_$SESSION', 'SID', 1);"
              "INSERT INTO qel_dict_statname VALUES ('logons cumulative', 1);"
              "INSERT INTO qel_dict_audit_actions VALUES (3, 'SELECT');"
              "INSERT INTO qel_dict_audit_actions VALUES (0, NULL);"
              "INSERT INTO qel_dict_version VALUES ('Monitor test server 1.0');");
    // The doubled quote in the owner name must survive translation as part of the literal, and the
    // line breaks must count as blanks. Descending order puts V$SESSION before V$LOCK.
    EXPECT_EQ((Rows{"V$SESSION", "V$LOCK"}),
              RunSql(*s, "SELECT table_name\nFROM all_catalog\nWHERE (owner = 'PUBLIC' OR owner = 'O''KELLY')\n"
                         "AND (table_type = 'SYNONYM' OR table_type = 'VIEW')\n"
                         "AND table_name IN ('V$SESSION', 'V$LOCK', 'V$SQLTEXT') ORDER BY table_name DESC"));
    EXPECT_EQ((Rows{"SID", "USERNAME"}),
              RunSql(*s, "SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS\nWHERE TABLE_NAME = 'V_$SESSION'\nORDER BY COLUMN_ID"));
    EXPECT_EQ((Rows{"logons cumulative|1"}), RunSql(*s, "SELECT NAME, CLASS\nFROM V$STATNAME"));
    EXPECT_EQ((Rows{"0|", "3|SELECT"}), RunSql(*s, "SELECT * FROM AUDIT_ACTIONS\nORDER BY ACTION ASC"));
    EXPECT_EQ((Rows{"Monitor test server 1.0"}), RunSql(*s, "SELECT * FROM V$VERSION"));
}

INSTANTIATE_TEST_SUITE_P(Backends, MonitorDictionary, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
