#!/usr/bin/env bash
# build_home_test.sh SOURCE: a build leaves the home of the user who runs it as
# it found it: empty here. The tools that run while it builds (the icons'
# renderer, the catalogues' compiler) keep their caches in the build tree, also
# where fontconfig's caches are out of date, as after fonts were added or
# removed, when any program that reads fonts writes new ones into the home.
set -euo pipefail
# shellcheck source=tests/support/script_test.sh
. "$(dirname "$0")/../support/script_test.sh"
source=$1

# Out of date without touching the system's caches: a configuration whose only
# font folder has no cache in any folder it names, and whose system cache
# folder nobody may write (as a user may not write /var/cache/fontconfig), so
# that a cache goes to the user's folders, as on such a desktop.
fonts=$(dirname "$(fc-match -f '%{file}' IPAPGothic)")
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$fonts</dir>
  <cachedir>/proc/velbrina-no-font-cache</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
CONF
unset_xdg=()
for name in "${!XDG_@}"; do unset_xdg+=(-u "$name"); done
# as_user HOME COMMAND...: the command as a user whose home is HOME, with no
# XDG_* variable, in that font state.
as_user() {
  local home=$1
  shift
  env "${unset_xdg[@]}" HOME="$home" FONTCONFIG_FILE="$work/fonts.conf" "$@"
}
left_in() { find "$1" -mindepth 1 -printf '%P\n'; }

# The state is what it stands for: a program that reads fonts writes a cache.
mkdir "$work/probe" "$work/home"
as_user "$work/probe" fc-list >/dev/null
[[ -n $(left_in "$work/probe") ]] || fail "fc-list wrote no cache: the fonts' state shows nothing"

as_user "$work/home" cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
  fail "the configure failed: $(cat "$work/configure.log")"
as_user "$work/home" cmake --build "$work/build" -j"$(nproc)" \
  --target velbrina_icons velbrina_translations >"$work/build.log" 2>&1 ||
  fail "the build failed: $(tail -n 20 "$work/build.log")"
[[ -s $work/build/res/icons/16/org.velbrina.Velbrina.png ]] || fail "no icon was rendered"
[[ -z $(left_in "$work/home") ]] || fail "the build wrote into the home: $(left_in "$work/home")"
echo "build home: left empty"
