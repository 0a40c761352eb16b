#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the desktop's validators (skipped, exit 77,
# on a machine that has neither; scripts/setup installs both).
#   desktop_files_test.sh ENTRY.desktop METAINFO.xml
set -uo pipefail
entry=$1 metainfo=$2
ran=0 status=0
if command -v desktop-file-validate >/dev/null; then
  ran=1
  desktop-file-validate "$entry" || { echo "FAIL: desktop-file-validate $entry"; status=1; }
  grep -qx 'Categories=Game;BoardGame;' "$entry" || { echo "FAIL: categories"; status=1; }
fi
if command -v appstreamcli >/dev/null; then
  ran=1
  appstreamcli validate --no-net --pedantic "$metainfo" || { echo "FAIL: appstreamcli validate"; status=1; }
elif command -v appstream-util >/dev/null; then
  ran=1
  appstream-util validate-relax --nonet "$metainfo" || { echo "FAIL: appstream-util"; status=1; }
fi
if [ "$ran" = 0 ]; then
  echo "no validator installed (desktop-file-utils, appstream): skipped"
  exit 77
fi
exit $status
