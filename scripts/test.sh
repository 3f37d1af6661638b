#!/usr/bin/env bash
# Builds everything and runs the whole test suite. The window and desktop tests
# start their own X server and session bus, so nothing needs to be running.
#
# scripts/test.sh --sanitize [CTEST ARGS]: the same suite on the sanitizer tree
# (build-asan/, AddressSanitizer and UndefinedBehaviorSanitizer). Leaks that
# system libraries make are suppressed in tests/lsan.supp; a test that
# asks for an impossible block on purpose gets a null pointer, not an abort.
#
# scripts/test.sh --tsan [CTEST ARGS]: the tests that need no Qt on the
# ThreadSanitizer tree (build-tsan/): the engine, the listing, the threads and
# velbrina-draw. Qt's own locks are invisible to ThreadSanitizer, which would
# report races inside Qt that are none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [[ ${1:-} == --sanitize ]]; then
  shift
  build=$root/build-asan
  "$root/scripts/build.sh" --sanitize
  # The Ctrl-C test preloads a small library ahead of the sanitizer's run-time.
  export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1:verify_asan_link_order=0
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
elif [[ ${1:-} == --tsan ]]; then
  shift
  build=$root/build-tsan
  "$root/scripts/build.sh" --tsan
  export TSAN_OPTIONS=allocator_may_return_null=1:halt_on_error=1
else
  "$root/scripts/build.sh" --tests
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
