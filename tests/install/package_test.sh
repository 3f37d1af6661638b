#!/usr/bin/env bash
# The Debian package of this build: made by CPack, its dependencies found by
# dpkg-shlibdeps, holding what the install rules install and the licence as
# its copyright file. Nothing is installed on the machine.
#
# Usage: package_test.sh BUILD_FOLDER
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/velbrina_*.deb) || fail "no package made: $(cat "$work/cpack.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6dbus6; do
  [[ $depends == *"$library "* ]] || fail "the package does not depend on $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == velbrina ]] || fail "the package has another name"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in bin/velbrina bin/velbrina-draw share/applications/org.velbrina.Velbrina.desktop \
  share/doc/velbrina/copyright share/man/man1/velbrina-draw.1 \
  share/velbrina/translations/velbrina_en.qm; do
  grep -qx "\.$prefix/$file" "$work/contents" || fail "the package lacks $prefix/$file"
done
dpkg-deb -x "$deb" "$work/root"
cmp -s "$work/root$prefix/share/doc/velbrina/copyright" "$(dirname "$0")/../../LICENSE" ||
  fail "the copyright file is not the licence"
echo ok
