#!/usr/bin/env bash
# What a no-repeat draw costs when the history is large: velbrina-draw
# --no-repeat with 100,000 files of the search already drawn, against the plain
# draw of the same tree, both in this run, round-robin, warm cache (the deep
# tree of bench/common.sh, 505,560 matching files); their peak resident
# memory; and the window's locked no-repeat draw with as many in the history
# (bench/locked_draw.cpp). Holds each figure against its limit, writes them
# into bench/README.md, and fails when a limit is missed.
#
#   bench/no_repeat.sh [RUNS]     RUNS timed runs of each draw (default 11)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
drawn=100000
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench
bench_build velbrina_engine
build_locked_draw
bench_trees deep
tree=$out/trees/deep
history=$out/no-repeat-history
report=$out/no_repeat.md

run_plain() { "$draw" -s -w '*.mp3' "$1"; }
run_norepeat() { "$draw" -s -w '*.mp3' --no-repeat --history "$history" "$1"; }
run_plain1() { "$draw" -j1 -s -w '*.mp3' "$1"; }
run_norepeat1() { "$draw" -j1 -s -w '*.mp3' --no-repeat --history "$history" "$1"; }

rm -f "$history"
"$draw" -s -w '*.mp3' --no-repeat --history "$history" -n "$drawn" --seed 1 "$tree" >/dev/null 2>&1
# Its first line, then a record of 24 bytes a draw.
entries=$((($(stat -c %s "$history") - 24) / 24))
[[ $entries == "$drawn" ]] || { echo "no_repeat.sh: history holds $entries draws" >&2; exit 1; }

measure_start
time_round_robin no_repeat.sh "$runs" "$tree" run_plain run_norepeat run_plain1 run_norepeat1
# The peak resident memory of each draw, the largest of three runs.
peak_kib() {
  local k most=0
  for _ in 1 2 3; do
    k=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
    ((k > most)) && most=$k
  done
  echo "$most"
}
plain_kib=$(peak_kib "$draw" -s -w '*.mp3' "$tree")
norepeat_kib=$(peak_kib "$draw" -s -w '*.mp3' --no-repeat --history "$history" "$tree")
locked=$("$locked_draw" "$tree" "$out/locked-history" "$drawn")
slowest=$(sed -n 's/.*slowest \([0-9.]*\) ms.*/\1/p' <<<"$locked")
rss_mib=$(awk -v a="$norepeat_kib" -v b="$plain_kib" 'BEGIN {printf "%.1f", (a - b) / 1024}')

{
  echo "| draw (deep tree, warm, $drawn in the history) | median | against |"
  echo "|---|---|---|"
  printf '| plain, default -j | %d ms | |\n' "${med[run_plain]}"
  printf '| --no-repeat, default -j | %d ms | %s of the plain draw |\n' \
    "${med[run_norepeat]}" "$(ratio "${med[run_norepeat]}" "${med[run_plain]}" 3)"
  printf '| plain, -j1 | %d ms | |\n' "${med[run_plain1]}"
  printf '| --no-repeat, -j1 | %d ms | %s of the plain draw |\n' \
    "${med[run_norepeat1]}" "$(ratio "${med[run_norepeat1]}" "${med[run_plain1]}" 3)"
  printf '| peak RSS, plain / --no-repeat | %.1f MiB / %.1f MiB | %s MiB more |\n' \
    "$(awk -v k="$plain_kib" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$norepeat_kib" 'BEGIN {print k / 1024}')" "$rss_mib"
  echo
  echo "Locked no-repeat draw of the window: $locked"
} >"$report"
limit "--no-repeat / plain, default -j" "$(ratio "${med[run_norepeat]}" "${med[run_plain]}" 3)" '<=' 1.1
limit "--no-repeat / plain, -j1" "$(ratio "${med[run_norepeat1]}" "${med[run_plain1]}" 3)" '<=' 1.1
limit "peak RSS, --no-repeat - plain (MiB)" "$rss_mib" '<=' 20
limit "locked no-repeat draw, slowest of 101 (ms)" "$slowest" '<=' 20
report_end no_repeat.sh "$report"
