#!/usr/bin/env bash
# velbrina's window as a screen reader meets it, in Japanese and in English:
# the real program on an X server of its own with its accessibility on, read
# through the accessibility bus by window_accessibility.py as a screen reader
# reads it.
#
# Usage: window_accessibility_e2e.sh VELBRINA
set -euo pipefail

velbrina=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/accessibility_bus.sh
. "$here/lib/accessibility_bus.sh"
own_x_server
own_accessibility_bus

mkdir -p "$work/bin" "$work/tree"
cp "$velbrina" "$work/bin/velbrina"
# The catalogues where the copy looks for them, as beside the built program.
ln -s "$(cd "$(dirname "$velbrina")/.." && pwd)/share" "$work/share"
echo song >"$work/tree/song.mp3"
printf '%s\n' '[WindowData]' "ObjectPath=$work/tree" 'WildCard=*.mp3' >"$work/bin/velbrina.ini"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# read LOCALE CLOSE_KEY WILDCARD_NAME ACTION_NAME BROWSE_NAME LOCK_NAME RESULT_START GO_NAME
#   GONE_TEXT ABOUT_TITLE OPTIONS_TITLE [KEY=NAME]...: one run of the window, which
#   CLOSE_KEY then ends as Esc does.
read_window() {
  local locale=$1 close_key=$2
  shift 2
  LC_ALL=$locale "$work/bin/velbrina" >"$work/out.log" 2>&1 &
  pid=$!
  LC_ALL=$locale /usr/bin/python3 "$here/window_accessibility.py" "$@" ||
    fail "in $locale: $(cat "$work/out.log")"
  xdotool key "$close_key"
  wait_exit
  grep -q '^ObjectPath=' "$work/bin/velbrina.ini" || fail "$close_key kept no settings"
}
read_window C.UTF-8 ctrl+w "ワイルドカード" "引いたファイルに行う操作" "参照" "再検索を行わない" \
  "1のファイルを発見" "実行" "引いたファイルは移動されたか削除されています。" "ﾊﾞｰｼﾞｮﾝ情報" "オプション"
read_window en_US.UTF-8 ctrl+q "Wildcards:" "Action on the drawn file" "Browse…" "Reuse search" \
  "Files found: 1 " "Go" "The drawn file has been moved or deleted." "About Velbrina" "Options" \
  "alt+n=Drawn File" "alt+c=Action on the drawn file" "alt+w=Wildcards:" "alt+f=Folder"
