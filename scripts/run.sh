#!/usr/bin/env bash
# Builds Velbrina (installing what is missing) and runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
exec "$root/build/cli/velbrina-draw" "$@"
