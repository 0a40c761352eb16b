#!/usr/bin/env bash
# The tool's files: `review --game` reads only a small regular file (a pipe, a device or a huge
# sparse file is refused at once, never waited on nor read whole), and `match --records` writes
# only new files (an existing name, a link to someone's file included, is refused and left).
#   tool_files_test.sh TSGAME
set -uo pipefail
tsgame=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}

mkfifo "$dir/fifo"
truncate -s 2G "$dir/sparse"
for game in "$dir/fifo" /dev/zero "$dir/sparse" "$dir"; do
  # The bound only stops a hang from stalling the suite; the refusal comes at once.
  out=$(timeout 60 "$tsgame" review --dots 4 --game "$game" 2>&1)
  code=$?
  [ "$code" -eq 2 ] || fail "review --game $game: exit $code, not 2 ($out)"
  [[ $out == *"cannot read"* ]] || fail "review --game $game: no reason given ($out)"
done

echo precious >"$dir/victim"
mkdir "$dir/records"
ln -s "$dir/victim" "$dir/records/game-0.txt"
out=$("$tsgame" match --dots 4 --games 2 --time 0.01 --records "$dir/records" 2>&1)
code=$?
[ "$code" -eq 1 ] || fail "match --records over a link: exit $code, not 1"
[[ $out == *"game-0.txt"*"exists"* ]] || fail "match --records over a link: not reported ($out)"
[ "$(cat "$dir/victim")" = precious ] || fail "match --records wrote through the link"
[ -L "$dir/records/game-0.txt" ] || fail "the link was replaced"
head -1 "$dir/records/game-1.txt" | grep -q '^# game 1' || fail "the free name was not written"

exit $status
