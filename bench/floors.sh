#!/usr/bin/env bash
# The walk against its floors: velbrina-draw against the plainest walk on one
# thread (floor_walk.c) and against a walk on as many threads that keeps no
# order at all (unordered_floor.c), warm, on the deep tree, the flat tree and
# the share (slow_fs.c, 1 ms a call); and the bytes of the no-repeat history
# that one draw reads, against the history's size. Prints every ratio beside
# its limit and the load average of the minutes it was measured in, writes
# them into bench/README.md, and fails when a limit is missed.
#
#   bench/floors.sh [RUNS] [SHARE_RUNS]   default 11 and 5; three times RUNS on
#                                         the flat tree
#
# Builds and trees (bench/common.sh) are made once and kept under bench/out/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
share_runs=${2:-5}
drawn=500000
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench strace
bench_build velbrina_engine
build_locked_draw
bench_trees deep flat share
slow_fs_mount "$out/trees/share" 1000
share=$slow_mount

# The one-thread pair runs on one core, the same for both in a round, as in
# walk.sh; the walks on several threads run where the scheduler puts them, and
# are held against the floor run so too.
cores=$(nproc)
on_round_core() { taskset -c "$((rr_round % cores))" "$@"; }
run_floor() { on_round_core "$floor" "$1" .mp3; }
run_floor_free() { "$floor" "$1" .mp3; }
run_j1() { on_round_core "$draw" -s -w '*.mp3' -j 1 "$1"; }
run_default() { "$draw" -s -w '*.mp3' "$1"; }
run_j() { "$draw" -s -w '*.mp3' -j "$1" "$2"; }
run_unordered() { "$unordered_floor" "$2" .mp3 "$1"; }
export -f on_round_core run_floor run_floor_free run_j1 run_default run_j run_unordered
export draw floor unordered_floor cores
for j in 2 4 8 32 64; do
  eval "run_j$j() { run_j $j \"\$1\"; }; run_unordered$j() { run_unordered $j \"\$1\"; }"
  export -f "run_j$j" "run_unordered$j"
done

# Every walk must see the same files, or the times compare nothing; the floor
# counts them in FLOOR_TREE (the share's own tree, read faster).
check_counts() {
  local tree=$1 floor_tree=${2:-$1} expected count
  read -r _ _ expected _ < <("$floor" "$floor_tree" .mp3)
  read -r _ _ count < <("$unordered_floor" "$tree" .mp3 8)
  for count in "$count" "$("$draw" -s -w '*.mp3' "$tree" 2>&1 >/dev/null | grep -o '^[0-9]*')"; do
    if [[ $count != "$expected" ]]; then
      echo "floors.sh: counts differ on $tree: $count against the floor's $expected" >&2
      exit 1
    fi
  done
}

report=$out/floors.md
{
  echo "| tree | floor, one core | -j 1, one core | floor | default | unordered, 8 threads |" \
    "default / floor | default / unordered 8 | -j 1 / floor | CPU default / -j 1 | load average |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
} >"$report"

deep=$out/trees/deep
check_counts "$deep"
time_commands floors.sh warm "$deep" "$runs" run_floor run_j1 run_floor_free run_default \
  run_unordered8 run_j2 run_unordered2 run_j4 run_unordered4
printf '| deep | %d ms | %d ms | %d ms | %d ms, CPU %d ms | %d ms | %s | %s | %s | %s | %s |\n' \
  "${wall[run_floor]}" "${wall[run_j1]}" "${wall[run_floor_free]}" "${wall[run_default]}" \
  "${cpu[run_default]}" "${wall[run_unordered8]}" \
  "$(ratio "${wall[run_default]}" "${wall[run_floor_free]}")" \
  "$(ratio "${wall[run_default]}" "${wall[run_unordered8]}")" \
  "$(ratio "${wall[run_j1]}" "${wall[run_floor]}")" \
  "$(ratio "${cpu[run_default]}" "${cpu[run_j1]}")" "$(load_span)" >>"$report"
limit "default / floor, deep" "$(ratio "${wall[run_default]}" "${wall[run_floor_free]}")" '<=' 0.22
limit "default / unordered 8, deep" "$(ratio "${wall[run_default]}" "${wall[run_unordered8]}")" '<=' 1.3
limit "CPU default / -j 1, deep" "$(ratio "${cpu[run_default]}" "${cpu[run_j1]}")" '<=' 1.5
limit "-j 1 / floor, one core, deep" "$(ratio "${wall[run_j1]}" "${wall[run_floor]}")" '<=' 1.07
threads_row=$(printf '| deep | %s | %s | %s | | | %s |' \
  "$(ratio "${wall[run_j2]}" "${wall[run_unordered2]}")" \
  "$(ratio "${wall[run_j4]}" "${wall[run_unordered4]}")" \
  "$(ratio "${wall[run_default]}" "${wall[run_unordered8]}")" "$(load_span)")

flat=$out/trees/flat
check_counts "$flat"
time_commands floors.sh warm "$flat" "$((3 * runs))" run_floor run_j1 run_floor_free run_default
printf '| flat | %d ms | %d ms | %d ms | %d ms, CPU %d ms | | %s | | %s | %s | %s |\n' \
  "${wall[run_floor]}" "${wall[run_j1]}" "${wall[run_floor_free]}" "${wall[run_default]}" \
  "${cpu[run_default]}" "$(ratio "${wall[run_default]}" "${wall[run_floor_free]}")" \
  "$(ratio "${wall[run_j1]}" "${wall[run_floor]}")" \
  "$(ratio "${cpu[run_default]}" "${cpu[run_j1]}")" "$(load_span)" >>"$report"
limit "-j 1 / floor, one core, flat" "$(ratio "${wall[run_j1]}" "${wall[run_floor]}")" '<=' 1.08
limit "default / floor, flat" "$(ratio "${wall[run_default]}" "${wall[run_floor_free]}")" '<=' 1.08

check_counts "$share" "$out/trees/share"
time_commands floors.sh warm "$share" "$share_runs" run_j32 run_unordered32 run_j64 run_unordered64
{
  echo
  echo "| -j N / unordered N | -j 2 | -j 4 | -j 8 (default) | -j 32 | -j 64 | load average |"
  echo "|---|---|---|---|---|---|---|"
  echo "$threads_row"
  printf '| share, 1 ms a call | | | | %s (%d / %d ms) | %s (%d / %d ms) | %s |\n' \
    "$(ratio "${wall[run_j32]}" "${wall[run_unordered32]}")" "${wall[run_j32]}" \
    "${wall[run_unordered32]}" "$(ratio "${wall[run_j64]}" "${wall[run_unordered64]}")" \
    "${wall[run_j64]}" "${wall[run_unordered64]}" "$(load_span)"
} >>"$report"
limit "-j 32 / unordered 32, share" "$(ratio "${wall[run_j32]}" "${wall[run_unordered32]}")" '<=' 1.2

# The bytes read from the history file by one no-repeat draw of velbrina-draw,
# and by each of the window's locked draws (locked_draw.cpp, 101 draws), with
# $drawn files of the search in the history.
history=$out/floors-history
# Each thread's calls in a file of their own: in one file a call that two
# threads' calls interleave with is cut in two, its result apart from its file.
history_bytes() {
  local logs
  logs=$(mktemp -d)
  strace -ff -y -e trace=read,pread64 -o "$logs/calls" "$@" >/dev/null 2>&1
  cat "$logs"/calls.* | grep -F "<$history>" | awk '{sum += $NF} END {print sum + 0}'
  rm -rf "$logs"
}
measure_start
rm -f "$history"
"$draw" -s -w '*.mp3' --no-repeat --history "$history" -n "$drawn" --seed 1 "$deep" >/dev/null 2>&1
size=$(stat -c %s "$history")
draw_bytes=$(history_bytes "$draw" -s -w '*.mp3' --no-repeat --history "$history" "$deep")
locked_bytes=$(history_bytes "$locked_draw" "$deep" "$history" "$drawn")
locked_size=$(stat -c %s "$history")
{
  echo
  echo "| history read, $drawn drawn | bytes read | history's size | read / size | load average |"
  echo "|---|---|---|---|---|"
  printf '| one no-repeat draw | %d | %d | %s | %s |\n' "$draw_bytes" "$size" \
    "$(ratio "$draw_bytes" "$size")" "$(load_span)"
  # The fill reads an empty history; the 101 draws read one as large as the
  # history left by the last of them, at most.
  printf '| a locked draw of the window (101 draws) | %d a draw | %d | %s | %s |\n' \
    "$((locked_bytes / 101))" "$locked_size" "$(ratio "$((locked_bytes / 101))" "$locked_size")" \
    "$(load_span)"
} >>"$report"
limit "history bytes read / size, one draw" "$(ratio "$draw_bytes" "$size")" '<=' 1.1
limit "history bytes read / size, a locked draw" \
  "$(ratio "$((locked_bytes / 101))" "$locked_size")" '<=' 1.1

report_end floors.sh "$report"
