# shellcheck shell=bash
# Sourced after program_run.sh by the tests that mount hung_mount.c, a FUSE
# file system that stops answering. start_hung_mount PROGRAM SOURCE MOUNT
# mounts SOURCE again at MOUNT (the notes of its hangs in work/fuse.log) and
# returns once the mount is up; the test's exit then ends it and unmounts it
# before the work folder goes, where a listing of the mount would hang.
fusepid=
hung_mount_point=
end_hung_mount() {
  if [[ -n $fusepid ]]; then
    kill -KILL "$fusepid" 2>/dev/null || true
    wait "$fusepid" 2>/dev/null || true
  fi
  [[ -z $hung_mount_point ]] || umount -l "$hung_mount_point" 2>/dev/null || true
}
trap 'end_hung_mount; program_run_cleanup' EXIT

start_hung_mount() {
  hung_mount_point=$3
  mkdir -p "$3"
  "$1" "$2" "$3" "$work/fuse.log" >"$work/fuse.out" 2>&1 &
  fusepid=$!
  for _ in $(seq 100); do
    grep -qs " $3 " /proc/mounts && return 0
    kill -0 "$fusepid" 2>/dev/null || fail "the mount did not start: $(cat "$work/fuse.out")"
    sleep 0.05
  done
  fail "the mount did not come up"
}
