#!/usr/bin/env bash
# velbrina on a real X server, without the automatic action: type a folder
# that holds one file, Return draws, and a click of the execute button "実行"
# runs the chosen action. "Copy the file" puts the file on the clipboard, where
# xclip reads its URI in the forms that file managers paste; "open the folder"
# hands the file's folder, with its closing '/', to xdg-open, which gives it to
# a recorder.
#
# Usage: execute_button_e2e.sh VELBRINA
# Starts an X server of its own.
set -euo pipefail

velbrina=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server

# shellcheck source=tests/e2e/lib/xdg_recorder.sh
. "$here/lib/xdg_recorder.sh"
xdg_recorder_setup "$work"
# No session bus of a desktop is reached.
unset DBUS_SESSION_BUS_ADDRESS

mkdir -p "$work/bin" "$work/tree"
cp "$velbrina" "$work/bin/velbrina"
file="$work/tree/a b.txt"
printf 'one\n' >"$file"
uri="file://$work/tree/a%20b.txt"

# The darkest pixel of the execute button's middle, 0 (black) to 100 (white):
# an enabled caption is drawn in the text colour, a disabled one in grey.
button_darkest() {
  /usr/bin/import -window "$window" -crop "$look_box" +repage -colorspace Gray \
    -format '%[fx:int(100*minima)]' info:
}

# Waits, at most 10 s, for the button to look enabled (1) or disabled (0).
wait_button() {
  local darkest
  for _ in $(seq 100); do
    darkest=$(button_darkest)
    if [[ $1 -eq 1 ]]; then
      ((darkest < 30)) && return
    else
      ((darkest >= 50 && darkest < 95)) && return
    fi
    kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
    sleep 0.1
  done
  fail "the execute button did not look $([[ $1 -eq 1 ]] && echo enabled || echo disabled) (darkest $darkest)"
}

# Starts velbrina with the action and no automatic action, draws from the tree
# and waits until the execute button is enabled; $point is then its middle.
start_and_draw() {
  printf '[WindowData]\nObjectPath=\nSearchSubFolder=0\nWildCard=*\nFileAction=%s\nAutoAction=0\n' \
    "$1" >"$work/bin/velbrina.ini"
  "$work/bin/velbrina" >"$work/out.log" 2>&1 &
  pid=$!
  window=$(wait_window Velbrina)

  # The window is 275 x 177 dialog units and has no frame without a window
  # manager; the button is at 234, 134, 27 x 14 units.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local left=$((WIDTH * 234 / 275)) right=$((WIDTH * 261 / 275))
  local top=$((HEIGHT * 134 / 177)) bottom=$((HEIGHT * 148 / 177))
  point="$(((left + right) / 2)) $(((top + bottom) / 2))"
  look_box="$(((right - left) / 2))x$(((bottom - top) / 2))+$(((3 * left + right) / 4))+$(((3 * top + bottom) / 4))"
  # Painted, and disabled until a file is drawn.
  wait_button 0

  # The folder field has the keyboard focus when the window opens; Return
  # clicks the draw button.
  xdotool type --window "$window" --delay 5 "$work/tree"
  xdotool key --window "$window" Return
  wait_button 1
}

click_execute() {
  # shellcheck disable=SC2086 # $point is the two coordinates
  xdotool mousemove --window "$window" $point click 1
}

read_clipboard() {
  xclip -o -selection clipboard -t "$1" 2>/dev/null || true
}

# Copy the file (action 5).
start_and_draw 5
[[ -z $(read_clipboard text/uri-list) ]] || fail "the draw copied without the execute button"
click_execute
for _ in $(seq 100); do
  [[ -n $(read_clipboard text/uri-list) ]] && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.1
done
# Read into files: the bytes are compared whole, line ends included.
read_clipboard text/uri-list >"$work/uri-list"
read_clipboard x-special/gnome-copied-files >"$work/gnome"
printf '%s\r\n' "$uri" | cmp -s - "$work/uri-list" ||
  fail "text/uri-list is '$(od -c "$work/uri-list")', not $uri"
printf 'copy\n%s' "$uri" | cmp -s - "$work/gnome" ||
  fail "x-special/gnome-copied-files is '$(od -c "$work/gnome")', not copy of $uri"
quit

# Open the folder (action 1).
start_and_draw 1
[[ -z $(xdg_recorder_finished) ]] || fail "the draw opened something without the execute button"
click_execute
records=
for _ in $(seq 100); do
  records=$(xdg_recorder_finished)
  [[ -n $records ]] && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.1
done
[[ -n $records ]] || fail "xdg-open handed nothing to the recorder"
[[ $records != *$'\n'* ]] || fail "more than one open for one click: $records"
mapfile -d '' call <"$VELBRINA_RECORDS/$records"
[[ ${#call[@]} -eq 2 ]] || fail "the recorder got ${#call[@]} fields: ${call[*]}"
[[ ${call[1]} == "$work/tree/" ]] || fail "the recorder got '${call[1]}', not '$work/tree/'"
quit

echo "ok"
