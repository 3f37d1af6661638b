#!/usr/bin/env bash
# own_home_test.sh OWN_HOME: what own_home.sh gives the command it runs.
set -euo pipefail
# shellcheck source=tests/support/script_test.sh
. "$(dirname "$0")/script_test.sh"
own_home=$1
variables=(HOME XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR)

# The command writes a file into each of its folders and says where they are.
report() {
  "$own_home" bash -c 'for v in "$@"; do
      d=${!v}; touch "$d/written" && printf "%s %s %s\n" "$v" "$d" "$(stat -c %a "$d")"
    done' report "${variables[@]}"
}
report >"$work/first"
report >"$work/second"

declare -A seen=()
while read -r name folder mode; do
  [[ $folder == /* ]] || fail "$name is not an absolute folder: '$folder'"
  [[ $folder != "${!name:-}" ]] || fail "$name is the caller's own: $folder"
  [[ -z ${seen[$folder]:-} ]] || fail "$name shares $folder with ${seen[$folder]}"
  seen[$folder]=$name
  [[ $mode == 700 ]] || fail "$name has mode $mode, not 700"
  [[ ! -e $folder ]] || fail "$name ($folder) is left after the command"
done <"$work/first"
(($(wc -l <"$work/first") == ${#variables[@]})) || fail "not every folder was given: $(cat "$work/first")"
# Each run gets fresh folders, not the last run's.
while read -r name folder _; do
  ! grep -qF " $folder " "$work/first" || fail "$name is the same folder in two runs: $folder"
done <"$work/second"

# A failing command fails the test it stands for, with its own status.
for expected in 0 1 7 134; do
  status=0
  "$own_home" bash -c "exit $expected" || status=$?
  ((status == expected)) || fail "a command that exits $expected gave $status"
done
# Arguments reach the command as given, blanks and all.
out=$("$own_home" printf '<%s>' 'a b' '' '-x')
[[ $out == '<a b><><-x>' ]] || fail "arguments arrived as $out"
# A folder the command made unreadable goes too.
folder=$("$own_home" bash -c 'mkdir -p "$HOME/locked/in" && chmod 000 "$HOME/locked" && echo "$HOME"')
[[ ! -e $folder ]] || fail "a folder without permissions was left in $folder"
echo "own_home: all checks passed"
