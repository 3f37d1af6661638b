#!/usr/bin/env bash
# The real window on a real X server, with no-repeat draws turned on in the
# settings. The first search is held at the folder "hold" until its status line
# has shown the live count of the files found before it; then four draws give
# the four files, one each, across a restart of the program (the history lives
# in the state folder), and a locked draw after them begins a new round.
#
# Usage: window_draws_e2e.sh VELBRINA HOLD_LIBRARY TEXTS_LIBRARY [SHOT_FOLDER]
# Both libraries are preloaded into the program: the first holds its walk at
# a folder, the second writes what its windows show to a file. With
# SHOT_FOLDER, screenshots of the window during the held search and after the
# last draw go there.
set -euo pipefail

velbrina=$1
hold=$2
texts=$3
shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server

tree=$work/tree
mkdir -p "$work/bin" "$tree/hold"
cp "$velbrina" "$work/bin/velbrina"
for name in a.txt b.txt c.txt hold/d.txt skip.bin; do
  printf '%s\n' "$name" >"$tree/$name"
done
printf '%s\n' '[WindowData]' "ObjectPath=$tree" 'SearchSubFolder=1' 'WildCard=*.txt' \
  'FileAction=0' 'AutoAction=0' '[Options]' 'NoRepeat=1' >"$work/bin/velbrina.ini"
export VELBRINA_TEST_TEXTS=$work/texts
mkfifo "$work/hold"

# Starts the program with the libraries given preloaded.
start() {
  rm -f "$work/texts"
  LD_PRELOAD=$1 "$work/bin/velbrina" >>"$work/out.log" 2>&1 &
  pid=$!
  window=$(wait_window Velbrina)
}

# Waits, at most 20 s, until a line of what the windows show matches the
# extended regular expression.
wait_shown() {
  for _ in $(seq 400); do
    grep -qE "$1" "$work/texts" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "velbrina ended early: $(cat "$work/out.log")"
    sleep 0.05
  done
  fail "never shown: $1; shown: $(cat "$work/texts" 2>/dev/null)"
}

tab=$'\t'
# The status line of a draw from the four files that leaves $2 undrawn, with
# $1 before the count.
done_line() {
  echo "^label${tab}4のファイルを発見、処理時間[0-9]+ミリ秒。全ファイルを検索完了しました。$1まだ引いていないファイルは残り$2。\$"
}
drawn=()
take_drawn() {
  drawn+=("$(grep -E "^edit${tab}$tree/" "$work/texts" | cut -f2)")
}
# Draws by Return and waits for the status line that leaves $1 files undrawn.
draw() {
  xdotool key --window "$window" Return
  wait_shown "$(done_line "" "$1")"
  take_drawn
}

# The first search stops at "hold" with a.txt, b.txt and c.txt found; half a
# second after the click the status line counts them.
VELBRINA_TEST_HOLD_AT=hold VELBRINA_TEST_HOLD_FIFO=$work/hold start "$hold $texts"
xdotool key --window "$window" Return
wait_shown "^label${tab}検索中\\.\\.\\. 3\$"
grep -qxF "edit${tab}検索中..." "$work/texts" || fail "the drawn file's field: $(cat "$work/texts")"
shot progress
# Opening the FIFO to write lets the held walk go on; closing it ends its read.
timeout 20 bash -c ': >"$1"' _ "$work/hold" || fail "the walk was never held"
wait_shown "$(done_line "" 3)"
take_drawn
quit
compgen -G "$XDG_STATE_HOME/velbrina/*" >/dev/null || fail "no history in $XDG_STATE_HOME/velbrina"

start "$texts"
draw 2
draw 1
draw 0
sorted=$(printf '%s\n' "${drawn[@]}" | sort | tr '\n' ' ')
[[ $sorted == "$tree/a.txt $tree/b.txt $tree/c.txt $tree/hold/d.txt " ]] ||
  fail "four draws gave: ${drawn[*]}"

# Tab from the folder field reaches the search lock fourth; Space turns it on,
# and Return draws from the last list, every file of which has been drawn.
for _ in 1 2 3 4; do
  xdotool key --window "$window" Tab
done
xdotool key --window "$window" space
xdotool key --window "$window" Return
wait_shown "$(done_line "すべて引き終えたので、最初から引き直しました。" 3)"
shot no_repeat
quit

grep -qxF "ObjectPath=$tree" "$work/bin/velbrina.ini" ||
  fail "settings not written: $(cat "$work/bin/velbrina.ini")"
grep -qxF "NoRepeat=1" "$work/bin/velbrina.ini" ||
  fail "options lost: $(cat "$work/bin/velbrina.ini")"
echo "drawn: ${drawn[*]}"
