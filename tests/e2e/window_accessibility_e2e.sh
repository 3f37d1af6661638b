#!/usr/bin/env bash
# velbrina's window as a screen reader meets it, in Japanese and in English:
# the real program on an X server of its own with its accessibility on, read
# through the accessibility bus by window_accessibility.py as a screen reader
# reads it.
#
# Usage: window_accessibility_e2e.sh VELBRINA
set -euo pipefail

velbrina=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/accessibility_bus.sh
. "$here/lib/accessibility_bus.sh"
own_x_server
own_accessibility_bus

mkdir -p "$work/bin" "$work/tree"
cp "$velbrina" "$work/bin/velbrina"
# The catalogues where the copy looks for them, as beside the built program.
ln -s "$(cd "$(dirname "$velbrina")/.." && pwd)/share" "$work/share"
echo song >"$work/tree/song.mp3"
printf '%s\n' '[WindowData]' "ObjectPath=$work/tree" 'WildCard=*.mp3' >"$work/bin/velbrina.ini"
export XDG_STATE_HOME=$work/state QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# read LOCALE WILDCARD_NAME ACTION_NAME RESULT_START: one run of the window.
read_window() {
  LC_ALL=$1 "$work/bin/velbrina" >"$work/out.log" 2>&1 &
  pid=$!
  LC_ALL=$1 /usr/bin/python3 "$here/window_accessibility.py" "$2" "$3" "$4" ||
    fail "in $1: $(cat "$work/out.log")"
  quit
}
read_window C.UTF-8 "ワイルドカード" "引いたファイルに行う操作" "1のファイルを発見"
read_window en_US.UTF-8 "Wildcards:" "Action on the drawn file" "Files found: 1 "
