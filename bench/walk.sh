#!/usr/bin/env bash
# The walk benchmark: velbrina-draw on one thread (-j 1) against `find | shuf`,
# `fd | shuf` and the floor (a plain readdir breadth-first walk that only
# counts), on synthetic trees, warm cache. Prints a Markdown table of medians
# and ratios, and the peak resident memory of velbrina-draw against its bound,
# holds each figure against its limit, writes them into bench/README.md, and
# fails when a limit is missed.
#
#   bench/walk.sh [RUNS]      RUNS timed runs of each command on the deep tree
#                             (default 11), three times as many on the flat tree
#
# Builds and trees (deep and flat, bench/common.sh) are made once and kept
# under bench/out/ (git-ignored).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench
bench_build
bench_trees deep flat

# Against the floor, velbrina-draw -j 1 runs on one core beside it: the same
# core for both in a round, the next core in the next round (round_robin.sh's
# rr_round). The cores of this machine differ in speed from one moment to the
# next: unpinned, the same walk took 650 or 900 ms as the scheduler placed it,
# and one thread's figure against another's measured the placement. Against
# find and fd, as a user runs them, velbrina-draw runs where the scheduler
# puts it, as they do.
cores=$(nproc)
on_round_core() { taskset -c "$((rr_round % cores))" "$@"; }
run_velbrina() { "$draw" --subfolders --wildcard '*.mp3' -j 1 "$1"; }
run_velbrina_core() { on_round_core "$draw" --subfolders --wildcard '*.mp3' -j 1 "$1"; }
run_find() { find "$1" -type f -name '*.mp3' | shuf -n 1; }
run_fd() { fdfind -u -t f -e mp3 . "$1" | shuf -n 1; }
run_floor() { on_round_core "$floor" "$1" .mp3; }
commands=(run_floor run_velbrina_core run_velbrina run_find run_fd)

# All four must see the same files, or the times compare nothing.
check_counts() {
  local tree=$1 floor_count velbrina_count find_count fd_count
  read -r _ _ floor_count _ < <("$floor" "$tree" .mp3)
  velbrina_count=$("$draw" --subfolders --wildcard '*.mp3' -j 1 "$tree" 2>&1 >/dev/null | grep -o '^[0-9]*')
  find_count=$(find "$tree" -type f -name '*.mp3' | wc -l)
  fd_count=$(fdfind -u -t f -e mp3 . "$tree" | wc -l)
  if [[ $floor_count != "$velbrina_count" || $floor_count != "$find_count" || $floor_count != "$fd_count" ]]; then
    echo "walk.sh: counts differ on $tree: floor $floor_count, velbrina-draw $velbrina_count," \
      "find $find_count, fd $fd_count" >&2
    exit 1
  fi
}

report=$out/walk.md
{
  echo "| tree | floor (C readdir), one core | velbrina-draw -j 1, one core | velbrina-draw -j 1 |" \
    "find \\| shuf | fd -j$(nproc) \\| shuf | velbrina / floor, one core | find / velbrina |" \
    "fd / velbrina | peak RSS | RSS bound | load average |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
} >"$report"

for name in deep flat; do
  tree=$out/trees/$name
  check_counts "$tree"
  measure_start
  # A run on the flat tree takes a tenth of one on the deep tree, and a
  # moment's stall of the machine moves its median more: three times as many.
  tree_runs=$runs
  [[ $name == flat ]] && tree_runs=$((3 * runs))
  time_round_robin "walk.sh: $name" "$tree_runs" "$tree" "${commands[@]}"

  # Peak resident memory, the largest of three runs, against the names' bytes
  # plus 40 bytes for every stored entry (folders and matching files) plus 8 MiB.
  rss_kib=0
  for _ in 1 2 3; do
    k=$(/usr/bin/time -f %M "$draw" --subfolders --wildcard '*.mp3' -j 1 "$tree" 2>&1 >/dev/null | tail -n 1)
    ((k > rss_kib)) && rss_kib=$k
  done
  read -r folders _ matching name_bytes < <("$floor" "$tree" .mp3)
  bound_kib=$(((name_bytes + 40 * (folders + matching) + 8 * 1024 * 1024) / 1024))

  printf '| %s | %d ms | %d ms | %d ms | %d ms | %d ms | %s | %s | %s | %.1f MiB | %.1f MiB | %s |\n' \
    "$name" "${med[run_floor]}" "${med[run_velbrina_core]}" "${med[run_velbrina]}" \
    "${med[run_find]}" "${med[run_fd]}" \
    "$(ratio "${med[run_velbrina_core]}" "${med[run_floor]}")" \
    "$(ratio "${med[run_find]}" "${med[run_velbrina]}")" \
    "$(ratio "${med[run_fd]}" "${med[run_velbrina]}")" \
    "$(awk -v k="$rss_kib" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$bound_kib" 'BEGIN {print k / 1024}')" "$(load_span)" >>"$report"
  limit "-j 1 / floor, one core, $name" "$(ratio "${med[run_velbrina_core]}" "${med[run_floor]}")" '<=' 1.1
  limit "find / -j 1, $name" "$(ratio "${med[run_find]}" "${med[run_velbrina]}")" '>=' 2
  limit "fd / -j 1, $name" "$(ratio "${med[run_fd]}" "${med[run_velbrina]}")" '>=' 1
  limit "peak RSS / bound, $name" "$(ratio "$rss_kib" "$bound_kib")" '<=' 1
  unset med
done

report_end walk.sh "$report"
