#!/usr/bin/env bash
# scripts/build.sh [--tests | --sanitize | --tsan] [BUILD ARGUMENT]...
# Installs what is missing, then configures and builds the Release tree in
# build/: without the tests, unless --tests asks for them (and for what they
# need). With --sanitize: the sanitizer tree in build-asan/ instead; with
# --tsan: the ThreadSanitizer tree in build-tsan/, without the window program;
# both with the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
configure=(-DCMAKE_BUILD_TYPE=Release)
testing=OFF
case ${1:-} in
  --tests)
    shift
    testing=ON
    ;;
  --sanitize)
    shift
    testing=ON
    build=$root/build-asan
    configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBRINA_SANITIZE=ON)
    ;;
  --tsan)
    shift
    testing=ON
    build=$root/build-tsan
    configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBRINA_SANITIZE_THREAD=ON -DVELBRINA_GUI=OFF)
    ;;
esac
if [[ $testing == ON ]]; then
  "$root/scripts/setup.sh" test
else
  "$root/scripts/setup.sh" build
fi
# A tree configured without the tests gets them when they are asked for; one
# that has them keeps them.
cache=$build/CMakeCache.txt
if [[ ! -f $cache ]] || { [[ $testing == ON ]] && ! grep -qx 'BUILD_TESTING:BOOL=ON' "$cache"; }; then
  cmake -S "$root" -B "$build" "${configure[@]}" -DBUILD_TESTING=$testing >/dev/null
fi
cmake --build "$build" -j"$(nproc)" "$@"
