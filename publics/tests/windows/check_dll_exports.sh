#!/usr/bin/env bash
# The export directory of publics.dll: named publics.dll, one entry, SendKey, ordinal 1. On
# i686 the entry must be the stdcall function of two 4-byte arguments (_SendKey@8).
#   check_dll_exports.sh ARCH DLL
set -euo pipefail
arch=$1
dll=$2
dump=$("$arch-w64-mingw32-objdump" -p "$dll")
fail() { echo "$dll: $1"; echo "$dump" | sed -n '/Export Tables/,/^PE File Base Relocations/p' | head -30; exit 1; }

grep -Eq '^Name[[:space:]]+[0-9a-f]+ publics\.dll$' <<<"$dump" || fail "the export directory does not name publics.dll"
grep -Eq '^Ordinal Base[[:space:]]+1$' <<<"$dump" || fail "the ordinal base is not 1"
grep -Eq 'Export Address Table[[:space:]]+00000001$' <<<"$dump" || fail "not exactly one exported address"
grep -Eq '\[Name Pointer/Ordinal\] Table[[:space:]]+00000001$' <<<"$dump" || fail "not exactly one exported name"
grep -Eq '\[   0\] \+base\[   1\] ' <<<"$dump" || fail "the entry is not ordinal 1"
names=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s+\[' || true)
[ "$(echo "$names" | awk '{print $3}')" = "SendKey" ] || fail "the one name is not SendKey: $names"
if [ "$arch" = i686 ]; then
  symbols=$("$arch-w64-mingw32-nm" "$dll")
  grep -Eq ' T _SendKey@8$' <<<"$symbols" || fail "SendKey is not the stdcall function of 8 argument bytes"
fi
echo "$dll exports SendKey, ordinal 1"
