#!/usr/bin/env bash
# The automatic copy after a draw under Wayland, as another Wayland client
# (wl-paste) reads the clipboard while the program runs: with "path", the
# drawn file's path as text and nothing else; with "file", the file in the
# forms that file managers paste, byte for byte, and nothing else.
#
# Usage: clipboard_wayland_e2e.sh VELBRINA path|file
# A compositor of its own for each: a selection offered without an input
# event of its own is taken only while no other client holds the clipboard.
set -euo pipefail

velbrina=$1
form=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/wayland.sh
. "$here/lib/wayland.sh"
own_wayland_desktop

tree=$work/tree
mkdir -p "$work/bin" "$tree"
cp "$velbrina" "$work/bin/velbrina"
file="$tree/drawn #1.txt"
printf 'one\n' >"$file"
case $form in
path) action=4 ;;
file) action=5 ;;
*) fail "no form $form" ;;
esac
printf '%s\n' '[WindowData]' "ObjectPath=$tree" 'SearchSubFolder=0' 'WildCard=*.txt' \
  "FileAction=$action" 'AutoAction=1' >"$work/bin/velbrina.ini"
start_on_wayland
drawn=$(/usr/bin/python3 "$here/window_wayland.py" draw-once) || fail "no draw"
[[ $drawn == "$file" ]] || fail "drew $drawn"

# The copy follows the completion; the clipboard is read while the program
# holds it, as it empties when the program ends.
types=
for _ in $(seq 200); do
  types=$(wl-paste --list-types 2>/dev/null | sort) && [[ -n $types ]] && break
  sleep 0.05
done
# Each form's bytes against the expected, in files, so that zero bytes count.
expect_form() {
  local type=$1
  wl-paste --no-newline --type "$type" >"$work/got" || fail "no $type: $(cat "$work/out.log")"
  cmp -s "$work/got" "$work/want" ||
    fail "$type holds $(od -c "$work/got" | head -4), not $(od -c "$work/want" | head -4)"
}
uri="file://${tree// /%20}/drawn%20%231.txt"
if [[ $form == path ]]; then
  [[ $types == $'text/plain\ntext/plain;charset=utf-8' ]] || fail "the path's forms: $types"
  printf '%s' "$file" >"$work/want"
  expect_form text/plain
  expect_form 'text/plain;charset=utf-8'
else
  [[ $types == $'application/x-kde-cutselection\ntext/uri-list\nx-special/gnome-copied-files' ]] ||
    fail "the file's forms: $types"
  printf '%s\r\n' "$uri" >"$work/want"
  expect_form text/uri-list
  printf 'copy\n%s' "$uri" >"$work/want"
  expect_form x-special/gnome-copied-files
  printf '0' >"$work/want"
  expect_form application/x-kde-cutselection
fi
/usr/bin/python3 "$here/window_wayland.py" quit || fail "no quit"
wait_exit
echo "$types"
