#!/usr/bin/env bash
# setup_test.sh SETUP: which packages scripts/setup.sh asks apt for, for each
# step, and how: run against a stand-in dpkg-query that finds nothing
# installed and a stand-in apt-get (and sudo, and id) that record their calls.
set -euo pipefail
# shellcheck source=tests/support/script_test.sh
. "$(dirname "$0")/../support/script_test.sh"
setup=$1

# A PATH of nothing but the tools setup.sh may use and the stand-ins, so that
# no sudo of the machine's is found where the test says there is none.
mkdir "$work/bin"
for tool in bash env grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/bin/bash
exit 1
STANDIN
cat >"$work/bin/id" <<'STANDIN'
#!/bin/bash
echo "$FAKE_UID"
STANDIN
cat >"$work/bin/apt-get" <<'STANDIN'
#!/bin/bash
echo "apt-get as ${AS:-root}: $*" >>"$RECORD"
STANDIN
cat >"$work/sudo" <<'STANDIN'
#!/bin/bash
AS=sudo exec "$@"
STANDIN
chmod +x "$work/bin/"* "$work/sudo"

# run STEP UID SUDO [PACKAGE]...: the exit status, then what was recorded.
run() {
  local step=$1 uid=$2 with_sudo=$3 status=0
  shift 3
  rm -f "$work/bin/sudo" "$work/record"
  if [[ $with_sudo == yes ]]; then ln -s "$work/sudo" "$work/bin/sudo"; fi
  touch "$work/record"
  PATH=$work/bin FAKE_UID=$uid RECORD=$work/record "$work/bin/bash" "$setup" "$step" "$@" \
    2>"$work/err" || status=$?
  echo "$status"
  cat "$work/record"
}
installed() { run "$@" | sed -n 's/^apt-get as [a-z]*: install -y -qq --no-install-recommends //p'; }

build=$(installed build 0 no)
tests=$(installed test 0 no)
bench=$(installed bench 0 no fd-find time)
[[ -n $build ]] || fail "the build step installs nothing"
# The window needs Qt, its tools, the icon's renderer, a Japanese face.
for p in qt6-base-dev qt6-tools-dev librsvg2-bin fonts-ipafont-gothic; do
  [[ " $build " == *" $p "* ]] || fail "the build step does not install $p: $build"
done
# What only the tests or the benchmarks use stays out of the build step.
for p in libgtest-dev xvfb xdotool imagemagick openbox zsh fish clang-format libbenchmark-dev; do
  [[ " $build " != *" $p "* ]] || fail "the build step installs $p: $build"
done
(($(wc -w <<<"$build") <= 12)) || fail "the build step installs $(wc -w <<<"$build") packages: $build"
# The tests and benchmarks build the programs too, and add their own.
for p in $build; do
  [[ " $tests " == *" $p "* ]] || fail "the test step lacks the build's $p"
  [[ " $bench " == *" $p "* ]] || fail "the bench step lacks the build's $p"
done
for p in libgtest-dev xvfb xdotool; do
  [[ " $tests " == *" $p "* ]] || fail "the test step does not install $p"
done
for p in libbenchmark-dev fd-find time; do
  [[ " $bench " == *" $p "* ]] || fail "the bench step does not install $p: $bench"
done
[[ " $bench " != *" xvfb "* ]] || fail "the bench step installs the tests' xvfb"
# What run.sh installs on a machine without a display: xvfb-run and the xauth it calls.
display=$(installed virtual-display 0 no)
[[ $display == "xvfb xauth" ]] || fail "the virtual-display step installs: $display"

# Root installs directly, another user through sudo, and without sudo is told
# what to install and gets nothing half done.
out=$(run build 0 yes)
[[ $(head -n 1 <<<"$out") == 0 ]] || fail "root: exit $(head -n 1 <<<"$out")"
grep -q '^apt-get as root: install' <<<"$out" || fail "root: $out"
out=$(run build 1000 yes)
[[ $(head -n 1 <<<"$out") == 0 ]] || fail "a user with sudo: exit $(head -n 1 <<<"$out")"
grep -q '^apt-get as sudo: update' <<<"$out" && grep -q '^apt-get as sudo: install' <<<"$out" ||
  fail "a user with sudo: $out"
out=$(run build 1000 no)
[[ $(head -n 1 <<<"$out") == 1 ]] || fail "a user without sudo: exit $(head -n 1 <<<"$out")"
(($(wc -l <<<"$out") == 1)) || fail "a user without sudo still ran apt-get: $out"
grep -q 'install them as root: .*qt6-base-dev' "$work/err" || fail "a user without sudo was told: $(cat "$work/err")"
# A step nobody knows is refused.
[[ $(run tests 0 no | head -n 1) == 2 ]] || fail "an unknown step was not refused"
echo "setup: all checks passed"
