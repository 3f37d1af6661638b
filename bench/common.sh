# shellcheck shell=bash
# The set-up that the whole-process benchmarks (walk.sh, read_ahead.sh,
# options.sh, floors.sh) share, sourced with root set to the project's root;
# it sources the timing helpers of round_robin.sh and the limit checks and
# results of report.sh too. Everything it makes stays under bench/out
# (git-ignored) and is made once: the Release build of velbrina-draw in
# out/build, the floor (floor_walk.c), the floor on several threads
# (unordered_floor.c), the tree maker (make_tree.c) and the slow file system
# (slow_fs.c).
#   bench_build [TARGET...]          velbrina-draw and TARGETs; sets draw, floor and
#                                    unordered_floor
#   build_ref COMMIT                 velbrina-draw of COMMIT, built apart; sets ref_draw
#   bench_trees NAME...              the trees below, in out/trees:
#     deep   1,011,120 files in 50,556 folders, 5 levels below the root
#     flat   200,000 files in one folder
#     small  22,220 files in 1,111 folders, 3 levels below the root
#     share  102,220 files in 5,111 folders, 3 levels below the root (seen
#            through slow_fs)
#   slow_fs_mount TREE DELAY_US      TREE through slow_fs, each folder's opening
#                                    and every read of its listing DELAY_US late;
#                                    sets slow_mount, unmounted at the exit
# Half of every folder's files end in .mp3, which is what every command looks for.
export LC_ALL=C.UTF-8
out=$root/bench/out
mkdir -p "$out/trees"

# shellcheck source=round_robin.sh
source "$root/bench/round_robin.sh"
# shellcheck source=report.sh
source "$root/bench/report.sh"

bench_build() {
  cmake -S "$root" -B "$out/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/build" -j"$(nproc)" --target velbrina-draw "$@" >/dev/null
  cc -O2 -Wall -Wextra -o "$out/floor_walk" "$root/bench/floor_walk.c"
  cc -O2 -Wall -Wextra -pthread -o "$out/unordered_floor" "$root/bench/unordered_floor.c"
  cc -O2 -Wall -Wextra -o "$out/make_tree" "$root/bench/make_tree.c"
  # shellcheck disable=SC2046
  cc -O2 -Wall -Wextra -o "$out/slow_fs" "$root/bench/slow_fs.c" $(pkg-config --cflags --libs fuse3)
  draw=$out/build/cli/velbrina-draw
  floor=$out/floor_walk
  unordered_floor=$out/unordered_floor
}

# velbrina-draw as it was at the commit $1, exported (git archive) and built
# apart under out/ once; sets ref_draw.
build_ref() {
  local ref=$1
  if [[ ! -x $out/ref-$ref/build/cli/velbrina-draw ]]; then
    rm -rf "$out/ref-$ref"
    mkdir -p "$out/ref-$ref/src"
    git -C "$root" archive "$ref" | tar -x -C "$out/ref-$ref/src"
    cmake -S "$out/ref-$ref/src" -B "$out/ref-$ref/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$out/ref-$ref/build" -j"$(nproc)" --target velbrina-draw >/dev/null
  fi
  ref_draw=$out/ref-$ref/build/cli/velbrina-draw
}

# The window's locked no-repeat draw (locked_draw.cpp), on the engine of
# bench_build velbrina_engine; sets locked_draw.
build_locked_draw() {
  c++ -O2 -std=c++20 -Wall -Wextra -I"$root" -o "$out/locked_draw" "$root/bench/locked_draw.cpp" \
    "$out/build/engine/libvelbrina_engine.a" "$out/build/platform/system/libvelbrina_platform.a" \
    -lpthread
  locked_draw=$out/locked_draw
}

# A tree whose making was cut off is made again from the start.
bench_trees() {
  local name
  for name in "$@"; do
    [[ -f $out/trees/$name.done ]] && continue
    rm -rf "$out/trees/$name"
    case $name in
      # 5 + 50 + 500 + 5,000 + 45,000 folders below the root, 20 files in each.
      deep) "$out/make_tree" deep "$out/trees/deep" 5 10 10 10 9 20 ;;
      flat) "$out/make_tree" flat "$out/trees/flat" 200000 ;;
      small) "$out/make_tree" deep "$out/trees/small" 10 10 10 20 ;;
      share) "$out/make_tree" deep "$out/trees/share" 10 10 50 20 ;;
    esac
    touch "$out/trees/$name.done"
  done
}

# The FUSE daemon serves each request on a thread of its own, up to 256 at
# once, as a file server would: the walk's helpers and fd's threads are not
# held up by the daemon, only by the delay.
slow_fs_mount() {
  slow_mount=$out/mnt/$(basename "$1")
  mkdir -p "$slow_mount"
  if mountpoint -q "$slow_mount"; then fusermount3 -u "$slow_mount"; fi
  "$out/slow_fs" "$1" "$slow_mount" "$2" -omax_threads=256
  trap 'fusermount3 -u "$slow_mount"' EXIT
}
