#!/usr/bin/env bash
# Fails when a source of the programs outside platform/ reaches the system or
# Qt itself: it may include only the C++ standard library (lower-case names
# without ".h") and the project's own headers, and call no getenv, user
# database or std::filesystem, so that what the system answers is found in
# platform/ alone.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=$(git ls-files 'app/*' 'ui/*' 'actions/*' 'engine/*' 'cli/*' 'res/*' | grep -E '\.(c|cpp|h)$')
found=$( (grep -nE '^\s*#\s*include\s*<' $sources | grep -vE '#\s*include\s*<[a-z_]+>'
  grep -nwE 'getenv|secure_getenv|getpwuid|getpwuid_r|getuid|geteuid|filesystem' $sources) || true)
if [[ -n $found ]]; then
  echo "Outside platform/, these reach the system or Qt themselves:" >&2
  echo "$found" >&2
  exit 1
fi
