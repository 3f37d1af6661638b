#!/usr/bin/env bash
# The real program on a real X server: type a folder, press Return to draw, and
# the automatic action "copy the path" must put the drawn file's path on the
# clipboard, where another X client reads it. Escape then ends the program,
# which writes its settings beside the executable.
#
# Usage: draw_copy_path_e2e.sh VELBRINA [SCREENSHOT.png]
# Starts an X server of its own, on a display number that the server picks, so
# that several such tests can run at once and no desktop is touched.
set -euo pipefail

velbrina=$1
shot=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server

mkdir -p "$work/bin" "$work/tree/a" "$work/tree/b/c"
cp "$velbrina" "$work/bin/velbrina"
printf 'one\n' >"$work/tree/a/one.txt"
printf 'two\n' >"$work/tree/b/c/two.txt"
printf 'skip\n' >"$work/tree/b/skip.bin"
cat >"$work/bin/velbrina.ini" <<'EOF'
[WindowData]
ObjectPath=
SearchSubFolder=1
WildCard=*.txt
FileAction=4
AutoAction=1
EOF

"$work/bin/velbrina" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_window Velbrina)

# The folder field has the keyboard focus when the window opens; Return clicks
# the draw button, and the completion copies the path at once.
xdotool type --window "$window" --delay 5 "$work/tree"
xdotool key --window "$window" Return

drawn=
for _ in $(seq 100); do
  drawn=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ -n $drawn ]] && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.1
done
case $drawn in
"$work/tree/a/one.txt" | "$work/tree/b/c/two.txt") ;;
*) fail "clipboard holds '$drawn', not a drawn file's path" ;;
esac

[[ -z $shot ]] || screenshot "$shot"

quit

ini=$work/bin/velbrina.ini
grep -qxF "ObjectPath=$work/tree" "$ini" || fail "folder not written: $(cat "$ini")"
grep -qxF "FileAction=4" "$ini" || fail "action not written: $(cat "$ini")"
grep -qxF "AutoAction=1" "$ini" || fail "auto-execute not written: $(cat "$ini")"
echo "drawn: $drawn"
