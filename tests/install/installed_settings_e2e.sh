#!/usr/bin/env bash
# The installed window on a real X server, run from its prefix with a HOME and
# XDG_CONFIG_HOME of its own: a folder argument lands in the folder field, the
# settings go to $XDG_CONFIG_HOME/velbrina/velbrina.ini (its folder made at the
# close, private to the user) and nothing is written beside the executable; a
# velbrina.ini put beside the executable then wins over the per-user file.
# An install moved to another prefix (the program built for the configured
# one) keeps its settings beside itself while the user may write its folder,
# and per user once the folder is on a read-only mount.
#
# Usage: installed_settings_e2e.sh BUILD_FOLDER PREFIX VELBRINA_FOR_PREFIX
# Starts an X server of its own.
set -euo pipefail

build=$1
prefix=$2
for_prefix=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"
own_x_server

rm -rf "$prefix"
install_build "$build" "$prefix"

export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$work/music" "$work/elsewhere"
ini=$XDG_CONFIG_HOME/velbrina/velbrina.ini

# Starts the installed program from another folder, through the command that
# the variable launcher names, if any, then closes it with Escape.
launcher=()
run_and_close() {
  (cd "$work/elsewhere" && exec "${launcher[@]}" "$prefix/bin/velbrina" "$@") >"$work/out.log" 2>&1 &
  pid=$!
  wait_window Velbrina >/dev/null
  quit
}

# The moved install in a folder that may be written: a copied folder.
run_and_close
[[ -f $prefix/bin/velbrina.ini ]] || fail "the moved install kept no settings beside itself"
[[ ! -e $ini ]] || fail "the moved install wrote the per-user settings"
rm "$prefix/bin/velbrina.ini"
# The same folder read-only, as it is for a user who may not write it (root may
# write whatever the mode says): a bind mount in a mount namespace of the
# program's own, which a user gets through a user namespace.
launcher=(unshare -m)
[[ $(id -u) -eq 0 ]] || launcher=(unshare -r -m)
launcher+=(sh -c 'mount --bind -o ro "${1%/*}" "${1%/*}" && exec "$@"' sh)
run_and_close
launcher=()
[[ -f $ini ]] || fail "the moved install on a read-only mount kept no settings in $ini"
[[ ! -e $prefix/bin/velbrina.ini ]] || fail "the read-only mount was written"
rm -rf "$XDG_CONFIG_HOME"

cp "$for_prefix" "$prefix/bin/velbrina"
installed=$(ls -A "$prefix/bin")

# A relative folder, made absolute from the folder the program starts in.
run_and_close ../music
[[ -f $ini ]] || fail "no settings in $ini"
grep -qx "ObjectPath=$work/music" "$ini" || fail "the folder argument was not kept: $(cat "$ini")"
[[ $(stat -c %a "$XDG_CONFIG_HOME/velbrina") == 700 ]] || fail "the settings folder is open to others"
[[ $(ls -A "$prefix/bin") == "$installed" ]] || fail "written beside the executable: $(ls -A "$prefix/bin")"
[[ ! -e $work/elsewhere/velbrina.ini ]] || fail "written into the current folder"

# Portable use: a file beside the executable is the settings file.
per_user=$(cat "$ini")
printf '[WindowData]\nObjectPath=/portable\n' >"$prefix/bin/velbrina.ini"
run_and_close
grep -qx "ObjectPath=/portable" "$prefix/bin/velbrina.ini" ||
  fail "the portable file was not the one used: $(cat "$prefix/bin/velbrina.ini")"
grep -qx "AutoAction=0" "$prefix/bin/velbrina.ini" || fail "the close did not write the portable file"
[[ $(cat "$ini") == "$per_user" ]] || fail "the per-user file changed"
rm -rf "$prefix"
echo ok
