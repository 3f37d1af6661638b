#!/usr/bin/env bash
# Builds Velbrina (installing what is missing) and starts its window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
# The window reads no arguments.
exec "$root/build/app/velbrina"
