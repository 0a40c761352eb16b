#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own: initdb in a fresh folder, a server that
# listens on a Unix socket in that folder only (no TCP at all), one database; the command finds
# its address in TESSELLON_TEST_POSTGRES. The server is stopped and the folder removed after.
# initdb refuses to run as root, so under root the cluster belongs to the unprivileged "nobody".
#   with_postgres.sh COMMAND [ARGS...]
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "with_postgres: PostgreSQL's initdb is not installed" >&2; exit 1; }
dir=$(mktemp -d /tmp/tessellon-pg.XXXXXX)
as=()
user=$(id -un)
if [ "$(id -u)" = 0 ]; then
  user=nobody
  chown "$user" "$dir"
  as=(setpriv --reuid="$user" --regid=nogroup --clear-groups --)
fi
cleanup() {
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
"${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U "$user" --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
"${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $dir -c fsync=off" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }
"${as[@]}" "$bin/createdb" -h "$dir" -U "$user" tessellon
export TESSELLON_TEST_POSTGRES="postgresql:///tessellon?host=$dir&user=$user"
"$@"
