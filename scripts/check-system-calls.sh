#!/usr/bin/env bash
# Fails when platform/ makes one of the sys:: calls of SystemCall.h raw, beside
# the seam: a fault or a count that a test asks for must meet every path that
# makes the call (CONTRIBUTING.md, "Where tests reach inside"). A call that must
# stay raw, in a child between fork and exec, says so with "// raw: WHY" on its
# line or the line above.
set -euo pipefail
cd "$(dirname "$0")/.."
header=platform/system/base/SystemCall.h
names=$(sed -n '/^namespace sys {/,/^} \/\/ namespace sys/p' "$header" |
  grep -oE '[a-z_0-9]+\(' | tr -d '(' | sort -u | paste -sd'|')
[[ -n $names ]] || { echo "no sys:: calls found in $header" >&2; exit 1; }
found=$(git ls-files 'platform/*.cpp' 'platform/*.h' | grep -vxE "$header|platform/system/base/SystemCall.cpp" |
  xargs awk -v calls="(^|[^[:alnum:]_:.>])(::)?($names)\\(" '
    FNR == 1 { above = "" }
    $0 ~ calls && $0 !~ /^[[:space:]]*\/\// && $0 !~ /\/\/ raw: / && above !~ /\/\/ raw: / {
      print FILENAME ":" FNR ":" $0
    }
    { above = $0 }')
if [[ -n $found ]]; then
  echo "These make a call of the sys:: seam without it:" >&2
  echo "$found" >&2
  exit 1
fi
