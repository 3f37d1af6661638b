#!/usr/bin/env bash
# run_without_display_test.sh RUN: scripts/run.sh on a machine without a
# display, in a copy of the scripts folder whose setup.sh and build.sh are
# stand-ins that record their calls. It builds nothing and starts nothing;
# where xvfb-run is missing it installs it first, since its advice names it.
set -euo pipefail
# shellcheck source=tests/support/script_test.sh
. "$(dirname "$0")/../support/script_test.sh"
run=$1

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$run" "$work/tree/scripts/run.sh"
for script in setup.sh build.sh; do
  printf '#!/bin/bash\necho "%s $*" >>"$RECORD"\n' "$script" >"$work/tree/scripts/$script"
done
chmod +x "$work/tree/scripts/"*
# A PATH of the tools run.sh uses, and of an xvfb-run where a case puts one.
for tool in bash env dirname; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done

# run_it: the exit status, then what was recorded; what run.sh said is in work/err.
run_it() {
  local status=0
  : >"$work/record"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin" RECORD="$work/record" \
    "$work/bin/bash" "$work/tree/scripts/run.sh" music 2>"$work/err" || status=$?
  echo "$status"
  cat "$work/record"
}

out=$(run_it)
[[ $out == $'1\nsetup.sh virtual-display' ]] || fail "without xvfb-run: $out"
grep -q 'needs a display' "$work/err" && grep -q 'xvfb-run -a scripts/run.sh' "$work/err" ||
  fail "without xvfb-run it said: $(cat "$work/err")"

printf '#!/bin/bash\n' >"$work/bin/xvfb-run"
chmod +x "$work/bin/xvfb-run"
out=$(run_it)
[[ $out == 1 ]] || fail "with xvfb-run: $out"
grep -q 'xvfb-run -a scripts/run.sh' "$work/err" || fail "with xvfb-run it said: $(cat "$work/err")"
echo "run without a display: all checks passed"
