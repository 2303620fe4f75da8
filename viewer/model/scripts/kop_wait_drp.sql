-- kop_wait_drp.sql: removes the wait-detail statistic's table.
DROP TABLE IF EXISTS KOP_WAIT_DETAIL;
