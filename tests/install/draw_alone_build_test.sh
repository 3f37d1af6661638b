#!/usr/bin/env bash
# draw_alone_build_test.sh SOURCE: velbrina-draw built alone, as a server's
# packager builds it (-DVELBRINA_GUI=OFF -DBUILD_TESTING=OFF): without Qt at
# all it builds with the source texts and says so when configured; with Qt's
# translation tools, building its target alone builds the catalogue it reads.
set -euo pipefail
# shellcheck source=tests/support/script_test.sh
. "$(dirname "$0")/../support/script_test.sh"
source=$1
alone=(-DVELBRINA_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release)

# build NAME [CMAKE ARGUMENT]...: configures and builds velbrina-draw alone in
# work/NAME; the configure's messages go to work/NAME.log.
build() {
  local name=$1
  shift
  cmake -S "$source" -B "$work/$name" "${alone[@]}" "$@" >"$work/$name.log" 2>&1 ||
    fail "$name: the configure failed: $(cat "$work/$name.log")"
  cmake --build "$work/$name" -j"$(nproc)" --target velbrina-draw >"$work/$name.build.log" 2>&1 ||
    fail "$name: the build failed: $(tail -n 20 "$work/$name.build.log")"
}
# says NAME LOCALE TEXT: velbrina-draw of work/NAME, run with no arguments, says TEXT.
says() {
  local status=0 err
  err=$(env -u LANGUAGE LC_ALL=$2 "$work/$1/cli/velbrina-draw" 2>&1 >/dev/null) || status=$?
  ((status == 2)) || fail "$1 in $2: exit $status: $err"
  [[ $err == "velbrina-draw: $3" ]] || fail "$1 in $2 said: $err"
}

build without-qt -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON &
without_qt=$!
build with-tools &
with_tools=$!
wait "$without_qt" && wait "$with_tools"

grep -q "source texts only" "$work/without-qt.log" ||
  fail "the configure without Qt did not say what it leaves out: $(cat "$work/without-qt.log")"
! grep -qi "qt" <(ldd "$work/without-qt/cli/velbrina-draw") || fail "velbrina-draw links Qt"
says without-qt en_US.UTF-8 "FOLDER が指定されていません (--help を参照)"
says without-qt C.UTF-8 "FOLDER が指定されていません (--help を参照)"

[[ -f $work/with-tools/share/velbrina/translations/velbrina_en.qm ]] ||
  fail "building velbrina-draw alone built no catalogue"
says with-tools en_US.UTF-8 "no FOLDER given (see --help)"
says with-tools C.UTF-8 "FOLDER が指定されていません (--help を参照)"
echo "draw_alone_build: all checks passed"
