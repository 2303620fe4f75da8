#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the trace
# manager on the embedded demo: an SQLite repository, the console stand-in
# with the two demo nodes "alpha" and "beta", and the log window (/L).
#
# The demo lives in $QEL_DEMO (default BUILD/demo) and is kept between runs:
# the repository file, the console's job ids and the nodes' collections.
# Arguments are passed to the trace manager (for example /A for the
# administrator mode), except a first argument --postgres: then the
# repository and the nodes' formatted data are a PostgreSQL database
# instead of the SQLite file, as for installations that share a repository
# (the private server of scripts/pg.sh, started when it does not run; the
# database and role qel_demo are made on it once).  Without a display the program runs headless and
# nothing is seen; give DISPLAY (or run under xvfb-run) to see its windows.
set -euo pipefail
backend=sqlite
if [ "${1:-}" = "--postgres" ]; then
  backend=postgres
  shift
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$here/deps.sh"
# The demo's Wine prefix, never the tests' (scripts/env.sh).
unset QEL_TESTING
source "$here/env.sh"
bash "$here/build.sh"

bin=$QEL_BUILD/bin
demo=${QEL_DEMO:-$QEL_BUILD/demo}
mkdir -p "$demo"
# Set before the Wine processes start: a trace manager that COM starts for
# the console's notifications inherits it from them.
export QEL_SQL_SERVICES=$demo/sqlservices
bash "$here/wineprefix.sh"

# The two demo nodes (their trees and the console's [node] sections).
tclsh "$QEL_ROOT/platform/node/tools/make_demo_nodes.tcl" "$demo/nodes" "$bin/ovlofmt"

# The facility definition work folder (the installation home, here the
# program directory, then "asonde80\admin\fdfwork") with the demo product,
# for Product Edit in administrator mode (/A); files already there stay.
mkdir -p "$bin/asonde80/admin/fdfwork"
"$WINE64" "$bin/fdfdemo.exe.so" "Z:$bin/asonde80/admin/fdfwork"

# The console tool launcher's installation as the runtime's and the tool's
# installers leave it (keys under HKEY_CLASSES_ROOT): the Java runtime is
# the launcher tests' stand-in, copied as jrew.exe, which writes the
# command line it was started with to the file SHIFTDESK_STANDIN_OUT names.
# That line holds the repository's logon: the folder "tool" for it is the
# owner's alone.
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
mkdir -p "$demo/jre/bin"
mkdir -p -m 700 "$demo/tool"
cp "$bin/javastandin.exe.so" "$demo/jre/bin/jrew.exe"
shiftkey() {   # KEY VALUE-NAME (empty: the default value) TEXT
  if [ -n "$2" ]; then
    "$WINE64" reg add "HKCR\\$1" /v "$2" /d "$3" /f >/dev/null
  else
    "$WINE64" reg add "HKCR\\$1" /ve /d "$3" /f >/dev/null
  fi
}
shiftkey 'ArduneVistral.155\JRE_Requirements\VERSION' '' 1.1.8
shiftkey 'JavaRuntimeEnvironment.1.1.8\Paths' BINPATH "$(winpath "$demo/jre/bin")"
shiftkey 'JavaRuntimeEnvironment.1.1.8\Paths' CLASSPATH "$(winpath "$demo/jre/lib/rt.jar")"
shiftkey 'ArduneVistral.155\Paths\CLASSPATH' '' "$(winpath "$bin/zub/zub.jar")"
shiftkey 'ArduneVistral.155\Paths\ARDUNE_HOME' '' "$(winpath "$bin")"
shiftkey 'ArduneVistral.155\Timeout' '' 30

# The node alpha's database service ONYX is a traced database of its own
# (onyx.db, SQLite with either back end): the wizard's limit pages log on
# to it (user tracer, password tracer_pw) and offer its users and wait events,
# and a client of the metadata library finds its session-monitoring views.
# The repository: one SQLite file with the demo user, or with --postgres
# the database qel_demo of the PostgreSQL server, owned by the demo user.
# The trace manager creates its tables through the repository manager when
# it first starts.
if [ "$backend" = postgres ]; then
  pg_started=
  if ! bash "$here/pg.sh" status; then
    bash "$here/pg.sh" start
    pg_started=1
  fi
  eval "$(bash "$here/pg.sh" env)"
  pgsql() {
    PGPASSWORD=$QEL_PG_PASSWORD psql -X -q -v ON_ERROR_STOP=1 -h "$QEL_PG_HOST" -p "$QEL_PG_PORT" \
      -U "$QEL_PG_USER" -d "$QEL_PG_DATABASE" -tA "$@"
  }
  if [ -z "$(pgsql -c "SELECT 1 FROM pg_roles WHERE rolname = 'qel_demo'")" ]; then
    pgsql -c "CREATE ROLE qel_demo LOGIN PASSWORD 'demo'"
  fi
  if [ -z "$(pgsql -c "SELECT 1 FROM pg_database WHERE datname = 'qel_demo'")" ]; then
    pgsql -c "CREATE DATABASE qel_demo OWNER qel_demo"
  fi
  line="demo    postgres  host=$QEL_PG_HOST port=$QEL_PG_PORT dbname=qel_demo"
  printf '# name  back end  where\n%s\nonyx    sqlite    onyx.db\n' "$line" > "$QEL_SQL_SERVICES"
  # The nodes format into the same database.
  for services in "$demo"/nodes/*/sqlservices; do
    printf '# the databases this node formats into\n%s\n' "$line" > "$services"
  done
else
  printf '# name  back end  where\ndemo    sqlite    repo.db\nonyx    sqlite    onyx.db\n' > "$QEL_SQL_SERVICES"
  if [ ! -f "$demo/repo.db" ]; then
    "$WINE64" "$bin/qelsqladmin.exe.so" create "$demo/repo.db"
    printf 'demo\n' | "$WINE64" "$bin/qelsqladmin.exe.so" user "$demo/repo.db" qel_demo
  fi
fi
if [ ! -f "$demo/onyx.db" ]; then
  "$WINE64" "$bin/qelsqladmin.exe.so" create "$demo/onyx.db"
  printf 'tracer_pw\n' | "$WINE64" "$bin/qelsqladmin.exe.so" user "$demo/onyx.db" tracer
  printf 'tracer/tracer_pw@onyx\n' | "$WINE64" "$bin/qelsqladmin.exe.so" dictionary
fi
# Its users and wait events, written afresh each run: the ids are those of
# the users and wait events the node's collector traces (users 11 to 14,
# wait events 1 to 4), so a collection limited to some of them keeps
# their sessions and waits.
sqlite3 "$demo/onyx.db" <<'SQL'
DELETE FROM qel_dict_all_users;
DELETE FROM qel_dict_event_name;
INSERT INTO qel_dict_all_users (username, user_id) VALUES
  ('TRACER', 10), ('HOLLIS', 11), ('MARVEN', 12), ('QUILLON', 13), ('ODESSA', 14);
INSERT INTO qel_dict_event_name (name, "event#") VALUES
  ('buffer pin wait', 1), ('log flush wait', 2), ('row lock wait', 3), ('page read wait', 4),
  ('page write wait', 5), ('queue slot wait', 6);
-- The session-monitoring dictionary that the metadata library reads: the
-- views tracer sees, the session view's columns, the statistics with their
-- class numbers, the audit actions and the version line.
DELETE FROM qel_dict_all_catalog;
DELETE FROM qel_dict_all_tab_columns;
DELETE FROM qel_dict_statname;
DELETE FROM qel_dict_audit_actions;
DELETE FROM qel_dict_version;
INSERT INTO qel_dict_all_catalog (owner, table_name, table_type) VALUES
  ('PUBLIC', 'V$SESSION', 'SYNONYM'), ('PUBLIC', 'V$STATNAME', 'SYNONYM'), ('PUBLIC', 'V$SESSTAT', 'SYNONYM'),
  ('PUBLIC', 'V$SQLTEXT', 'SYNONYM'), ('PUBLIC', 'V$OPEN_CURSOR', 'SYNONYM'), ('PUBLIC', 'V$LOCK', 'SYNONYM'),
  ('PUBLIC', 'V$ROLLNAME', 'SYNONYM'), ('PUBLIC', 'DBA_OBJECTS', 'SYNONYM'), ('PUBLIC', 'AUDIT_ACTIONS', 'SYNONYM'),
  ('SYS', 'PLAN_TABLE', 'TABLE');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 121)
INSERT INTO qel_dict_all_tab_columns (owner, table_name, column_name, column_id)
  SELECT 'SYS', 'V_$SESSION', printf('ONYX_FIELD_%03d', i), i FROM n;
INSERT INTO qel_dict_statname (name, class) VALUES
  ('sessions opened', 1), ('calls received', 1), ('log records written', 2), ('lock requests', 4),
  ('pages read', 8), ('pages written', 8), ('sorts in memory', 64), ('queue slots taken', 128);
INSERT INTO qel_dict_audit_actions (action, name) VALUES
  (0, 'UNKNOWN'), (1, 'CREATE TABLE'), (2, 'INSERT'), (3, 'SELECT'), (6, 'UPDATE'), (7, 'DELETE');
INSERT INTO qel_dict_version (banner) VALUES ('Onyx traced database, demo edition');
SQL

# The console's configuration: the repository logon it hands out and the
# demo nodes.  It holds the demo password, so only its owner may read it.
umask 077
{
  printf '[repository]\nuser = qel_demo\npassword = demo\nservice = demo\nrole =\n\n'
  printf '[console]\njob_ids = %s\nstate = %s\n\n' "$demo/jobids" "$demo/console.state"
  cat "$demo/nodes/console-nodes.conf"
} > "$demo/console.conf"
umask 022

# The console first: the trace manager asks it for the repository logon
# at start.  It says "ready" on its log once its objects are offered.
"$WINE64" "$bin/console.exe.so" /RegServer
: > "$demo/console.log"
"$WINE64" "$bin/console.exe.so" "/Config=$demo/console.conf" 2>"$demo/console.log" &
console_pid=$!
stop_console() {
  # Ends the console with the rest of the prefix's processes; the server
  # restarts with the next program, so no stale class registration stays.
  "$WINESERVER" -k >/dev/null 2>&1 || true
  wait "$console_pid" 2>/dev/null || true
  if [ -n "${pg_started:-}" ]; then
    bash "$here/pg.sh" stop || true
  fi
}
trap stop_console EXIT
for _ in $(seq 1 300); do
  grep -q "ready" "$demo/console.log" && break
  if ! kill -0 "$console_pid" 2>/dev/null; then
    echo "run.sh: the console did not start:" >&2
    cat "$demo/console.log" >&2
    exit 1
  fi
  sleep 0.1
done

echo "Starting the trace manager (console log: $demo/console.log)"
"$WINE64" "$bin/qel.exe.so" /L "$@"
