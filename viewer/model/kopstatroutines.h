// The stored routines of the two statistics that pre-processing computes:
// kop_load_sql_detail fills KOP_SQL_DETAIL (one row per statement of a
// collection, from its parse, execute and fetch calls) and
// kop_load_wait_detail fills KOP_WAIT_DETAIL (one row per kind of wait).
//
// On PostgreSQL they are functions that the statistics' routine scripts
// (kop_sql_fcn.sql, kop_wait_fcn.sql) make; on SQLite, which keeps no
// routines, the viewer registers them with the foundation library, which
// runs them for a block "BEGIN kop_load_sql_detail(12, 'name'); END;" on
// the connection of the calling thread.  Both forms compute the same rows.
#ifndef KOPSTATROUTINES_H
#define KOPSTATROUTINES_H

#include <string>

// Registers the two routines for SQLite connections; once per process is
// enough, later calls do nothing.
void KopRegisterStatisticRoutines();

// The table-name suffix of the server facility's event tables for a
// facility version ("7_3" for "7.3", "8_0" for "8.0" and "8.1"); empty for
// any other version.
std::string KopServerTableSuffix(const std::string& version);

// The INSERT ... SELECT ... GROUP BY that fills KOP_SQL_DETAIL from the
// parse, execute and fetch tables of that suffix, in the statements'
// dialect: ":1" the collection number, ":2" the collection's clock
// granularity (parts per second).
std::string KopSqlDetailInsertSql(const std::string& suffix);

#endif
