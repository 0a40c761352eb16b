#!/usr/bin/env bash
# Makes the .deb from the build tree BUILD, unpacks it into a temporary root with dpkg-deb -x
# (as an install would, without touching the machine) and runs the installed programs from
# there, with nothing of the build tree in reach: a file left out of the package or a wrong
# library path fails here.
#   installed_package_test.sh BUILD
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
deb=$(ls "$work"/out/tessellon_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; exit 1; }
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }

# What a desktop and a player's shell look for.
for file in usr/bin/tessellon usr/bin/tsgame usr/lib/tessellon/libTsGame.so \
  usr/share/applications/com.corvanta.Tessellon.desktop \
  usr/share/metainfo/com.corvanta.Tessellon.metainfo.xml \
  usr/share/man/man6/tessellon.6.gz usr/share/man/man6/tsgame.6.gz \
  usr/share/icons/hicolor/48x48/apps/tessellon.png \
  usr/share/icons/hicolor/256x256/apps/tessellon.png; do
  [ -s "$root/$file" ] || fail "the package has no $file"
done
grep -q '^Exec=tessellon$' "$root/usr/share/applications/com.corvanta.Tessellon.desktop" ||
  fail "the desktop entry does not start tessellon"
zcat "$root/usr/share/man/man6/tessellon.6.gz" | grep -q '^\.TH TESSELLON 6' ||
  fail "tessellon(6) is not a section 6 manual page"

# The dependencies are Debian packages, the font among them.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 \
  fonts-dejavu-core; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"

# The installed programs, run from the temporary root: no library path from outside, no
# display, a fresh settings folder.
run() {
  env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$@"
}
out=$(run "$root/usr/bin/tessellon" --version 2>&1) || fail "tessellon --version: $out"
[[ $out == "tessellon $(dpkg-deb -f "$deb" Version)" ]] || fail "tessellon --version said: $out"
out=$(run "$root/usr/bin/tsgame" --version 2>&1) || fail "tsgame --version: $out"
[[ $out == "tsgame $(dpkg-deb -f "$deb" Version)" ]] || fail "tsgame --version said: $out"

out=$(run "$root/usr/bin/tessellon" --headless --frames 2 2>&1) ||
  fail "tessellon --headless --frames 2 exited with $?: $out"
grep -q '\[error\]' <<<"$out" && fail "tessellon --headless --frames 2 logged an error: $out"

out=$(run "$root/usr/bin/tsgame" solve --dots 4 2>&1) || fail "tsgame solve --dots 4: $out"
grep -q '^value [+-][0-9]' <<<"$out" || fail "tsgame solve --dots 4 printed no value: $out"

# The engine is found where the package puts it: a game against the computer, played with
# the mouse, in which the computer has to move (it begins, or answers the first line).
mkdir -p "$work/prefs"
printf '{"SelectedGameMode": 0, "SelecteBoardSize": 4, "SelectedAiLevel": 0, "SelectedAiTime": 1}' \
  >"$work/prefs/preferences.json"
out=$(run "$root/usr/bin/tessellon" --headless --scene 2 --prefs "$work/prefs" \
  --script "$here/computer_moves.txt" 2>&1) || fail "the game against the computer: $out"
grep -qiE '\[error\]|engine library' <<<"$out" && fail "the engine did not run: $out"

[ "$failures" -eq 0 ] && echo "the installed package runs" || exit 1
