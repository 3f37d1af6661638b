#!/usr/bin/env bash
# Usage: texts_all_translated.sh LUPDATE SOURCE_ROOT LUPDATE_OPTIONS...
# Updates a copy of each .ts file of res/ from the sources, as a translator's
# update would, and fails when the copy then holds a message without its
# translation: a new text, or one whose source text changed.
set -euo pipefail
lupdate=$1 root=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$root"/res/*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  (cd "$root" && "$lupdate" "$@" -silent actions app cli engine platform res ui -ts "$copy")
  if grep -q 'type="unfinished"' "$copy"; then
    echo "FAIL: $(basename "$ts") lacks translations of:" >&2
    grep -B2 'type="unfinished"' "$copy" | grep '<source>' >&2
    status=1
  fi
  if ! cmp -s "$ts" "$copy"; then
    echo "FAIL: $(basename "$ts") is out of date with the sources:" >&2
    diff "$ts" "$copy" >&2 || true
    status=1
  fi
done
exit $status
