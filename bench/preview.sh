#!/usr/bin/env bash
# The window's preview of the drawn file (bench/window_bench.cpp, on Qt's
# offscreen platform): how long after its draw a 24-megapixel JPEG shows,
# decoded at the preview's size and from a current thumbnail; and, with the
# preview off, the time from a click on the draw button to the drawn path on
# the clipboard, against the same benchmark built from BASE (a commit before
# the preview came), the two run in turns. Holds each figure against its
# limit, writes them into bench/README.md, and fails when a limit is missed.
#
#   bench/preview.sh [BASE] [RUNS]    RUNS turns of 200 clicks each (default 11)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-}
runs=${2:-11}
# shellcheck source=common.sh
source "$root/bench/common.sh"
"$root/scripts/setup.sh" bench
bench_build window_bench
bench=$out/build/bench/window_bench
report=$out/preview.md

# The same benchmark on BASE's sources, in a worktree of its own.
base_bench=
if [[ -n $base ]]; then
  rm -rf "$out/base"
  git -C "$root" worktree prune
  git -C "$root" worktree add --detach "$out/base" "$base" >/dev/null
  cp "$root/bench/window_bench.cpp" "$out/base/bench/"
  printf '%s\n' 'add_executable(window_bench bench/window_bench.cpp)' \
    'target_link_libraries(window_bench PRIVATE velbrina_ui velbrina_build_options)' \
    >>"$out/base/CMakeLists.txt"
  cmake -S "$out/base" -B "$out/base/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$out/base/build" -j"$(nproc)" --target window_bench >/dev/null
  base_bench=$out/base/build/window_bench
fi

# figure LABEL: the median and the 90th percentile that the line LABEL gives.
figure() { sed -n "s/^$1 *median *\([0-9.]*\) ms.*p90 *\([0-9.]*\) ms.*/\1 \2/p"; }

measure_start
picture=$("$bench" picture 30)
thumbnail=$("$bench" thumbnail 30)
read -r picture_median picture_p90 < <(figure "draw shown to preview" <<<"$picture")
read -r thumbnail_median thumbnail_p90 < <(figure "draw shown to preview" <<<"$thumbnail")
{
  echo "| preview of a 24-megapixel JPEG, after its draw | median | 90th percentile |"
  echo "|---|---|---|"
  echo "| decoded at the preview's size | $picture_median ms | $picture_p90 ms |"
  echo "| from a current thumbnail | $thumbnail_median ms | $thumbnail_p90 ms |"
} >"$report"
limit "JPEG shown after its draw, p90 (ms)" "$picture_p90" '<=' 150
limit "thumbnail shown after its draw, p90 (ms)" "$thumbnail_p90" '<=' 30

if [[ -n $base_bench ]]; then
  ours=()
  theirs=()
  clicks() { "$1" clipboard 200 | figure "click to clipboard" | cut -d' ' -f1; }
  # Each turn in the other order than the last, so that neither build always
  # runs first.
  for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
      ours+=("$(clicks "$bench")")
      theirs+=("$(clicks "$base_bench")")
    else
      theirs+=("$(clicks "$base_bench")")
      ours+=("$(clicks "$bench")")
    fi
  done
  ours_median=$(median "${ours[@]}")
  theirs_median=$(median "${theirs[@]}")
  {
    echo
    echo "| click to clipboard, preview off, medians of $runs turns of 200 | median |"
    echo "|---|---|"
    echo "| this build | $ours_median ms |"
    echo "| $(git -C "$root" rev-parse --short "$base") | $theirs_median ms |"
  } >>"$report"
  limit "click to clipboard, this build / base" "$(ratio "$ours_median" "$theirs_median" 3)" '<=' 1.03
fi
report_end preview.sh "$report"
