#!/usr/bin/env bash
# A Windows package as an operator gets it: unzipped into an empty folder, it holds one folder
# with exactly the programs, the two guides and the sample result file, written as Windows reads them;
# the programs need nothing but Windows' own DLLs, and with --run (inside with_wine) they start
# from that folder: the programs answer --version, sendkey.exe finds publics.dll beside itself.
#   windows_package_smoke_test.sh [--run] PACKAGE.zip GUIDE.md CHINESE_GUIDE.md SAMPLE.utf8.txt PROGRAM...
set -euo pipefail
run=false
if [[ $1 == --run ]]; then
  run=true
  shift
fi
zip=$1 guide=$2 chinese_guide=$3 sample=$4
shift 4
programs=("$@")
tools=$(cd "$(dirname "$0")/../../tests/support/windows" && pwd)

name=$(basename "$zip" .zip)  # scoreboard-<version>-windows-<arch>
version=${name#scoreboard-}
version=${version%-windows-*}
arch=${name##*-windows-}
work=$(mktemp -d /tmp/scoreboard-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

mkdir "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped"
top=$(ls -A "$work/unzipped")
[[ $top == "$name" ]] || fail "the zip should hold the one folder $name, holds: $top"
folder=$work/unzipped/$name
expected=$(printf '%s\n' "${programs[@]}" README.txt 操作手册.txt scoreboard-result1.txt | sort)
found=$(ls -A "$folder" | sort)
[[ $found == "$expected" ]] || fail "the folder holds:"$'\n'"$found"$'\n'"expected:"$'\n'"$expected"

# The guides: UTF-8 behind a byte-order mark, every line ending in CR LF, the text of the guide.
check_guide() {
  local text=$folder/$1 source=$2
  [[ -f $text ]] || return 0  # already told: the folder's listing differs
  [[ $(head -c 3 "$text" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$1 does not start with a byte-order mark"
  local lines crlf_lines
  lines=$(grep -c '' "$text")
  crlf_lines=$(grep -c $'\r$' "$text" || true)
  [[ $lines == "$crlf_lines" ]] || fail "$1: $((lines - crlf_lines)) of $lines lines do not end in CR LF"
  tail -c +4 "$text" | tr -d '\r' | cmp -s - "$source" || fail "$1 is not $(basename "$source")"
}
check_guide README.txt "$guide"
check_guide 操作手册.txt "$chinese_guide"

# The sample result file: GBK, as the server reads it, with the sample's lines.
result=$folder/scoreboard-result1.txt
if iconv -f GBK -t UTF-8 "$result" >"$work/sample.utf8" 2>/dev/null; then
  cmp -s "$work/sample.utf8" "$sample" || fail "scoreboard-result1.txt is not the sample in GBK"
else
  fail "scoreboard-result1.txt is not GBK"
fi
if iconv -f UTF-8 -t UTF-8 "$result" >/dev/null 2>&1; then fail "scoreboard-result1.txt is UTF-8, not GBK"; fi

binaries=()
for program in "${programs[@]}"; do binaries+=("$folder/$program"); done
"$tools/check_system_imports.sh" "$arch" "${binaries[@]}" || fail "a program imports more than Windows' own DLLs"
if [[ -e $folder/publics.dll ]]; then
  exports=$("$arch-w64-mingw32-objdump" -p "$folder/publics.dll")
  grep -Eq '^\s*\[\s*[0-9]+\] SendKey$' <<<"$exports" ||
    fail "publics.dll does not export SendKey"
fi

if $run; then
  # From another folder: each program must find what it needs beside itself, not in the current one.
  mkdir "$work/elsewhere"
  cd "$work/elsewhere"
  for program in "${programs[@]}"; do
    [[ $program == *.exe && $program != sendkey.exe ]] || continue
    status=0
    out=$(timeout -k 5 60 wine "$folder/$program" --version </dev/null 2>"$work/stderr" | tr -d '\r') || status=$?
    [[ $status == 0 && $out == "${program%.exe} $version" ]] ||
      fail "$program --version: exit $status, said '$out' $(cat "$work/stderr")"
  done
  # A refused access text: exit 1 once the DLL is loaded and asked, 2 when it cannot be loaded.
  status=0
  out=$(timeout -k 5 60 wine "$folder/sendkey.exe" Ctrl+Shift+Alt+F12 not-the-access-text </dev/null 2>&1 | tr -d '\r') || status=$?
  [[ $status == 1 ]] || fail "sendkey.exe with a wrong access text: exit $status (1 expected): $out"
fi

if ((failures)); then
  echo "$name: $failures check(s) failed"
  exit 1
fi
echo "$name: every check passed$($run && echo ', and its programs ran under Wine')"
