#!/usr/bin/env bash
# A check (scripts/layers, scripts/names) on a small tree holding one fault of each kind next to includes that are
# allowed: it fails, and reports exactly the faults.
#   reports_every_fault.sh CHECK FIXTURE EXPECTED
set -uo pipefail
output=$(bash "$1" "$2")
status=$?
if [ "$status" -ne 1 ]; then
  echo "the check exited with $status, not 1"
  exit 1
fi
diff <(echo "$output") "$3" || { echo "the check's report differs from $3"; exit 1; }
