-- kop_sql_drp.sql: removes the SQL-detail statistic's table.
DROP TABLE IF EXISTS KOP_SQL_DETAIL;
