#!/usr/bin/env bash
# scripts/wayland-screenshots.sh [FOLDER]: pictures of the window under
# Wayland, taken by weston itself (its screenshot protocol): built, started on
# weston's desktop shell of its own, a file drawn from a small music folder,
# then the system menu and the about box opened from the keyboard, in
# Japanese and in English. They go to FOLDER (build/wayland-shots by default)
# as window-LANG.png and about-LANG.png, to be looked at after a change to the
# window, its texts or its plugins. Needs no display; touches no desktop and
# no home.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$(realpath -m "${1:-$root/build/wayland-shots}")
"$root/scripts/setup.sh" test
"$root/scripts/build.sh" --target velbrina
locales=$root/build/tests/locales
"$root/tests/support/make_locales.sh" "$locales"

# shellcheck source=tests/e2e/lib/program_run.sh
. "$root/tests/e2e/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/wayland.sh
. "$root/tests/e2e/lib/wayland.sh"
own_wayland_desktop desktop-shell.so

music=$work/Music
for file in "Live/01 Opening.ogg" "Studio/Blue Hour.flac" "Studio/Slow River.ogg"; do
  mkdir -p "$music/${file%/*}"
  printf 'music\n' >"$music/$file"
done
mkdir -p "$work/bin" "$shots"
cp "$root/build/app/velbrina" "$work/bin/velbrina"
cp -r "$root/build/share" "$work/share"

# take LOCALE NAME: the window in LOCALE after one draw, its system menu and
# its about box.
take() {
  printf '%s\n' '[WindowData]' "ObjectPath=$music" SearchSubFolder=1 \
    'WildCard=*.mp3; *.ogg; *.flac' FileAction=0 AutoAction=0 >"$work/bin/velbrina.ini"
  start_on_wayland LOCPATH="$locales" LANGUAGE= LC_ALL="$1" LANG="$1"
  VELBRINA_TEST_SHOTS=$shots /usr/bin/python3 - "$root/tests/e2e/lib" "$2" <<'PY' ||
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
from accessible_windows import (  # noqa: E402
    control, keys, open_menu, shot, text_of, wait_active, wait_for, window, windows,
)

name = sys.argv[2]
main = window("Velbrina")
wait_active(main)
# Enter draws; the walk of three files ends at once.
keys("Return")
status = control(main, "status bar")
wait_for(lambda: text_of(status), "the status line")
shot(f"window-{name}")
# The folder field has the focus, whose own menu Shift+F10 would open.
open_menu("alt+space")
shot(f"menu-{name}")
keys("a")
wait_for(lambda: len(windows()) > 1, "the about box")
wait_active(next(w for w in windows() if w.get_name() != "Velbrina"))
shot(f"about-{name}")
PY
    fail "no pictures in $1: $(grep -v '^\[' "$work/out.log")"
  kill "$pid"
  wait "$pid" || true
  pid=
}

take ja_JP.UTF-8 ja
take en_US.UTF-8 en
echo "screenshots: $shots" >&2
