#!/usr/bin/env bash
# `solve --record`: a rectangular board solved line by line, each line's value kept in the record;
# a second run with the record solves nothing again and gives the same value, a run stopped
# half-way (the record cut after two lines, the last one half written) goes on from there, and a
# record of another board is refused.
#   tool_solve_record_test.sh TSGAME
set -uo pipefail
tsgame=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}

plain=$("$tsgame" solve --dots 4x3 --threads 1 2>&1) || fail "solve --dots 4x3: $plain"
value=$(sed -n 's/^value //p' <<<"$plain")
[ -n "$value" ] || fail "no value in: $plain"

first=$("$tsgame" solve --dots 4x3 --threads 1 --record "$dir/r.txt" 2>&1) || fail "first: $first"
[[ $first == *"0 of them settled"* ]] || fail "a new record holds nothing: $first"
[[ $first == *"value $value"* ]] || fail "line by line, not the value $value: $first"
lines=$(grep -c '^[hv]' "$dir/r.txt")
[ "$lines" -ge 3 ] || fail "the record holds $lines lines"
# The first line exact, the later ones each proven no better than the best before it.
[ "$(grep -c '^[hv][0-9.]* [-+][0-9]*$' "$dir/r.txt")" -ge 1 ] || fail "no exact row: $(cat "$dir/r.txt")"
[ "$(grep -c '^[hv][0-9.]* <=[-+][0-9]*$' "$dir/r.txt")" -ge 1 ] || fail "no bound: $(cat "$dir/r.txt")"

again=$("$tsgame" solve --dots 4x3 --threads 1 --record "$dir/r.txt" 2>&1) || fail "again: $again"
[[ $again == *"$lines of them settled"* ]] || fail "the record was not read: $again"
[[ $again != *"line 1 of"* ]] || fail "a settled line was solved again: $again"
[[ $again == *"value $value"* ]] || fail "resumed, not the value $value: $again"

head -n 3 "$dir/r.txt" >"$dir/cut.txt"
printf 'h1' >>"$dir/cut.txt"
cut=$("$tsgame" solve --dots 4x3 --threads 1 --record "$dir/cut.txt" 2>&1) || fail "cut: $cut"
[[ $cut == *"2 of them settled"* ]] || fail "the cut record: $cut"
[[ $cut == *"value $value"* ]] || fail "from the cut record, not the value $value: $cut"
resumed=$("$tsgame" solve --dots 4x3 --threads 1 --record "$dir/cut.txt" 2>&1) || fail "$resumed"
[[ $resumed == *"$lines of them settled"* ]] || fail "the cut record once resumed: $resumed"

# Rectangles either way round (their values the exhaustive reference's, see EmptyBoard in
# search_test.cpp): line by line the same value as one solve.
for board in 2x5:+0 5x2:+0 3x4:-2 4x3:-2 3x5:+2 5x3:+2; do
  dots=${board%%:*} expected=${board#*:}
  one=$("$tsgame" solve --dots "$dots" --threads 2 2>&1)
  [[ $one == *"value $expected"* ]] || fail "$dots: not the value $expected: $one"
  byLines=$("$tsgame" solve --dots "$dots" --threads 2 --record "$dir/$dots.txt" 2>&1)
  [[ $byLines == *"value $expected"* ]] || fail "$dots line by line: not $expected: $byLines"
done

other=$("$tsgame" solve --dots 3x4 --threads 1 --record "$dir/r.txt" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "another board's record: exit $code, not 2 ($other)"
[[ $other == *"another board"* ]] || fail "no reason given: $other"

# A bound above the record's best value was never proven by a solve of this position.
{ head -n 2 "$dir/r.txt"; sed -n '3s/ .*/ <=+6/p' "$dir/r.txt"; } >"$dir/above.txt"
above=$("$tsgame" solve --dots 4x3 --threads 1 --record "$dir/above.txt" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "a bound above the best: exit $code, not 2 ($above)"
[[ $above == *"above the best value"* ]] || fail "no reason given: $above"

bad=$("$tsgame" solve --dots 4y3 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "--dots 4y3: exit $code, not 2 ($bad)"
exit $status
