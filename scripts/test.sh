#!/usr/bin/env bash
# Builds everything and runs the whole test suite. The window and desktop tests
# start their own X server and session bus, so nothing needs to be running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
