#!/usr/bin/env bash
# Runs a Windows test program under wine64 with a private prefix (with_wine) and no X display:
# Wine's null graphics driver stands in.
#   run_wine_tests.sh PROGRAM.exe [ARGS...]
set -euo pipefail
unset DISPLAY
exec "$(dirname "$0")/with_wine" bash -c '
  log=$WINEPREFIX.log
  status=0
  timeout -k 10 300 wine "$@" </dev/null >"$log" 2>&1 || status=$?
  tr -d "\r" <"$log"
  exit "$status"' run_wine_tests "$@"
