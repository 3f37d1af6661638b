#!/usr/bin/env bash
# The installed file-manager entries and the launcher's action, each filled in
# as its host fills it in (fill_exec.py): for every hostile folder name (blanks,
# quotes, $(...), a leading -, bytes that are no UTF-8, a line break, field
# codes) the host starts exactly velbrina --draw -- FOLDER, the program of the
# prefix, and runs nothing else; started for real, each entry's window draws
# from its folder at once (the automatic action puts the drawn file on the
# clipboard, read as another X client reads it).
#
# Usage: file_manager_entries_e2e.sh BUILD_FOLDER
# Starts an X server of its own.
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"
own_x_server

prefix=$work/prefix
install_build "$build" "$prefix"
share=$prefix/share
program=$prefix/bin/velbrina
id=org.velbrina.Velbrina
fill=("$here/fill_exec.py")
export HOME=$work/home XDG_STATE_HOME=$work/state
mkdir -p "$HOME"
# A moved install keeps its settings beside itself: copy the drawn file. Made
# read-only, so that no close writes it: a folder whose name holds a line break
# cannot be stored there, and the close would say so.
printf '[WindowData]\nWildCard=*\nFileAction=5\nAutoAction=1\n' >"$prefix/bin/velbrina.ini"
chmod a-w "$prefix/bin/velbrina.ini"

# HOST FILE [GROUP]: one entry and how its host reads it.
entries=(
  "desktop-action|$share/kio/servicemenus/$id.desktop|Desktop Action drawHere"
  "desktop-action|$share/Thunar/sendto/$id.desktop|Desktop Entry"
  "quoted-line|$share/nemo/actions/$id.nemo_action|Nemo Action"
  "quoted-line|$share/nemo/actions/$id.background.nemo_action|Nemo Action"
  "quoted-line|$share/file-manager/actions/$id.desktop|X-Action-Profile folder"
  "nautilus-file|$share/nautilus-python/extensions/velbrina.py"
  "nautilus-background|$share/nautilus-python/extensions/velbrina.py"
  "nautilus-file-3|$share/nautilus-python/extensions/velbrina.py"
  "nautilus-background-3|$share/nautilus-python/extensions/velbrina.py"
)
names=(
  "with  blanks "
  "quote's \"double\" \`tick\`"
  "\$(touch $work/ran)"
  "-x"
  $'bytes \xff\xfe'
  $'line\nbreak'
  "100%f %F %P %U"
  "; touch $work/ran &|<>*"
)
for name in "${names[@]}"; do
  mkdir -p "$work/folders/$name"
  printf 'drawn\n' >"$work/folders/$name/song.txt"
done

# HOST FILE [GROUP]: the entry's fields, into host, file and group.
fields() { IFS='|' read -r host file group <<<"$1"; }

folders=()
for name in "${names[@]}"; do
  folders+=("$work/folders/$name")
done
for entry in "${entries[@]}"; do
  fields "$entry"
  /usr/bin/python3 "${fill[@]}" --check "$program --draw" "$host" "$file" ${group:+"$group"} \
    "${folders[@]}" || fail "$entry starts another command"
done
[[ ! -e $work/ran ]] || fail "a folder's name was run as a command"

# The launcher's action draws from the stored folder: no folder argument.
/usr/bin/python3 "${fill[@]}" --check "velbrina --draw" desktop-action \
  "$share/applications/$id.desktop" "Desktop Action draw-again" || fail "Draw Again starts another command"

# The URI on the clipboard of the file drawn, as a path.
clipboard_path() {
  xclip -o -selection clipboard -t text/uri-list 2>/dev/null |
    /usr/bin/python3 -c 'import sys, urllib.parse, os
uri = sys.stdin.buffer.read().split(b"\r\n")[0]
if uri.startswith(b"file://"):
    sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(uri[7:]))'
}

# Whether the process runs. The host's launcher is gone by then: whoever
# inherits the process may take a while to reap it, and an ended one that is
# not reaped yet (a zombie) has ended all the same.
running() {
  local state
  state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}

# Each entry started for real on a name of its own, and each name met.
for i in "${!entries[@]}"; do
  name=${names[$((i % ${#names[@]}))]}
  folder=$work/folders/$name
  fields "${entries[$i]}"
  # Emptied first, so that an earlier window's draw cannot pass for this one's.
  printf '' | xclip -selection clipboard
  /usr/bin/python3 "${fill[@]}" --run "$host" "$file" ${group:+"$group"} "$folder"
  drawn=
  for _ in $(seq 200); do
    drawn=$(clipboard_path)
    [[ $drawn == "$folder/song.txt" ]] && break
    sleep 0.1
  done
  [[ $drawn == "$folder/song.txt" ]] || fail "${entries[$i]} on '$name' drew '$drawn'"
  window=$(wait_window Velbrina)
  pid=$(xdotool getwindowpid "$window")
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  for _ in $(seq 400); do
    running "$pid" || break
    sleep 0.05
  done
  ! running "$pid" || fail "the window of ${entries[$i]} did not close"
  pid=
done
echo ok
