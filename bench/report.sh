# shellcheck shell=bash
# How the whole-process benchmarks report (sourced by common.sh): the machine
# and its load beside every figure, each figure held against its limit, and
# the results written into bench/README.md, so that the figures there are
# always those that the script printed last.
#   load_now                     the load average of the last minute
#   measure_start                notes the load as a measurement starts
#   load_span                    "A to B": the load when measure_start ran, and now
#   machine                      cores, processor, memory, file system and kernel
#   limit FIGURE VALUE OP BOUND  a row of the limits table (OP is <= or >=)
#   limits_table                 the rows so far, as a Markdown table
#   limits_verdict               "every limit met", or each one missed; false then
#   readme_results NAME FILE     FILE in place of NAME's results in bench/README.md
#   report_end NAME FILE         adds the limits table, the date, the commit, the
#                                machine and the verdict to FILE, prints it, puts
#                                it in bench/README.md and exits 0 only when
#                                every limit was met

load_now() { cut -d' ' -f1 /proc/loadavg; }
measure_start() { load_at_start=$(load_now); }
load_span() { echo "${load_at_start:-?} to $(load_now)"; }

machine() {
  echo "$(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))," \
    "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM," \
    "$(df -T "$out/trees" | awk 'NR == 2 {print $2 " on " $1}'), Linux $(uname -r)," \
    "transparent huge pages $(grep -o '\[[a-z]*\]' /sys/kernel/mm/transparent_hugepage/enabled)"
}

limit_rows=()
missed=()
limit() {
  local figure=$1 value=$2 op=$3 bound=$4 verdict=met
  if ! awk -v v="$value" -v b="$bound" -v op="$op" \
    'BEGIN {exit !(op == "<=" ? v + 0 <= b + 0 : v + 0 >= b + 0)}'; then
    verdict=MISSED
    missed+=("$figure: $value, limit $op $bound")
  fi
  limit_rows+=("| $figure | $value | $op $bound | $verdict | $(load_span) |")
}

limits_table() {
  echo "| figure | measured | limit | verdict | load average |"
  echo "|---|---|---|---|---|"
  printf '%s\n' "${limit_rows[@]}"
}

limits_verdict() {
  if ((${#missed[@]} == 0)); then
    echo "Every limit met."
    return 0
  fi
  printf 'MISSED: %s\n' "${missed[@]}"
  return 1
}

report_end() {
  local name=$1 file=$2 verdict=0
  {
    echo
    limits_table
    echo
    echo "$(date -u '+%F %H:%M UTC'), $(git -C "$root" rev-parse --short HEAD); $(machine)."
  } >>"$file"
  limits_verdict >>"$file" || verdict=1
  cat "$file"
  readme_results "$name" "$file"
  exit "$verdict"
}

# The results live between the lines "<!-- NAME results -->" and
# "<!-- end of NAME results -->"; everything else in the file is kept.
readme_results() {
  local name=$1 file=$2 readme=$root/bench/README.md
  if ! grep -qxF "<!-- $name results -->" "$readme"; then
    echo "$name: bench/README.md has no place for the results; they are in $file" >&2
    return 0
  fi
  awk -v begin="<!-- $name results -->" -v end="<!-- end of $name results -->" -v file="$file" '
    $0 == begin { print; while ((getline line < file) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip' "$readme" >"$readme.new"
  mv "$readme.new" "$readme"
}
