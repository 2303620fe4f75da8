-- phd_drp.sql: removes the event relationship tables and the catalogue of
-- statistics, so that phd_cre.sql and phd_load.sql start from nothing and a
-- second run duplicates no row.
DROP TABLE IF EXISTS QEL_PHD_RELATED_ITEMS;
DROP TABLE IF EXISTS QEL_PHD_EVENT;
DROP TABLE IF EXISTS QEL_PHD_HEADER;
DROP TABLE IF EXISTS QEL_PHD_PREPROC;
