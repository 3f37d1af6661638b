#!/usr/bin/env bash
# velbrina under a window manager (openbox, which draws real frames): the
# window's frame, title bar included, is centred on the screen, not its
# client area; and with Alt+Space taken by the window manager, Shift+F10 and
# the Menu key on a check box open the program's own system menu, whose
# about entry opens the about box.
#
# Usage: window_frame_e2e.sh VELBRINA [SCREENSHOT.png]
# Starts an X server of its own.
set -euo pipefail

velbrina=$1
shot=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server
own_window_manager
mkdir -p "$work/bin"
cp "$velbrina" "$work/bin/velbrina"

"$work/bin/velbrina" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_window Velbrina)

# The frame's gaps to the screen's edges, from the client area and the
# extents that openbox puts around it; seen says what was measured.
gaps=
seen="no frame extents yet"
measure_frame() {
  local X Y WIDTH HEIGHT info extents left right top bottom fx fy fw fh
  # xwininfo gives the client's place on the screen as it is; xdotool's
  # getwindowgeometry adds the frame to it again for some window gravities.
  info=$(xwininfo -id "$window")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [[ -n $extents ]] || return 0
  IFS=, read -r left right top bottom <<<"$extents"
  fx=$((X - left)) fy=$((Y - top)) fw=$((WIDTH + left + right)) fh=$((HEIGHT + top + bottom))
  gaps="$fx $((1280 - fx - fw)) $fy $((1024 - fy - fh))"
  seen="frame ${fw}x$fh at $fx,$fy (client ${WIDTH}x$HEIGHT at $X,$Y, extents $extents)"
}
# Left and right gaps, top and bottom gaps, equal to a pixel of rounding.
centred() {
  local l r t b
  [[ -n $gaps ]] || return 1
  read -r l r t b <<<"$gaps"
  ((l - r <= 1 && r - l <= 1 && t - b <= 1 && b - t <= 1))
}

# The window manager frames the window after it appears; the program then
# centres the frame.
for _ in $(seq 100); do
  measure_frame
  centred && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.1
done
centred || fail "the frame is not centred on the 1280x1024 screen: $seen"

if [[ -n $shot ]]; then
  /usr/bin/import -window root "$shot"
fi

# The folder field has the focus at first; two tabs on, past the browse
# button, the subfolder check box.
xdotool key --window "$window" Tab Tab
for key in shift+F10 Menu; do
  xdotool key --window "$window" "$key"
  wait_menu "$window"
  xdotool key a
  wait_window 'ﾊﾞｰｼﾞｮﾝ情報' >/dev/null
  xdotool key Escape
  wait_gone 'ﾊﾞｰｼﾞｮﾝ情報'
done
# The main window has the focus again. Escape sent to it by its id would send
# the key's release to a window that the press has already closed.
quit
echo "$seen"
