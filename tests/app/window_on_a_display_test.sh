#!/usr/bin/env bash
# The game's window on a real X display (Xvfb, 1366x768 like a small laptop), with a window
# manager (openbox, which frames windows) or without one: the first window fits the display, a
# remembered place is restored exactly at every start, and one off the display is not used.
#   window_on_a_display_test.sh TESSELLON wm|none
set -uo pipefail
exe=$1 mode=$2
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 number <"$work/display" || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$number
if [ "$mode" = wm ]; then
  # openbox runs its start-up command once it manages windows; a window mapped before that
  # could wait for ever.
  XDG_CONFIG_HOME=$work openbox --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
  [ -e "$work/wm-ready" ] || { echo "FAIL: openbox did not start"; cat "$work/openbox.log"; exit 1; }
fi

prefs=$work/prefs
field() { grep -oE "\"$1\": -?[0-9]+" "$prefs/window.json" | grep -oE -- '-?[0-9]+$'; }
place() { echo "$(field x),$(field y) $(field width)x$(field height)"; }
# Under AddressSanitizer the X and D-Bus libraries that a real window loads keep a few blocks to
# the process's end, from code SDL has unloaded by then (so no suppression can name it): the leak
# check of the game's own code is the headless suites' job, and is off for this run only.
run_env=(SDL_AUDIODRIVER=dummy "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
run() {
  env "${run_env[@]}" timeout -s KILL 60 "$exe" --frames 20 --ads off --prefs "$prefs" \
    >"$work/run.log" 2>&1 || { echo "FAIL: the game failed ($?)"; cat "$work/run.log"; exit 1; }
}
status=0
fail() { echo "FAIL ($mode): $*"; status=1; }

# The first window: the default 540x960 would not fit 768 pixels.
run
x=$(field x) y=$(field y) w=$(field width) h=$(field height)
echo "first window: $(place)"
[ "$x" -ge 0 ] && [ $((x + w)) -le 1366 ] || fail "the first window is not across the display: $(place)"
[ "$y" -ge 0 ] && [ $((y + h)) -le 768 ] || fail "the first window is not down the display: $(place)"
[ "$w" -eq $((540 * h / 960)) ] || fail "the first window lost its proportions: $(place)"
if [ "$mode" = wm ]; then
  [ "$y" -gt 0 ] || fail "the title bar is off the display: $(place)"
fi

# Started again and again, it opens where it closed.
first=$(place)
for start in 2 3 4; do
  run
  [ "$(place)" = "$first" ] || fail "start $start opened at $(place), not at $first"
done

# A place the player chose is restored exactly.
printf '{"width": 400, "height": 500, "x": 200, "y": 150, "fullscreen": false}\n' >"$prefs/window.json"
run
[ "$(place)" = "200,150 400x500" ] || fail "the remembered 200,150 400x500 opened as $(place)"
run
[ "$(place)" = "200,150 400x500" ] || fail "and then as $(place)"

# A place on no display is not used: the window comes back into view.
printf '{"width": 400, "height": 500, "x": 3000, "y": -2000, "fullscreen": false}\n' >"$prefs/window.json"
run
x=$(field x) y=$(field y)
[ "$x" -ge 0 ] && [ "$x" -le 966 ] && [ "$y" -ge 0 ] && [ "$y" -le 268 ] ||
  fail "a place off the display was used: $(place)"

[ "$status" -eq 0 ] && echo "ok ($mode)"
exit $status
