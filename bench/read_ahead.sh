#!/usr/bin/env bash
# The read-ahead benchmark: velbrina-draw with its default listing threads
# against itself on one thread (-j 1) and on a fixed number of threads, the
# floor (bench/floor_walk.c), `find | shuf` and `fd -j15 | shuf`, warm and
# cold, on three trees of a local disk and on a tree seen through a file
# system whose every folder opening and listing read waits a millisecond
# (bench/slow_fs.c, a stand-in for a network share). Prints Markdown tables of
# medians, ratios, CPU time and peak memory, holds each figure against its
# limit, writes them into bench/README.md, and fails when a limit is missed.
#
#   bench/read_ahead.sh [WARM_RUNS] [COLD_RUNS] [SHARE_RUNS]   (default 7, 3 and 5;
#                       three times WARM_RUNS on the flat and the small tree)
#
# Cold runs drop the page cache before every command (as root only: it slows
# everything else on the machine for a moment, so they are few); without root
# or with 0 cold runs the cold tables are left out and the script says so.
# Commands run round-robin, so that a drift of the machine touches all of them
# alike. The trees (deep, flat, small and share, bench/common.sh) live under
# bench/out/trees (git-ignored), shared with bench/walk.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
warm_runs=${1:-7}
cold_runs=${2:-3}
share_runs=${3:-5}
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench
bench_build
bench_trees deep flat small share
slow_fs_mount "$out/trees/share" 1000
share=$slow_mount

run_floor() { "$floor" "$1" .mp3; }
run_velbrina() { "$draw" --subfolders --wildcard '*.mp3' "$1"; }
run_velbrina_j1() { "$draw" --subfolders --wildcard '*.mp3' -j 1 "$1"; }
run_velbrina_j8() { "$draw" --subfolders --wildcard '*.mp3' -j 8 "$1"; }
run_find() { find "$1" -type f -name '*.mp3' | shuf -n 1; }
run_fd() { fdfind -j15 -u -t f -e mp3 . "$1" | shuf -n 1; }
run_j() { "$draw" --subfolders --wildcard '*.mp3' -j "$1" "$2"; }
export -f run_floor run_velbrina run_velbrina_j1 run_velbrina_j8 run_find run_fd run_j
export draw floor
local_commands=(run_floor run_velbrina run_velbrina_j1 run_find run_fd)
thread_counts=(1 2 4 8 15 32)

can_drop=0
if [[ $(id -u) -eq 0 ]] && [[ -w /proc/sys/vm/drop_caches ]]; then can_drop=1; fi

# Every command must see the same files, and the default draw, in the same
# order, every file that -j 1 draws.
check() {
  local tree=$1 default_count fd_count
  default_count=$("$draw" -s -w '*.mp3' "$tree" 2>&1 >/dev/null | grep -o '^[0-9]*')
  fd_count=$(fdfind -j15 -u -t f -e mp3 . "$tree" | wc -l)
  if [[ $default_count != "$fd_count" ]]; then
    echo "read_ahead.sh: counts differ on $tree: velbrina-draw $default_count, fd $fd_count" >&2
    exit 1
  fi
  if [[ $("$draw" -s -w '*.mp3' --seed 7 -n 2000000 "$tree" 2>/dev/null | md5sum) != \
    $("$draw" -s -w '*.mp3' --seed 7 -n 2000000 -j 1 "$tree" 2>/dev/null | md5sum) ]]; then
    echo "read_ahead.sh: the default draws other files than -j 1 on $tree" >&2
    exit 1
  fi
}

trap 'fusermount3 -u "$share"' EXIT

# One mode (warm or cold) on one tree of the local disk: a table row.
local_row() {
  local mode=$1 name=$2 tree=$out/trees/$2 folders matching name_bytes bound_kib
  time_commands read_ahead.sh "$mode" "$tree" "$3" "${local_commands[@]}"
  # The walk's own bound (bench/README.md) plus the read-ahead window (128
  # blocks of 32 KiB) and the queue's record of every folder: 24 bytes and its
  # name, at most 64 bytes in these trees.
  read -r folders _ matching name_bytes < <("$floor" "$tree" .mp3)
  bound_kib=$(((name_bytes + 40 * (folders + matching) + 88 * folders +
    (8 + 4) * 1024 * 1024) / 1024))
  printf '| %s | %s | %d | %d | %d | %d | %d | %s | %s | %s | %s | %s | %.1f / %.1f MiB | %s |\n' \
    "$name" "$mode" "${wall[run_floor]}" "${wall[run_velbrina]}" "${wall[run_velbrina_j1]}" \
    "${wall[run_find]}" "${wall[run_fd]}" \
    "$(ratio "${wall[run_velbrina]}" "${wall[run_floor]}")" \
    "$(ratio "${wall[run_velbrina]}" "${wall[run_fd]}")" \
    "$(ratio "${wall[run_velbrina]}" "${wall[run_velbrina_j1]}")" \
    "$(ratio "${wall[run_velbrina_j1]}" "${wall[run_floor]}")" \
    "$(ratio "${cpu[run_velbrina]}" "${cpu[run_velbrina_j1]}")" \
    "$(awk -v k="${rss[run_velbrina]}" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$bound_kib" 'BEGIN {print k / 1024}')" "$(load_span)" >>"$report"
  limit "peak RSS / bound, $name $mode" "$(ratio "${rss[run_velbrina]}" "$bound_kib")" '<=' 1
  case $name-$mode in
    deep-warm)
      limit "default / floor, deep warm" "$(ratio "${wall[run_velbrina]}" "${wall[run_floor]}")" '<=' 0.3
      limit "CPU default / -j 1, deep warm" "$(ratio "${cpu[run_velbrina]}" "${cpu[run_velbrina_j1]}")" '<=' 1.5
      ;;
    flat-warm)
      limit "default / floor, flat warm" "$(ratio "${wall[run_velbrina]}" "${wall[run_floor]}")" '<=' 1.1
      ;;
    small-warm)
      limit "default / floor, small warm" "$(ratio "${wall[run_velbrina]}" "${wall[run_floor]}")" '<=' 1.2
      ;;
    deep-cold)
      limit "default / fd, deep cold" "$(ratio "${wall[run_velbrina]}" "${wall[run_fd]}")" '<=' 0.6
      ;;
  esac
}

# The deep tree on each count of threads, in one mode.
threads_row() {
  local mode=$1 j row
  local -a commands=()
  for j in "${thread_counts[@]}"; do
    eval "run_j$j() { run_j $j \"\$1\"; }"
    export -f "run_j$j"
    commands+=("run_j$j")
  done
  time_commands read_ahead.sh "$mode" "$out/trees/deep" "$2" "${commands[@]}"
  row="| deep | $mode |"
  for j in "${thread_counts[@]}"; do row+=" ${wall[run_j$j]} ms, CPU ${cpu[run_j$j]} ms |"; done
  echo "$row $(load_span) |" >>"$report"
  if [[ $mode == warm ]]; then
    limit "-j 15 / -j 8, deep warm" "$(ratio "${wall[run_j15]}" "${wall[run_j8]}")" '<=' 1.0
    limit "-j 32 / -j 15, deep warm" "$(ratio "${wall[run_j32]}" "${wall[run_j15]}")" '<=' 1.1
  fi
}

share_row() {
  time_commands read_ahead.sh warm "$share" "$1" run_velbrina run_velbrina_j8 run_fd
  printf '| share, 1 ms a call | %d ms, CPU %d ms | %d ms, CPU %d ms | %d ms, CPU %d ms | %s | %s | %s |\n' \
    "${wall[run_velbrina]}" "${cpu[run_velbrina]}" "${wall[run_velbrina_j8]}" "${cpu[run_velbrina_j8]}" \
    "${wall[run_fd]}" "${cpu[run_fd]}" "$(ratio "${wall[run_velbrina]}" "${wall[run_fd]}")" \
    "$(ratio "${cpu[run_velbrina]}" "${cpu[run_fd]}")" "$(load_span)" >>"$report"
  limit "default / fd, share" "$(ratio "${wall[run_velbrina]}" "${wall[run_fd]}")" '<=' 0.6
  limit "CPU default / fd, share" "$(ratio "${cpu[run_velbrina]}" "${cpu[run_fd]}")" '<=' 1.0
}

report=$out/read_ahead.md
{
  echo "| tree | cache | floor ms | velbrina-draw ms | -j 1 ms | find \\| shuf ms | fd -j15 \\| shuf ms |" \
    "velbrina / floor | velbrina / fd | velbrina / -j 1 | -j 1 / floor | CPU velbrina / -j 1 |" \
    "peak RSS / bound | load average |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
} >"$report"
# A run on the flat or the small tree takes a tenth of one on the deep tree,
# and a moment's stall of the machine moves its median more: three times as
# many.
for name in deep flat small; do
  check "$out/trees/$name"
  tree_runs=$warm_runs
  [[ $name != deep ]] && tree_runs=$((3 * warm_runs))
  local_row warm "$name" "$tree_runs"
done
if ((can_drop && cold_runs > 0)); then
  for name in deep flat small; do local_row cold "$name" "$cold_runs"; done
else
  echo -e "\nNo cold runs: none asked for, or dropping the page cache needs root." >>"$report"
fi

{
  echo
  echo "| tree | cache |$(printf ' -j %s |' "${thread_counts[@]}") load average |"
  echo "|---|---|$(printf -- '---|%.0s' "${thread_counts[@]}")---|"
} >>"$report"
threads_row warm "$warm_runs"
if ((can_drop && cold_runs > 0)); then threads_row cold "$cold_runs"; fi

{
  echo
  echo "| tree | velbrina-draw | -j 8 | fd -j15 \\| shuf | velbrina / fd | CPU velbrina / fd | load average |"
  echo "|---|---|---|---|---|---|---|"
} >>"$report"
check "$share"
share_row "$share_runs"

report_end read_ahead.sh "$report"
