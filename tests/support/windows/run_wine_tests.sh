#!/usr/bin/env bash
# Runs a Windows test program under wine64 in a fresh, private Wine prefix with Wine's null
# graphics driver (no X display), and always leaves the machine as it found it.
#   run_wine_tests.sh PROGRAM.exe [ARGS...]
# Every Wine process writes to files, never to our output: a wineserver or service left holding
# the pipe that ctest reads would keep the test from ever ending.
set -euo pipefail
program=$1
shift

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/scoreboard-wine.XXXXXX)
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
log=$WINEPREFIX.log

finish() {
  timeout 30 wineserver -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  rm -f "$log"
}
trap finish EXIT

# One wineserver for the whole run, started here so that nothing inherits our output. It lingers
# 30 s after its last process, never for good, should this script be killed before its trap runs.
timeout 30 wineserver -p30 </dev/null >/dev/null 2>&1
timeout 180 wineboot -i </dev/null >/dev/null 2>&1
timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
status=0
timeout -k 10 300 wine "$program" "$@" </dev/null >"$log" 2>&1 || status=$?
tr -d '\r' <"$log"
exit "$status"
