#!/usr/bin/env bash
# The read-ahead benchmark: velbrina-draw with its default listing threads
# against itself on one thread (-j 1), the floor (bench/floor_walk.c),
# `find | shuf` and `fd -j15 | shuf`, warm and cold, on three trees. Prints
# Markdown tables of medians, ratios, CPU time and peak memory.
#
#   bench/read_ahead.sh [WARM_RUNS] [COLD_RUNS]   (default 7 and 3; 0 cold runs: warm only)
#
# Cold runs drop the page cache before every command (as root only: it slows
# everything else on the machine for a moment, so they are few); without root
# the cold tables are left out and the script says so. Commands run
# round-robin, so that a drift of the machine touches all of them alike.
# The trees (deep, flat and small, bench/common.sh) live under bench/out/trees
# (git-ignored), shared with bench/walk.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
warm_runs=${1:-7}
cold_runs=${2:-3}
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench fd-find time
bench_build
bench_trees deep flat small

run_floor() { "$floor" "$1" .mp3; }
run_velbrina() { "$draw" --subfolders --wildcard '*.mp3' "$1"; }
run_velbrina_j1() { "$draw" --subfolders --wildcard '*.mp3' -j 1 "$1"; }
run_find() { find "$1" -type f -name '*.mp3' | shuf -n 1; }
run_fd() { fdfind -j15 -u -t f -e mp3 . "$1" | shuf -n 1; }
export -f run_floor run_velbrina run_velbrina_j1 run_find run_fd
export draw floor
commands=(run_floor run_velbrina run_velbrina_j1 run_find run_fd)

can_drop=0
if [[ $(id -u) -eq 0 ]] && [[ -w /proc/sys/vm/drop_caches ]]; then can_drop=1; fi
drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches; }

# Every command must see the same files, and -j 1 the same draw as the default.
check() {
  local tree=$1 floor_count velbrina_count j1_count fd_count
  read -r _ _ floor_count _ < <("$floor" "$tree" .mp3)
  velbrina_count=$("$draw" -s -w '*.mp3' "$tree" 2>&1 >/dev/null | grep -o '^[0-9]*')
  j1_count=$("$draw" -s -w '*.mp3' -j 1 "$tree" 2>&1 >/dev/null | grep -o '^[0-9]*')
  fd_count=$(fdfind -j15 -u -t f -e mp3 . "$tree" | wc -l)
  if [[ $floor_count != "$velbrina_count" || $floor_count != "$j1_count" || $floor_count != "$fd_count" ]]; then
    echo "read_ahead.sh: counts differ on $tree: floor $floor_count, velbrina-draw" \
      "$velbrina_count, -j 1 $j1_count, fd $fd_count" >&2
    exit 1
  fi
  for fraction in 0 0.3 0.77 0.9999; do
    if [[ $("$draw" -s -w '*.mp3' --fraction $fraction "$tree" 2>/dev/null) != \
      $("$draw" -s -w '*.mp3' --fraction $fraction -j 1 "$tree" 2>/dev/null) ]]; then
      echo "read_ahead.sh: the draw at $fraction differs from -j 1's on $tree" >&2
      exit 1
    fi
  done
}

stats=$(mktemp)
trap 'rm -f "$stats"' EXIT

# One mode (warm or cold) on one tree: a table row per tree.
measure() {
  local mode=$1 name=$2 runs=$3 tree=$out/trees/$2
  declare -A wall=() cpu=() rss=()
  if [[ $mode == warm ]]; then
    for cmd in "${commands[@]}"; do "$cmd" "$tree" >/dev/null 2>&1; done
  fi
  for ((r = 0; r < runs; r++)); do
    for cmd in "${commands[@]}"; do
      [[ $mode == cold ]] && drop_caches
      t0=$(now_us)
      /usr/bin/time -f '%U %S %M' -o "$stats" bash -c "$cmd \"\$1\" >/dev/null 2>&1" _ "$tree"
      t1=$(now_us)
      read -r user sys kib <"$stats"
      wall[$cmd]+="$(((t1 - t0) / 1000)) "
      cpu[$cmd]+="$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}') "
      ((kib > ${rss[$cmd]:-0})) && rss[$cmd]=$kib
    done
  done
  declare -A med=() cpu_med=()
  for cmd in "${commands[@]}"; do
    # shellcheck disable=SC2086
    med[$cmd]=$(median ${wall[$cmd]})
    # shellcheck disable=SC2086
    cpu_med[$cmd]=$(median ${cpu[$cmd]})
    echo "read_ahead.sh: $mode $name $cmd ms: ${wall[$cmd]}(cpu ${cpu[$cmd]})" >&2
  done
  # The walk's own bound (bench/README.md) plus the read-ahead window (128
  # blocks of 32 KiB) and the queue's record of every folder: 24 bytes and its
  # name, at most 64 bytes in these trees.
  read -r folders _ matching name_bytes < <("$floor" "$tree" .mp3)
  bound_kib=$(((name_bytes + 40 * (folders + matching) + 88 * folders +
    (8 + 4) * 1024 * 1024) / 1024))
  printf '| %s | %s | %d | %d | %d | %d | %d | %s | %s | %s | %s | %s | %.1f / %.1f MiB |\n' \
    "$name" "$mode" "${med[run_floor]}" "${med[run_velbrina]}" "${med[run_velbrina_j1]}" \
    "${med[run_find]}" "${med[run_fd]}" \
    "$(ratio "${med[run_velbrina]}" "${med[run_floor]}")" \
    "$(ratio "${med[run_velbrina]}" "${med[run_fd]}")" \
    "$(ratio "${med[run_velbrina]}" "${med[run_velbrina_j1]}")" \
    "$(ratio "${med[run_velbrina_j1]}" "${med[run_floor]}")" \
    "$(ratio "${cpu_med[run_velbrina]}" "${cpu_med[run_velbrina_j1]}")" \
    "$(awk -v k="${rss[run_velbrina]}" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$bound_kib" 'BEGIN {print k / 1024}')"
}

echo "| tree | cache | floor ms | velbrina-draw ms | -j 1 ms | find \\| shuf ms | fd -j15 \\| shuf ms |" \
  "velbrina / floor | velbrina / fd | velbrina / -j 1 | -j 1 / floor | CPU velbrina / -j 1 | peak RSS / bound |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for name in deep flat small; do
  check "$out/trees/$name"
  measure warm "$name" "$warm_runs"
done
if ((can_drop && cold_runs > 0)); then
  for name in deep flat small; do measure cold "$name" "$cold_runs"; done
else
  echo
  echo "No cold runs: none asked for, or dropping the page cache needs root (/proc/sys/vm/drop_caches)."
fi
# Why the default stops at 8: the deep tree on 1, 2, 4, 8 and 15 threads.
run_j() { "$draw" --subfolders --wildcard '*.mp3' -j "$1" "$2"; }
export -f run_j
jobs_row() {
  local mode=$1 runs=$2 tree=$out/trees/deep
  declare -A wall=() cpu=()
  [[ $mode == warm ]] && run_j 8 "$tree" >/dev/null 2>&1
  for ((r = 0; r < runs; r++)); do
    for j in 1 2 4 8 15; do
      [[ $mode == cold ]] && drop_caches
      t0=$(now_us)
      /usr/bin/time -f '%U %S %M' -o "$stats" bash -c 'run_j "$1" "$2" >/dev/null 2>&1' _ "$j" "$tree"
      t1=$(now_us)
      read -r user sys _ <"$stats"
      wall[$j]+="$(((t1 - t0) / 1000)) "
      cpu[$j]+="$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}') "
    done
  done
  local row="| deep | $mode |"
  for j in 1 2 4 8 15; do
    # shellcheck disable=SC2086
    row+=" $(median ${wall[$j]}) ms, CPU $(median ${cpu[$j]}) ms |"
    echo "read_ahead.sh: $mode deep -j $j ms: ${wall[$j]}(cpu ${cpu[$j]})" >&2
  done
  echo "$row"
}
echo
echo "| tree | cache | -j 1 | -j 2 | -j 4 | -j 8 | -j 15 |"
echo "|---|---|---|---|---|---|---|"
jobs_row warm "$warm_runs"
if ((can_drop && cold_runs > 0)); then jobs_row cold "$cold_runs"; fi

echo
echo "velbrina-draw lists on min(8, the cores it may use) threads by default; $(nproc) cores here," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM," \
  "$(df -T "$out/trees" | awk 'NR == 2 {print $2 " on " $1}') file system, Linux $(uname -r)"
