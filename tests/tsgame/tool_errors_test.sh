#!/usr/bin/env bash
# The tool's errors are safe on a terminal: what a game record or an argument quotes has its
# control bytes and bytes that are not UTF-8 written as \xNN, never sent as they are; and a
# --tt-mb beyond the machine's memory is refused with the reason, not run until the system kills
# the process.
#   tool_errors_test.sh TSGAME
set -uo pipefail
tsgame=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}
# Whether $1 holds a control byte other than the line feed, or a lone byte 0xff.
raw() {
  printf '%s' "$1" | LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177\377]')"
}

printf '1 h1.0\n\033]0;owned\007 h2.0\n' >"$dir/escape.txt"
printf '1 h1.0\n2 \377h2.0\n' >"$dir/binary.txt"
printf '1 h1.0\n2 h2.\033[2J0\n' >"$dir/line.txt"
for game in escape binary line; do
  out=$("$tsgame" review --dots 4 --game "$dir/$game.txt" 2>&1)
  code=$?
  [ "$code" -eq 2 ] || fail "$game: exit $code, not 2 ($out)"
  [[ $out == *"line 2"* ]] || fail "$game: the line is not named ($out)"
  [[ $out == *'\x'* ]] || fail "$game: no byte shown escaped ($out)"
  raw "$out" && fail "$game: a raw control byte reached the terminal"
done
out=$("$tsgame" review --dots 4 --game "$dir/$(printf 'no\033[31mfile')" 2>&1)
[[ $out == *'no\x1b[31mfile'* ]] || fail "the file name is not escaped ($out)"
raw "$out" && fail "a raw control byte of the file name reached the terminal"
out=$("$tsgame" "$(printf 'so\033[2Jlve')" 2>&1)
raw "$out" && fail "a raw control byte of the command reached the terminal"
# Text in UTF-8 stays as it is.
printf '1 h1.0\n2 h2.0 é\n' >"$dir/accent.txt"
out=$("$tsgame" review --dots 4 --game "$dir/accent.txt" 2>&1)
[[ $out == *'é'* ]] || fail "UTF-8 text was escaped ($out)"

memory_mib=$(($(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) / 1024))
if [ "$memory_mib" -lt 65536 ]; then
  out=$(timeout 60 "$tsgame" solve --dots 4 --tt-mb 65536 2>&1)
  code=$?
  [ "$code" -eq 2 ] || fail "--tt-mb 65536: exit $code, not 2 ($out)"
  [[ $out == *"more than this machine's memory"* ]] || fail "--tt-mb 65536: no reason ($out)"
fi
out=$("$tsgame" solve --dots 3 --tt-mb 1 2>&1) || fail "--tt-mb 1 refused ($out)"

exit $status
