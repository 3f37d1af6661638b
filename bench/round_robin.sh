# Timing for the whole-process benchmarks (sourced by common.sh, which walk.sh,
# read_ahead.sh and options.sh source).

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
