#!/usr/bin/env bash
# What the walk's options and no-repeat draws cost, as ratios of medians taken
# in one run, round-robin, warm cache, on the deep tree of bench/walk.sh
# (about 1,000,000 files in 50,000 folders):
#   - every option off, one listing thread, against the walk as it was before
#     the options came (REF, a commit, built apart) and against the floor;
#   - --skip-hidden and an exclude list on, against them off (1 and default threads);
#   - --no-repeat with 10,000 files in the history, against a plain draw;
#   - -n drawing every file, against one draw;
#   - the locked no-repeat draw of the window (bench/locked_draw.cpp), in ms.
#
#   bench/options.sh [RUNS] [REF]     defaults: 11 runs, REF 0c01bad
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
ref=${2:-0c01bad}
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench
bench_build velbrina_engine
build_locked_draw

# The walk before the options, built from an export of that commit.
build_ref "$ref"

bench_trees deep
tree=$out/trees/deep
history=$out/options-history

exclude='.git; node_modules; Trash'
run_floor() { "$floor" "$tree" .mp3; }
run_ref() { "$ref_draw" -s -w '*.mp3' "$tree"; }
run_off1() { "$draw" -j1 -s -w '*.mp3' "$tree"; }
run_on1() { "$draw" -j1 -s -w '*.mp3' --skip-hidden -x "$exclude" "$tree"; }
run_off() { "$draw" -s -w '*.mp3' "$tree"; }
run_on() { "$draw" -s -w '*.mp3' --skip-hidden -x "$exclude" "$tree"; }
run_all1() { "$draw" -j1 -s -w '*.mp3' -n 2000000 "$tree"; }
run_norepeat1() { "$draw" -j1 -s -w '*.mp3' --no-repeat --history "$history" "$tree"; }
run_norepeat() { "$draw" -s -w '*.mp3' --no-repeat --history "$history" "$tree"; }
commands=(run_floor run_ref run_off1 run_on1 run_norepeat1 run_all1 run_off run_on run_norepeat)

# 10,000 files of the search in the history before the timed no-repeat draws.
rm -f "$history"
"$draw" -s -w '*.mp3' --no-repeat --history "$history" -n 10000 --seed 1 "$tree" >/dev/null 2>&1
# Its first line, then a record of 24 bytes a draw.
entries=$((($(stat -c %s "$history") - 24) / 24))
[[ $entries == 10000 ]] || { echo "options.sh: history holds $entries files" >&2; exit 1; }

time_round_robin options.sh "$runs" "$tree" "${commands[@]}"

echo "| walk (deep tree, warm) | median | ratio | against | target |"
echo "|---|---|---|---|---|"
printf '| options off, -j1 | %d ms | %s | before the options (%s) | within noise |\n' \
  "${med[run_off1]}" "$(ratio "${med[run_off1]}" "${med[run_ref]}" 3)" "$ref"
printf '| options off, -j1 | %d ms | %s | the floor (%d ms) | as before |\n' \
  "${med[run_off1]}" "$(ratio "${med[run_off1]}" "${med[run_floor]}" 3)" "${med[run_floor]}"
printf '| --skip-hidden -x, -j1 | %d ms | %s | options off, -j1 | <= 1.05 |\n' \
  "${med[run_on1]}" "$(ratio "${med[run_on1]}" "${med[run_off1]}" 3)"
printf '| --no-repeat, 10,000 in the history, -j1 | %d ms | %s | options off, -j1 | <= 1.10 |\n' \
  "${med[run_norepeat1]}" "$(ratio "${med[run_norepeat1]}" "${med[run_off1]}" 3)"
printf '| -n 2000000 (every file, in draw order), -j1 | %d ms | %s | options off, -j1 | n log n, not n squared |\n' \
  "${med[run_all1]}" "$(ratio "${med[run_all1]}" "${med[run_off1]}" 3)"
printf '| --skip-hidden -x, default -j | %d ms | %s | options off, default -j (%d ms) | <= 1.05 |\n' \
  "${med[run_on]}" "$(ratio "${med[run_on]}" "${med[run_off]}" 3)" "${med[run_off]}"
printf '| --no-repeat, 10,000 in the history, default -j | %d ms | %s | options off, default -j | <= 1.10 |\n' \
  "${med[run_norepeat]}" "$(ratio "${med[run_norepeat]}" "${med[run_off]}" 3)"
echo
echo "Locked no-repeat draw (target < 20 ms): $("$locked_draw" "$tree" "$out/locked-history")"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "$(df -T "$tree" | awk 'NR == 2 {print $2}') file system, Linux $(uname -r)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
