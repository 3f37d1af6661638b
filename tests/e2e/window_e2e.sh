#!/usr/bin/env bash
# velbrina on a real X server: the main window opens, Alt+Space and the about
# entry's access key open the about box, Escape closes the about box and then
# the program, which exits with 0 and writes its settings beside its
# executable, not into the folder it was started from.
#
# Usage: window_e2e.sh VELBRINA [SHOT_FOLDER]
# With SHOT_FOLDER, screenshots of the window and of the about box go there.
# Starts an X server of its own.
set -euo pipefail

velbrina=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server

mkdir "$work/bin" "$work/elsewhere"
cp "$velbrina" "$work/bin/velbrina"
(cd "$work/elsewhere" && exec "$work/bin/velbrina") >"$work/out.log" 2>&1 &
pid=$!

main=$(wait_window Velbrina)
shot window

xdotool key --window "$main" alt+space
wait_menu "$main"
xdotool key a
wait_window 'ﾊﾞｰｼﾞｮﾝ情報' >/dev/null
shot about
xdotool key Escape
wait_gone 'ﾊﾞｰｼﾞｮﾝ情報'
kill -0 "$pid" 2>/dev/null || fail "Escape in the about box ended the program"

quit

[[ -f $work/bin/velbrina.ini ]] || fail "no velbrina.ini beside the executable"
[[ ! -e $work/elsewhere/velbrina.ini ]] || fail "velbrina.ini written into the current folder"
expected=$'[WindowData]\nObjectPath=\nSearchSubFolder=0\nWildCard=*\nFileAction=0\nAutoAction=0'
[[ $(cat "$work/bin/velbrina.ini") == "$expected" ]] ||
  fail "unexpected settings: $(cat "$work/bin/velbrina.ini")"
echo "ok"
