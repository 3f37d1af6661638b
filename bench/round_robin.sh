# Timing for the whole-process benchmarks (sourced by common.sh, which walk.sh,
# read_ahead.sh, options.sh and floors.sh source).

now_us() { local t=$EPOCHREALTIME; echo "${t//[.,]/}"; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# ratio A B [DIGITS]: A / B with DIGITS decimals (2 unless given).
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN {printf "%.*f", d, a / b}'; }

# time_round_robin LABEL RUNS ARG COMMAND...: runs every COMMAND with ARG once
# to warm the cache, then RUNS times each, round-robin, so that a drift of the
# machine touches every command alike. Leaves each command's median in the
# global array med (milliseconds) and prints every time on stderr. The
# commands see the round's number, from 0, in rr_round.
time_round_robin() {
  local label=$1 runs=$2 arg=$3 cmd t0 t1
  shift 3
  local -A times=()
  rr_round=0
  for cmd in "$@"; do "$cmd" "$arg" >/dev/null 2>&1; done
  for ((rr_round = 0; rr_round < runs; rr_round++)); do
    for cmd in "$@"; do
      t0=$(now_us)
      "$cmd" "$arg" >/dev/null 2>&1
      t1=$(now_us)
      times[$cmd]+="$(((t1 - t0) / 1000)) "
    done
  done
  declare -gA med=()
  for cmd in "$@"; do
    # shellcheck disable=SC2086
    med[$cmd]=$(median ${times[$cmd]})
    echo "$label $cmd ms: ${times[$cmd]}" >&2
  done
}

# Drops the page cache, for a cold run (root only).
drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches; }

# time_commands LABEL MODE TREE RUNS COMMAND...: each COMMAND TREE (a function
# exported to bash -c), round-robin, after one untimed pass of each when warm
# and after a drop of the page cache before each when cold. Leaves the medians of the wall and CPU times (user +
# system) in wall and cpu, and the largest peak resident memory in rss (KiB).
# The commands see the round's number, from 0, in rr_round (exported).
time_commands() {
  local label=$1 mode=$2 tree=$3 runs=$4 cmd t0 t1 user sys kib stats
  shift 4
  local -A walls=() cpus=()
  stats=$(mktemp)
  declare -gA wall=() cpu=() rss=()
  measure_start
  export rr_round=0
  if [[ $mode == warm ]]; then
    for cmd in "$@"; do eval "$cmd \"\$tree\"" >/dev/null 2>&1; done
  fi
  for ((rr_round = 0; rr_round < runs; rr_round++)); do
    for cmd in "$@"; do
      [[ $mode == cold ]] && drop_caches
      t0=$(now_us)
      /usr/bin/time -f '%U %S %M' -o "$stats" bash -c "$cmd \"\$1\" >/dev/null 2>&1" _ "$tree"
      t1=$(now_us)
      read -r user sys kib <"$stats"
      walls[$cmd]+="$(((t1 - t0) / 1000)) "
      cpus[$cmd]+="$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}') "
      ((kib > ${rss[$cmd]:-0})) && rss[$cmd]=$kib
    done
  done
  rm -f "$stats"
  for cmd in "$@"; do
    # shellcheck disable=SC2086
    wall[$cmd]=$(median ${walls[$cmd]})
    # shellcheck disable=SC2086
    cpu[$cmd]=$(median ${cpus[$cmd]})
    echo "$label: $mode $(basename "$tree") $cmd ms: ${walls[$cmd]}(cpu ${cpus[$cmd]})" >&2
  done
}
