-- kop_wait_fcn.sql: the routine kop_load_wait_detail(collection number,
-- collection name), which fills KOP_WAIT_DETAIL with one row per kind of
-- wait of the collection.  A function on PostgreSQL; on SQLite the viewer
-- registers the same routine itself.
--@ postgres
CREATE OR REPLACE FUNCTION kop_load_wait_detail(n numeric, cname text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v text;
  suffix text;
  g numeric;
BEGIN
  SELECT FACILITY_VERSION INTO v FROM QEL_FACILITY_REGISTRATION
    WHERE COLLECTION_ID = n AND VENDOR = 375904118 AND FACILITY_NUMBER = 5 LIMIT 1;
  suffix := CASE WHEN v = '7.3' THEN '7_3' WHEN v IN ('8.0', '8.1') THEN '8_0' END;
  IF suffix IS NULL THEN
    RAISE EXCEPTION 'no server facility tables for version %', COALESCE(v, '');
  END IF;
  SELECT MS_GRANULARITY INTO g FROM QEL_COLLECTION WHERE COLLECTION_ID = n;
  IF g IS NULL OR g <= 0 THEN g := 1000; END IF;
  EXECUTE format('INSERT INTO KOP_WAIT_DETAIL (COLLECTION_NUMBER, DESCRIPTION, TOTAL_WAITS, TOTAL_WAIT_TIME, AVG_WAIT_TIME, MAX_WAIT_TIME) SELECT $1, DESCRIPTION, COUNT(*), SUM(WAIT_TIME), AVG(WAIT_TIME), MAX(WAIT_TIME) FROM v_375904118_f_5_e_13_%1$s WHERE COLLECTION_NUMBER = $1 GROUP BY DESCRIPTION', suffix) USING n, g;
END $$;
/
--@ all
