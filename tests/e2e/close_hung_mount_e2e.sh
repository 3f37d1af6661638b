#!/usr/bin/env bash
# A close while the walk hangs in the kernel: the folder searched is a FUSE
# mount whose folder "hung" never opens, as a network mount that stops
# answering. Escape must still end the program, within a few seconds, with
# exit status 0 and the settings written; the close used to wait for the walk
# for ever. Then the same with the folder field's completion held there, on
# its own thread, by a path typed into the hung folder.
#
# Usage: close_hung_mount_e2e.sh VELBRINA HUNG_MOUNT
# HUNG_MOUNT is the FUSE file system (hung_mount.c). Needs /dev/fuse and the
# right to mount (root); skipped (77) without them.
set -euo pipefail

velbrina=$1
hung_mount=$2
here=$(cd "$(dirname "$0")" && pwd)
[[ -c /dev/fuse && $(id -u) == 0 ]] || {
  echo "skipped: no /dev/fuse, or not root"
  exit 77
}
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"

# shellcheck source=tests/e2e/lib/hung_mount.sh
. "$here/lib/hung_mount.sh"

mount=$work/mount
mkdir -p "$work/bin" "$work/source/hung"
printf 'a\n' >"$work/source/a.txt"
printf 'b\n' >"$work/source/hung/b.txt"
start_hung_mount "$hung_mount" "$work/source" "$mount"

own_x_server
cp "$velbrina" "$work/bin/velbrina"
# Two of the five keys only: the close must write all five.
printf '%s\n' '[WindowData]' "ObjectPath=$mount" 'SearchSubFolder=1' >"$work/bin/velbrina.ini"
"$work/bin/velbrina" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_window Velbrina)

# Return clicks the draw button; the walk lists the mount, then hangs in "hung".
xdotool key --window "$window" Return
for _ in $(seq 200); do
  grep -qs hung "$work/fuse.log" && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.05
done
grep -qs hung "$work/fuse.log" || fail "the walk never reached the hung folder"

xdotool key Escape
started=$(date +%s%N)
timeout 10 tail --pid="$pid" -f /dev/null || fail "the close did not end the program"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "velbrina exited with $status: $(cat "$work/out.log")"

expected=$(printf '%s\n' '[WindowData]' "ObjectPath=$mount" 'SearchSubFolder=1' 'WildCard=*' \
  'FileAction=0' 'AutoAction=0')
[[ $(cat "$work/bin/velbrina.ini") == "$expected" ]] ||
  fail "settings not written at the close: $(cat "$work/bin/velbrina.ini")"

# The completion lists the folder of what is typed: "hung" holds it.
"$work/bin/velbrina" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_window Velbrina)
opened=$(grep -c hung "$work/fuse.log")
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" --delay 5 "$mount/hung/b"
for _ in $(seq 200); do
  (($(grep -c hung "$work/fuse.log") > opened)) && break
  kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
  sleep 0.05
done
(($(grep -c hung "$work/fuse.log") > opened)) || fail "the completion never listed the hung folder"
xdotool key Escape
timeout 10 tail --pid="$pid" -f /dev/null || fail "the close did not end the program while completing"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "velbrina exited with $status while completing: $(cat "$work/out.log")"
grep -qxF "ObjectPath=$mount/hung/b" "$work/bin/velbrina.ini" ||
  fail "the typed folder not written at the close: $(cat "$work/bin/velbrina.ini")"
echo "ended ${elapsed_ms} ms after Escape, and again while completing"
