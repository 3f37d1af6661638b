#!/usr/bin/env bash
# The real window on a real X server, as a user steps through its draws:
# three draws from three folders, typed into the folder field; the field's
# list (Alt+Down) of the folders drawn from, newest first; Alt+Left twice and
# Alt+Right once, and the execute button, whose action "copy the path" must
# put the path shown on the clipboard, where another X client reads it.
#
# Usage: window_steps_e2e.sh VELBRINA TEXTS_LIBRARY [SCREENSHOT.png]
# The library, preloaded, writes what the windows show to a file.
set -euo pipefail

velbrina=$1
texts=$2
shot=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server

tree=$work/tree
mkdir -p "$work/bin" "$tree/one" "$tree/two" "$tree/three"
cp "$velbrina" "$work/bin/velbrina"
for name in one/a two/b three/c; do
  printf '%s\n' "$name" >"$tree/$name.txt"
done
printf '%s\n' '[WindowData]' 'ObjectPath=' 'SearchSubFolder=0' 'WildCard=*.txt' \
  'FileAction=4' 'AutoAction=0' >"$work/bin/velbrina.ini"
export VELBRINA_TEST_TEXTS=$work/texts

LD_PRELOAD=$texts "$work/bin/velbrina" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_window Velbrina)

tab=$'\t'
# Waits, at most 20 s, until a line of what the windows show is exactly $1.
wait_shown() {
  for _ in $(seq 400); do
    grep -qxF "$1" "$work/texts" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
    sleep 0.05
  done
  fail "never shown: $1; shown: $(cat "$work/texts" 2>/dev/null)"
}

# The folder field has the focus when the window opens; each draw is typed
# into it, over what it holds, and Return draws.
for name in one two three; do
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 5 "$tree/$name"
  xdotool key --window "$window" Return
  wait_shown "edit$tab$tree/$name/$(basename "$(ls "$tree/$name")")"
done

# The second of the list, newest first, is the second folder drawn from.
xdotool key --window "$window" alt+Down
wait_menu "$window"
xdotool key Down Down Return
wait_shown "edit$tab$tree/two"

xdotool key --window "$window" alt+Left
wait_shown "label${tab}3件中2件目の引いたファイル: b.txt"
xdotool key --window "$window" alt+Left
wait_shown "label${tab}3件中1件目の引いたファイル: a.txt"
xdotool key --window "$window" alt+Right
wait_shown "label${tab}3件中2件目の引いたファイル: b.txt"
wait_shown "edit$tab$tree/two/b.txt"
[[ -z $(xclip -o -selection clipboard 2>/dev/null) ]] || fail "a step copied without the button"

# The window is 275 x 177 dialog units and has no frame without a window
# manager; the execute button is at 234, 134, 27 x 14 units.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH * 2475 / 2750)) $((HEIGHT * 1410 / 1770)) click 1
copied=
for _ in $(seq 100); do
  copied=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ -n $copied ]] && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.1
done
[[ $copied == "$tree/two/b.txt" ]] || fail "the clipboard holds '$copied', not the draw shown"
[[ -z $shot ]] || screenshot "$shot"
quit
echo "copied: $copied"
