#!/usr/bin/env bash
# Installs what is missing, then configures and builds the Release tree in build/.
# With --sanitize first: the sanitizer tree in build-asan/ instead; with --tsan
# first: the ThreadSanitizer tree in build-tsan/, without the window program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
configure=(-DCMAKE_BUILD_TYPE=Release)
if [[ ${1:-} == --sanitize ]]; then
  shift
  build=$root/build-asan
  configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBRINA_SANITIZE=ON)
elif [[ ${1:-} == --tsan ]]; then
  shift
  build=$root/build-tsan
  configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBRINA_SANITIZE_THREAD=ON -DVELBRINA_GUI=OFF)
fi
"$root/scripts/setup.sh"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" "$@"
