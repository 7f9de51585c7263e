#!/usr/bin/env bash
# The shared library's dynamic symbol table defines exactly one symbol: the function SendKey.
#   check_so_exports.sh LIBRARY
set -euo pipefail
defined=$(nm -D --defined-only "$1" | awk '{print $2, $3}')
if [ "$defined" != "T SendKey" ]; then
  echo "expected only 'T SendKey', found:"
  echo "$defined"
  exit 1
fi
echo "only SendKey is exported"
