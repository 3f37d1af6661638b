#!/usr/bin/env bash
# Fails when the Layout table of CONTRIBUTING.md and the folders part ways:
# every folder of the programs' sources has its row, and every row names a
# folder that is there.
set -euo pipefail
cd "$(dirname "$0")/.."
rows=$(sed -n '/^## Layout/,/^## /s/^| `\([^`]*\)\/` |.*/\1/p' CONTRIBUTING.md)
status=0
for folder in $rows; do
  [[ -d $folder ]] || { echo "CONTRIBUTING.md's Layout names $folder/, which is not there" >&2; status=1; }
done
for folder in $(git ls-files '*.c' '*.cpp' '*.h' | grep -vE '^(tests|bench)/' | xargs -n1 dirname | sort -u); do
  grep -qxF "$folder" <<<"$rows" || { echo "CONTRIBUTING.md's Layout has no row for $folder/" >&2; status=1; }
done
exit $status
