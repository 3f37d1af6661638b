#!/usr/bin/env bash
# Installs what is missing, then configures and builds the Release tree in build/.
# With --sanitize first: the sanitizer tree in build-asan/ instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
configure=(-DCMAKE_BUILD_TYPE=Release)
if [[ ${1:-} == --sanitize ]]; then
  shift
  build=$root/build-asan
  configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBRINA_SANITIZE=ON)
fi
"$root/scripts/setup.sh"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" "$@"
