#!/usr/bin/env bash
# What the draw modes cost, as ratios of medians taken in one run,
# round-robin, warm cache, on the deep tree of bench/walk.sh (about 1,000,000
# files in 50,000 folders), every file matching, on the default threads:
#   - the plain draw against the walk as it was before the modes came (REF, a
#     commit, built apart): the same within 2 %;
#   - --by-folder against the plain draw: time within 1.02, and the largest
#     memory (resident, the medians of its runs) within 5 %;
#   - a filter that reads every file's status (--newer-than) against the plain
#     draw, within 1.5, and against find -type f -mtime -N | shuf -n1, within 0.5.
#
#   bench/draw_modes.sh [RUNS] [REF]     defaults: 11 runs, REF f1de447
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
ref=${2:-f1de447}
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench
bench_build

build_ref "$ref"

bench_trees deep
tree=$out/trees/deep

run_ref() { "$ref_draw" -s "$tree"; }
run_plain() { "$draw" -s "$tree"; }
run_folder() { "$draw" -s --by-folder "$tree"; }
run_filter() { "$draw" -s --newer-than 3650d "$tree"; }
run_find() { find "$tree" -type f -mtime -3650 | shuf -n1; }
time_round_robin draw_modes.sh "$runs" "$tree" run_ref run_plain run_folder run_filter run_find

# What /usr/bin/time tells of one draw ($1: memory or cpu, then the draw's
# options): the largest resident memory (KiB), or the processor time of all
# its threads, user and system (ms), which other work on the machine sways far
# less than the time on the clock.
told() {
  local what=$1
  shift
  /usr/bin/time -f '%M %U %S' "$draw" -q -s "$@" "$tree" 2>&1 >/dev/null | tail -n1 |
    if [[ $what == memory ]]; then awk '{print $1}'; else awk '{printf "%d\n", ($2 + $3) * 1000}'; fi
}
# Each median of RUNS runs, the two draws taking turns.
declare -A told_runs=()
for ((i = 0; i < runs; i++)); do
  for what in memory cpu; do
    told_runs[$what-plain]+="$(told "$what") "
    told_runs[$what-folder]+="$(told "$what" --by-folder) "
  done
done
# shellcheck disable=SC2086
{
  plain_kib=$(median ${told_runs[memory-plain]}) folder_kib=$(median ${told_runs[memory-folder]})
  plain_cpu=$(median ${told_runs[cpu-plain]}) folder_cpu=$(median ${told_runs[cpu-folder]})
}
echo "draw_modes.sh processor ms: plain ${told_runs[cpu-plain]}/ by folder ${told_runs[cpu-folder]}" >&2

echo "| draw (deep tree, warm, default -j) | median | ratio | against | target |"
echo "|---|---|---|---|---|"
printf '| plain | %d ms | %s | before the modes (%s, %d ms) | within 2 %% |\n' \
  "${med[run_plain]}" "$(ratio "${med[run_plain]}" "${med[run_ref]}" 3)" "$ref" "${med[run_ref]}"
printf '| --by-folder | %d ms | %s | plain | <= 1.02 |\n' \
  "${med[run_folder]}" "$(ratio "${med[run_folder]}" "${med[run_plain]}" 3)"
printf '| --by-folder, processor time | %d ms | %s | plain (%d ms) | <= 1.02 |\n' \
  "$folder_cpu" "$(ratio "$folder_cpu" "$plain_cpu" 3)" "$plain_cpu"
printf '| --by-folder, largest memory | %d KiB | %s | plain (%d KiB) | within 5 %% |\n' \
  "$folder_kib" "$(ratio "$folder_kib" "$plain_kib" 3)" "$plain_kib"
printf '| --newer-than 3650d (every status read) | %d ms | %s | plain | <= 1.5 |\n' \
  "${med[run_filter]}" "$(ratio "${med[run_filter]}" "${med[run_plain]}" 3)"
printf '| --newer-than 3650d | %d ms | %s | find -type f -mtime -3650 \\| shuf -n1 (%d ms) | <= 0.5 |\n' \
  "${med[run_filter]}" "$(ratio "${med[run_filter]}" "${med[run_find]}" 3)" "${med[run_find]}"
echo
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(df -T "$tree" | awk 'NR == 2 {print $2}') file system, Linux $(uname -r)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
