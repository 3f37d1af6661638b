#!/usr/bin/env bash
# The Debian package of this build: made by CPack, its dependencies found by
# dpkg-shlibdeps, holding what the install rules install, the licence as its
# machine-readable copyright file and NEWS.md's releases as its changelog;
# lintian, as pedantic as it gets, finds no error and no warning in it, and
# the programs in it are hardened. Nothing is installed on the machine.
#
# Usage: package_test.sh BUILD_FOLDER
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"

# Packaged for /usr, the system's own layout, as the README's package is,
# whatever prefix this build was configured for: a package for Debian is
# judged in that layout.
prefix=/usr
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" -D CPACK_PACKAGING_INSTALL_PREFIX=$prefix \
  >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/velbrina_*.deb) || fail "no package made: $(cat "$work/cpack.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6dbus6; do
  [[ $depends == *"$library "* ]] || fail "the package does not depend on $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Package) == velbrina ]] || fail "the package has another name"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *qt6-wayland* ]] || fail "the package does not recommend qt6-wayland: $recommends"
[[ $(dpkg-deb -f "$deb" Suggests) == *python3-nautilus* ]] ||
  fail "the package does not suggest python3-nautilus for its Nautilus entry"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in bin/velbrina bin/velbrina-draw share/applications/org.velbrina.Velbrina.desktop \
  share/doc/velbrina/copyright share/doc/velbrina/changelog.gz share/man/man1/velbrina-draw.1.gz \
  share/velbrina/translations/velbrina_en.qm share/kio/servicemenus/org.velbrina.Velbrina.desktop \
  share/nautilus-python/extensions/velbrina.py; do
  grep -qx "\.$prefix/$file" "$work/contents" || fail "the package lacks $prefix/$file"
done
dpkg-deb -x "$deb" "$work/root"
# The entries and the bus start the program of the package's own prefix.
grep -qx "Exec=$prefix/bin/velbrina --search-service" \
  "$work/root$prefix/share/dbus-1/services/org.velbrina.Velbrina.SearchProvider.service" ||
  fail "the bus would start another program than $prefix/bin/velbrina"
grep -qx "Exec=$prefix/bin/velbrina --draw -- %F" "$work/root$prefix/share/nemo/actions/org.velbrina.Velbrina.nemo_action" ||
  fail "the Nemo action starts another program than $prefix/bin/velbrina"
doc=$work/root$prefix/share/doc/velbrina

# The copyright file in Debian's format, its licence paragraph the whole of
# LICENSE below its title and copyright line.
licence=$here/../../LICENSE
[[ $(head -n 1 "$doc/copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not in Debian's format: $(head -n 3 "$doc/copyright")"
holders=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qx "Copyright: $holders" "$doc/copyright" || fail "the copyright file does not name $holders"
sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/licence"
tail -n +5 "$licence" | cmp -s - "$work/licence" ||
  fail "the copyright file's licence is not LICENSE's: $(diff <(tail -n +5 "$licence") "$work/licence")"

# The changelog's newest entry is the package's version, signed by whoever the
# build names as the packager.
version=$(dpkg-deb -f "$deb" Version)
[[ $(zcat "$doc/changelog.gz" | head -n 1) == "velbrina ($version) unstable; urgency=medium" ]] ||
  fail "the changelog does not begin with $version: $(zcat "$doc/changelog.gz" | head -n 1)"
packager=$(dpkg-deb -f "$deb" Maintainer)
zcat "$doc/changelog.gz" | grep -q "^ -- $packager  " || fail "the changelog is not signed by $packager"

lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian warns: $(cat "$work/lintian.log")"

# The Release build is hardened (other builds are for sanitizers and
# debuggers). Control-flow marks are left out: Debian 12's start files carry none, so no
# program of it has them. velbrina-draw makes no call whose buffer size the
# compiler knows (its reads and writes go through the system-call layer), so
# a checked variant is never chosen and hardening-check has nothing to see;
# the same flags build it as velbrina.
if [[ $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt") == Release ]]; then
  hardening-check --nocfprotection "$work/root$prefix/bin/velbrina" >"$work/hardening.log" ||
    fail "velbrina is not hardened: $(cat "$work/hardening.log")"
  hardening-check --nocfprotection --nofortify "$work/root$prefix/bin/velbrina-draw" \
    >"$work/hardening.log" || fail "velbrina-draw is not hardened: $(cat "$work/hardening.log")"
fi
for program in velbrina velbrina-draw; do
  ! readelf -S "$work/root$prefix/bin/$program" | grep -q '\.comment' ||
    fail "$program keeps its .comment section"
done
echo ok
