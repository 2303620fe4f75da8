#!/usr/bin/env bash
# The tests' private PostgreSQL 15 cluster.
#
#   scripts/pg.sh start    make the cluster once, then start it (no-op when it runs)
#   scripts/pg.sh stop     stop it when it runs
#   scripts/pg.sh status   exit status 0 exactly when it runs
#   scripts/pg.sh env      print the connection facts as export lines
#
# The cluster listens on 127.0.0.1 at $QEL_PG_PORT (55432) and keeps its
# data, log and socket under $QEL_PG_ROOT (/tmp/qel-pg-<port>).  It is made
# with one superuser role, $QEL_PG_USER (qeltest), whose password is drawn at
# random when the cluster is made and written, with the other connection
# facts, to $QEL_PG_ROOT/connection.env (mode 0600):
#   QEL_PG_HOST QEL_PG_PORT QEL_PG_USER QEL_PG_PASSWORD QEL_PG_DATABASE
# Tests read those variables, or that file when they are not set.  Every
# logon over TCP is checked by password.  The server refuses to run as root,
# so as root the cluster runs as the postgres user.
set -euo pipefail
PORT=${QEL_PG_PORT:-55432}
ROOT=${QEL_PG_ROOT:-/tmp/qel-pg-$PORT}
BIN=${QEL_PG_BIN:-/usr/lib/postgresql/15/bin}
ROLE=${QEL_PG_USER:-qeltest}
case "$ROOT" in ""|/) echo "pg.sh: QEL_PG_ROOT must name a folder of its own" >&2; exit 2;; esac
DATA=$ROOT/data
ENVFILE=$ROOT/connection.env

as_server() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The server writes its process id on the first line of postmaster.pid.
running() {
  local pid
  [ -f "$DATA/postmaster.pid" ] || return 1
  pid=$(head -n 1 "$DATA/postmaster.pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

make_cluster() {
  [ -x "$BIN/initdb" ] || { echo "pg.sh: no PostgreSQL server in $BIN" >&2; exit 1; }
  rm -rf "$DATA"
  mkdir -p "$ROOT"
  if [ "$(id -u)" = 0 ]; then chown postgres: "$ROOT"; fi
  chmod 755 "$ROOT"
  local password pwfile
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  pwfile=$(mktemp "$ROOT/pw.XXXXXX")
  printf '%s\n' "$password" >"$pwfile"
  if [ "$(id -u)" = 0 ]; then chown postgres: "$pwfile"; fi
  as_server "$BIN/initdb" -D "$DATA" -U "$ROLE" --pwfile="$pwfile" -E UTF8 --locale=C \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 >"$ROOT/initdb.log" 2>&1 || {
    rm -f "$pwfile"; cat "$ROOT/initdb.log" >&2; exit 1; }
  rm -f "$pwfile"
  (umask 077
   cat >"$ENVFILE" <<EOF
QEL_PG_HOST=127.0.0.1
QEL_PG_PORT=$PORT
QEL_PG_USER=$ROLE
QEL_PG_PASSWORD=$password
QEL_PG_DATABASE=postgres
EOF
  )
}

case "${1:-}" in
  start)
    if running; then echo "pg.sh: cluster on port $PORT is running"; exit 0; fi
    if [ ! -f "$DATA/PG_VERSION" ] || [ ! -f "$ENVFILE" ]; then make_cluster; fi
    # A test cluster: losing the last commits on a crash does not matter,
    # waiting for the disk on every commit would.
    as_server "$BIN/pg_ctl" -D "$DATA" -l "$ROOT/server.log" -w -t 60 \
      -o "-p $PORT -k $ROOT -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=200" \
      start >/dev/null
    echo "pg.sh: cluster on port $PORT started"
    ;;
  stop)
    if running; then as_server "$BIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null; echo "pg.sh: cluster on port $PORT stopped"; fi
    ;;
  status)
    running
    ;;
  env)
    [ -f "$ENVFILE" ] || { echo "pg.sh: no cluster made under $ROOT" >&2; exit 1; }
    sed 's/^/export /' "$ENVFILE"
    ;;
  *)
    echo "usage: pg.sh start|stop|status|env" >&2
    exit 2
    ;;
esac
