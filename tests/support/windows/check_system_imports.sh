#!/usr/bin/env bash
# A Windows program or DLL that needs nothing beside it: every DLL it imports is part of Windows
# (no libstdc++, libgcc or winpthread left over from a build that was not static).
#   check_system_imports.sh ARCH FILE...
set -euo pipefail
arch=$1
shift
system='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|ws2_32|mswsock|iphlpapi|msvcrt|advapi32|ole32|oleaut32|windowscodecs|imm32|winmm|version|api-ms-win-.*)\.dll$'
status=0
for file in "$@"; do
  imports=$("$arch-w64-mingw32-objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [ -n "$imports" ] || { echo "$file: no import table found"; status=1; }
  while read -r dll; do
    [ -z "$dll" ] && continue
    if ! grep -Eqi "$system" <<<"$dll"; then
      echo "$file imports $dll, which Windows does not have"
      status=1
    fi
  done <<<"$imports"
done
exit "$status"
