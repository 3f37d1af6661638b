#!/usr/bin/env bash
# Makes the README's pictures of the window, docs/window-ja.png and
# docs/window-en.png, from the program itself: built, started on an X server
# of its own under a window manager that draws its frame, a file drawn from a
# small music folder, and the screen taken. Run it again after a change to
# the window or its texts. Needs no display; touches no desktop and no home.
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
for file in "Live/01 Opening.ogg" "Live/03 Night Train.mp3" "Studio/Blue Hour.flac" \
  "Studio/Harbour Lights.mp3" "Studio/Slow River.ogg" "Studio/cover.jpg"; do
  mkdir -p "$music/${file%/*}"
  printf 'music\n' >"$music/$file"
done
# A copy of the program with its catalogues where it looks for them, beside
# which its settings file names the folder.
mkdir "$work/bin"
cp "$root/build/app/velbrina" "$work/bin/velbrina"
cp -r "$root/build/share" "$work/share"

# take LOCALE NAME: the window in LOCALE after one draw, as docs/window-NAME.png.
take() {
  printf '%s\n' '[WindowData]' "ObjectPath=$shown" SearchSubFolder=1 \
    'WildCard=*.mp3; *.ogg; *.flac' FileAction=0 AutoAction=0 >"$work/bin/velbrina.ini"
  LOCPATH=$locales LANGUAGE= LC_ALL=$1 LANG=$1 "${launcher[@]}" "$work/bin/velbrina" \
    >"$work/out.log" 2>&1 &
  pid=$!
  local window
  window=$(wait_window Velbrina)
  xdotool key --window "$window" Return
  # A walk of six files ends at once; the status line is drawn just after.
  sleep 1
  screenshot "$root/docs/window-$2.png"
  quit
}

mkdir -p "$root/docs"
take ja_JP.UTF-8 ja
take en_US.UTF-8 en
echo "screenshots: docs/window-ja.png docs/window-en.png" >&2
