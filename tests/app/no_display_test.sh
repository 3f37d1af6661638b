#!/usr/bin/env bash
# no_display_test.sh VELBRINA: without a display it can reach, velbrina says in
# one line of its own language that it needs a graphical session, and exits 1
# (Qt alone would abort, advising a reinstall).
set -euo pipefail
# shellcheck source=tests/support/script_test.sh
. "$(dirname "$0")/../support/script_test.sh"
velbrina=$1

# An X display that no server holds: no socket and no lock file for it.
display=4000
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do ((display += 1)); done

japanese='velbrina: ウィンドウを開けません: グラフィカルなセッション (X11 か Wayland) の中で起動してください'
english='velbrina: cannot open its window: start it in a graphical session (X11 or Wayland)'
# name | environment (beyond no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM)
cases=(
  "no display at all|"
  "an X display nobody serves|DISPLAY=:$display"
  "the X platform asked for, no server|QT_QPA_PLATFORM=xcb DISPLAY=:$display"
  "a Wayland session without its compositor|WAYLAND_DISPLAY=velbrina-no-compositor XDG_SESSION_TYPE=wayland"
  "Wayland asked for, no compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=velbrina-no-compositor"
)
for row in "${cases[@]}"; do
  name=${row%%|*}
  read -r -a environment <<<"${row#*|}"
  for language in C.UTF-8 en_US.UTF-8; do
    expected=$japanese
    [[ $language == C.UTF-8 ]] || expected=$english
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL=$language \
      "${environment[@]}" "$velbrina" >"$work/out" 2>"$work/err" </dev/null || status=$?
    ((status == 1)) || fail "$name ($language): exit $status: $(cat "$work/err")"
    [[ ! -s $work/out ]] || fail "$name ($language): printed on stdout: $(cat "$work/out")"
    [[ $(cat "$work/err") == "$expected" ]] || fail "$name ($language): said: $(cat "$work/err")"
  done
done
echo "no_display: all checks passed"
