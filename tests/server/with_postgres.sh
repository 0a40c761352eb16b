#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own: initdb in a fresh folder, a server that
# listens on a Unix socket in that folder only (no TCP at all), one database; the command finds
# its address in TESSELLON_TEST_POSTGRES, and in TESSELLON_TEST_POSTGRES_CTL a command that takes
# stop or start (to take the database away mid-test and bring it back; each waits until done).
# The server is stopped and the folder removed after. initdb refuses to run as root, so under
# root the cluster belongs to the unprivileged "nobody".
#   with_postgres.sh COMMAND [ARGS...]
#   with_postgres.sh --control DIR stop|start
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "with_postgres: PostgreSQL's initdb is not installed" >&2; exit 1; }
as=()
user=$(id -un)
if [ "$(id -u)" = 0 ]; then
  user=nobody
  as=(setpriv --reuid="$user" --regid=nogroup --clear-groups --)
fi
start() { # DIR
  "${as[@]}" "$bin/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $1 -c fsync=off" start >/dev/null ||
    { cat "$1/server.log" >&2; return 1; }
}
if [ "${1:-}" = --control ]; then
  cd "$2"
  case ${3:-} in
    stop) "${as[@]}" "$bin/pg_ctl" -D "$2/data" -m fast -w stop >/dev/null ;;
    start) start "$2" ;;
    *) echo "with_postgres: --control DIR stop|start" >&2; exit 2 ;;
  esac
  exit
fi
dir=$(mktemp -d /tmp/tessellon-pg.XXXXXX)
[ ${#as[@]} -eq 0 ] || chown "$user" "$dir"
cleanup() {
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
"${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U "$user" --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
start "$dir"
"${as[@]}" "$bin/createdb" -h "$dir" -U "$user" tessellon
export TESSELLON_TEST_POSTGRES="postgresql:///tessellon?host=$dir&user=$user"
export TESSELLON_TEST_POSTGRES_CTL="bash $script --control $dir"
"$@"
