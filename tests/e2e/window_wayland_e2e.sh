#!/usr/bin/env bash
# velbrina under Wayland (weston, with a seat), driven through the
# accessibility bus and the compositor's keyboard and pointer. "first": a
# first start, with the app id that the compositor is told and the about and
# options boxes opened from the keyboard's system menu. "draws": a start with
# stored settings, draws with and without the search lock, and a search
# stopped while it runs. "steps": back and forward through three draws, and
# the execute button's copy of the path shown, as another Wayland client
# (wl-paste) reads it. Escape ends each run, which writes the settings beside
# the executable.
#
# Usage: window_wayland_e2e.sh VELBRINA HOLD_LIBRARY first|draws|steps [SHOT_FOLDER]
# HOLD_LIBRARY, preloaded, holds the walk at a folder. With SHOT_FOLDER,
# screenshots of the window, the about box, the options and a draw go there.
set -euo pipefail

velbrina=$1
hold=$2
part=$3
export VELBRINA_TEST_SHOTS=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/wayland.sh
. "$here/lib/wayland.sh"
own_wayland_desktop

mkdir -p "$work/bin" "$work/elsewhere"
cp "$velbrina" "$work/bin/velbrina"
step() {
  /usr/bin/python3 "$here/window_wayland.py" "$@" || fail "step $1"
}

first() {
  local expected
  cd "$work/elsewhere"
  start_on_wayland
  cd "$work"
  step first-start
  wait_exit
  grep -qE '^\[[0-9. ]+\] +-> xdg_toplevel@[0-9]+\.set_app_id\("org\.velbrina\.Velbrina"\)$' \
    "$work/out.log" || fail "the app id was never set: $(grep -m3 set_app_id "$work/out.log")"
  [[ ! -e $work/elsewhere/velbrina.ini ]] || fail "velbrina.ini written into the current folder"
  expected=$'[WindowData]\nObjectPath=\nSearchSubFolder=0\nWildCard=*\nFileAction=0\nAutoAction=0'
  [[ $(cat "$work/bin/velbrina.ini") == "$expected" ]] ||
    fail "unexpected settings: $(cat "$work/bin/velbrina.ini")"
}

draws() {
  local tree expected name
  tree=$work/tree
  mkdir -p "$tree/hold" "$tree/more/deeper"
  for name in a.txt b.txt skip.bin; do
    printf '%s\n' "$name" >"$tree/$name"
  done
  printf '%s\n' '[WindowData]' "ObjectPath=$tree" 'SearchSubFolder=1' 'WildCard=*.txt' \
    'FileAction=1' 'AutoAction=0' >"$work/bin/velbrina.ini"
  start_on_wayland
  step set-up-start "$tree"
  # Subfolders are on, but no file lies below yet.
  step draw "$tree" 2
  step quit
  wait_exit
  expected=$'[WindowData]\nObjectPath='"$tree"$'\nSearchSubFolder=1\nWildCard=*.txt\nFileAction=1\nAutoAction=0'
  [[ $(cat "$work/bin/velbrina.ini") == "$expected" ]] ||
    fail "settings not kept: $(cat "$work/bin/velbrina.ini")"

  # The held folder is listed with one still to come, which a stop leaves out.
  for name in hold/c.txt more/d.txt more/deeper/e.txt; do
    printf '%s\n' "$name" >"$tree/$name"
  done
  mkfifo "$work/hold"
  start_on_wayland VELBRINA_TEST_HOLD_AT=hold VELBRINA_TEST_HOLD_FIFO="$work/hold" LD_PRELOAD="$hold"
  step stop "$work/hold"
  step quit
  wait_exit
}

steps() {
  local tree shown copied
  tree=$work/tree
  mkdir -p "$tree"
  for name in a.txt b.txt c.txt; do
    printf '%s\n' "$name" >"$tree/$name"
  done
  printf '%s\n' '[WindowData]' "ObjectPath=$tree" 'SearchSubFolder=0' 'WildCard=*.txt' \
    'FileAction=4' 'AutoAction=0' '[Options]' 'NoRepeat=1' >"$work/bin/velbrina.ini"
  start_on_wayland
  shown=$(/usr/bin/python3 "$here/window_wayland.py" steps) || fail "step steps"
  copied=
  for _ in $(seq 200); do
    copied=$(wl-paste --no-newline --type text/plain 2>/dev/null) && [[ -n $copied ]] && break
    sleep 0.05
  done
  [[ $copied == "$shown" ]] || fail "the clipboard holds '$copied', not the draw shown '$shown'"
  step quit
  wait_exit
}

case $part in
first | draws | steps) "$part" ;;
*) fail "no part $part" ;;
esac
echo ok
