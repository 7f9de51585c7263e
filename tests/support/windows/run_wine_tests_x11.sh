#!/usr/bin/env bash
# Runs a Windows test program under wine64 with a private prefix (with_wine) on a private Xvfb of
# its own, for test programs that make top-level windows: Wine's null graphics driver makes none.
#   run_wine_tests_x11.sh PROGRAM.exe [ARGS...]
set -euo pipefail
xvfb_pid=
number_file=$(mktemp)
finish() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$number_file"
}
trap finish EXIT
# -noreset: the display lives on between the test's clients; -displayfd picks a free number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$number_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 150); do
  [[ -s $number_file ]] && break
  sleep 0.1
done
number=$(tr -d '\n' <"$number_file")
if [[ -z $number ]]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$number
"$(dirname "$0")/with_wine" --x11 bash -c '
  log=$WINEPREFIX.log
  status=0
  timeout -k 10 300 wine "$@" </dev/null >"$log" 2>&1 || status=$?
  tr -d "\r" <"$log"
  exit "$status"' run_wine_tests_x11 "$@"
