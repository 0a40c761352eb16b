#!/usr/bin/env bash
# Runs a command beside a Redis server of its own: Debian's redis-server in a fresh folder, no
# persistence (no RDB, no AOF), listening on a Unix socket in that folder only, or with --tcp
# on a free port of 127.0.0.1 as well. The command finds:
#   TESSELLON_TEST_REDIS      the address for --redis: unix:/tmp/…/redis.sock or 127.0.0.1:PORT
#   TESSELLON_TEST_REDIS_CTL  a command that takes stop, start, restart or flush (e.g. to restart
#                             Redis mid-test: `$TESSELLON_TEST_REDIS_CTL restart`); each waits
#                             until the server is gone, or answers again; flush empties it
# The server is stopped and the folder removed after. Under root it runs as "nobody".
#   with_redis.sh [--tcp] COMMAND [ARGS...]
#   with_redis.sh --control DIR stop|start|restart|flush
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
command -v redis-server >/dev/null || { echo "with_redis: redis-server is not installed" >&2; exit 1; }

as=()
if [ "$(id -u)" = 0 ]; then
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

answers() { # DIR: whether the server in DIR answers PING
  [ "$(redis-cli -s "$1/redis.sock" ping 2>/dev/null)" = PONG ]
}
start() { # DIR
  "${as[@]}" redis-server "$1/redis.conf" || return 1
  for _ in $(seq 1 200); do # at most 10 seconds
    answers "$1" && return 0
    sleep 0.05
  done
  echo "with_redis: redis-server did not answer" >&2
  cat "$1/redis.log" >&2 || true
  return 1
}
stop() { # DIR
  local pid
  pid=$(cat "$1/redis.pid" 2>/dev/null) || return 0
  redis-cli -s "$1/redis.sock" shutdown nosave >/dev/null 2>&1 || true
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$1/redis.pid"; return 0; }
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$1/redis.pid"
}

if [ "${1:-}" = --control ]; then
  dir=$2
  case ${3:-} in
    stop) stop "$dir" ;;
    start) start "$dir" ;;
    restart) stop "$dir" && start "$dir" ;;
    flush) [ "$(redis-cli -s "$dir/redis.sock" flushall)" = OK ] ;;
    *) echo "with_redis: --control DIR stop|start|restart|flush" >&2; exit 2 ;;
  esac
  exit
fi

tcp=false
if [ "${1:-}" = --tcp ]; then
  tcp=true
  shift
fi
dir=$(mktemp -d /tmp/tessellon-redis.XXXXXX)
[ ${#as[@]} -eq 0 ] || chown nobody "$dir"
trap 'stop "$dir"; rm -rf "$dir"' EXIT
configure() { # PORT (0: no TCP)
  cat >"$dir/redis.conf" <<EOF
port $1
bind 127.0.0.1
protected-mode yes
unixsocket $dir/redis.sock
unixsocketperm 700
dir $dir
save ""
appendonly no
daemonize yes
pidfile $dir/redis.pid
logfile $dir/redis.log
EOF
}
if $tcp; then
  # A free port: tried at random in 20000-39999 until one binds (a bounded number of tries).
  for try in $(seq 1 20); do
    port=$((20000 + RANDOM % 20000))
    configure "$port"
    start "$dir" 2>/dev/null && break
    stop "$dir"
    [ "$try" -lt 20 ] || { echo "with_redis: no free port found" >&2; exit 1; }
  done
  export TESSELLON_TEST_REDIS="127.0.0.1:$port"
else
  configure 0
  start "$dir"
  export TESSELLON_TEST_REDIS="unix:$dir/redis.sock"
fi
export TESSELLON_TEST_REDIS_CTL="bash $script --control $dir"
"$@"
