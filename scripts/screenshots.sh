#!/usr/bin/env bash
# Makes the README's pictures from the program itself, in Japanese and in
# English: the window after a draw (docs/window-LANG.png), the options dialog
# (docs/options-LANG.png), the message box that asks before a program is
# opened (docs/message-LANG.png), and the window with the preview of the drawn
# file on, for a picture (docs/preview-LANG.png) and for a song, whose facts it
# shows (docs/preview-facts-LANG.png). The program is built, started on an X server
# of its own under a window manager that draws its frames, and the screen is
# taken. Run it again after a change to the windows or their texts. Needs no
# display; touches no desktop and no home.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
"$root/scripts/build.sh" --target velbrina
# The locales the pictures are taken in, made without installing any.
locales=$root/build/tests/locales
"$root/tests/support/make_locales.sh" "$locales"

# shellcheck source=tests/e2e/lib/program_run.sh
. "$root/tests/e2e/lib/program_run.sh"
own_x_server
own_window_manager

# The folder drawn from is /home/me/Music, as in the README's examples, on a
# file system of the program's own in a mount namespace where the system lets
# us make one; elsewhere it is the folder itself, below /tmp.
music=$work/Music
shown=$music
launcher=()
namespace=(unshare -m)
[[ $(id -u) -eq 0 ]] || namespace=(unshare -r -m)
if "${namespace[@]}" true 2>/dev/null; then
  shown=/home/me/Music
  launcher=("${namespace[@]}" sh -c 'mount -t tmpfs tmpfs /home && mkdir /home/me &&
    cp -r "$0" /home/me/ && exec "$@"' "$music")
fi
for file in "Tools/setup.exe" "Live/01 Opening.ogg" "Live/03 Night Train.mp3" "Studio/Blue Hour.flac" \
  "Studio/Harbour Lights.mp3" "Studio/Slow River.ogg" "Studio/cover.jpg"; do
  mkdir -p "$music/${file%/*}"
  printf 'music\n' >"$music/$file"
done
# The cover is a picture; no thumbnail cache but an empty one of our own.
/usr/bin/convert -size 640x480 gradient:'#f4a261-#264653' "$music/Studio/cover.jpg"
# A copy of the program with its catalogues where it looks for them, beside
# which its settings file names the folder.
mkdir "$work/bin"
cp "$root/build/app/velbrina" "$work/bin/velbrina"
cp -r "$root/build/share" "$work/share"

# shoot WINDOW FILE: the screen, cut to WINDOW with the frame that the window
# manager draws around it.
shoot() {
  local x y width height left right top bottom
  read -r x y width height < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  /usr/bin/import -window root "$work/root.png"
  /usr/bin/convert "$work/root.png" \
    -crop "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))" \
    +repage "$2"
}

# start LOCALE FOLDER WILDCARD AUTO [OPTION]...: the program in LOCALE on
# FOLDER, the action "open the file", run after each draw when AUTO is 1, with
# the options given ("ShowPreview=1"); window is its window's id once it shows.
start() {
  printf '%s\n' '[WindowData]' "ObjectPath=$2" SearchSubFolder=1 "WildCard=$3" FileAction=0 \
    "AutoAction=$4" '[Options]' "${@:5}" >"$work/bin/velbrina.ini"
  LOCPATH=$locales LANGUAGE= LC_ALL=$1 LANG=$1 "${launcher[@]}" "$work/bin/velbrina" \
    >"$work/out.log" 2>&1 &
  pid=$!
  window=$(wait_window Velbrina)
}

# take LOCALE NAME OPTIONS MESSAGE: the window in LOCALE after one draw, as
# docs/window-NAME.png; the options dialog, titled OPTIONS, opened from the
# window's menu (Shift+F10 on the browse button, then its access key O), as
# docs/options-NAME.png; and the question a drawn program asks, titled
# MESSAGE, as docs/message-NAME.png.
take() {
  local dialog
  start "$1" "$shown" '*.mp3; *.ogg; *.flac' 0
  xdotool key --window "$window" Return
  # A walk of six files ends at once; the status line is drawn just after.
  sleep 1
  screenshot "$root/docs/window-$2.png"
  xdotool key --window "$window" Tab shift+F10
  wait_menu "$window"
  xdotool key o
  dialog=$(wait_window "$3")
  sleep 0.5
  shoot "$dialog" "$root/docs/options-$2.png"
  xdotool key Escape
  wait_gone "$3"
  quit
  start "$1" "$shown/Tools" '*.exe' 1
  xdotool key --window "$window" Return
  dialog=$(wait_window "$4")
  sleep 0.5
  shoot "$dialog" "$root/docs/message-$2.png"
  # No: nothing is opened.
  xdotool key Escape
  wait_gone "$4"
  quit
  start "$1" "$shown/Studio" '*.jpg' 0 ShowPreview=1
  xdotool key --window "$window" Return
  # The picture is decoded on the preview's thread just after the draw.
  sleep 1
  screenshot "$root/docs/preview-$2.png"
  quit
  start "$1" "$shown/Studio" '*.flac' 0 ShowPreview=1
  xdotool key --window "$window" Return
  sleep 1
  screenshot "$root/docs/preview-facts-$2.png"
  quit
}

mkdir -p "$root/docs"
take ja_JP.UTF-8 ja オプション 実行ファイルを開く確認
take en_US.UTF-8 en Options 'Open Executable File\?'
echo "screenshots: docs/{window,options,message,preview,preview-facts}-{ja,en}.png" >&2
