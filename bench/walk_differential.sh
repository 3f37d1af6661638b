#!/usr/bin/env bash
# The long run of the walk's differential tests: the same seeded random trees
# as the suite's walk_differential_test and cli_draw_differential_test, for
# many more seeds, each tree walked on 1, 2, 8 and 64 threads by the search
# worker and by velbrina-draw.
#
#   bench/walk_differential.sh [SEEDS] [FIRST]   (default 200 seeds from 1)
#
# Runs the test programs of build/ (scripts/build.sh makes them); prints the
# seeds that passed, and exits 1 when any failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=${1:-200}
first=${2:-1}
build=$root/build
"$root/scripts/build.sh" --target walk_differential_test cli_draw_differential_test >/dev/null
export LC_ALL=C.UTF-8
export VELBRINA_WALK_SEEDS=$first:$seeds
status=0
for test in engine/walk_differential_test cli/cli_draw_differential_test; do
  if "$build/tests/$test" --gtest_brief=1 >"$build/$(basename "$test").log" 2>&1; then
    echo "$(basename "$test"): seeds $first to $((first + seeds - 1)) passed"
  else
    echo "$(basename "$test"): failed, see $build/$(basename "$test").log" >&2
    status=1
  fi
done
exit $status
