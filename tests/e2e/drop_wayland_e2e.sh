#!/usr/bin/env bash
# A folder dragged from another Wayland window (a stand-in for a file
# manager) and dropped on velbrina's window, on weston's desktop shell with
# the compositor's own pointer: the folder field takes the folder. weston's
# own report of its scene says where each window is, and that velbrina's
# carries its app id.
#
# Usage: drop_wayland_e2e.sh VELBRINA DRAG_SOURCE
set -euo pipefail

velbrina=$1
source_program=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/wayland.sh
. "$here/lib/wayland.sh"
own_wayland_desktop desktop-shell.so

mkdir -p "$work/bin" "$work/dropped folder"
cp "$velbrina" "$work/bin/velbrina"
start_on_wayland
# The other window opens once this one shows, so that weston has placed both
# when the drop step looks where they are.
/usr/bin/python3 "$here/window_wayland.py" shown || fail "step shown"
# Its record of the protocol tells when its drag has begun.
WAYLAND_DEBUG=1 "$source_program" "$work/dropped folder" >"$work/source.log" 2>&1 &
also_end+=($!)
/usr/bin/python3 "$here/window_wayland.py" drop "$work/dropped folder" "$work/source.log" ||
  fail "step drop"
/usr/bin/python3 "$here/window_wayland.py" quit || fail "step quit"
wait_exit
grep -qxF "ObjectPath=$work/dropped folder" "$work/bin/velbrina.ini" ||
  fail "the dropped folder was not kept: $(cat "$work/bin/velbrina.ini")"
