# shellcheck shell=bash
# Sourced by the tests that run velbrina itself, install it, or run a test
# program on a desktop of their own. Sets work (a
# fresh folder), pid (the program, once started), xpid (an X server of the
# test's own, if any) and wmpid (a window manager, if any); at exit they are
# ended if they still run, with the processes in also_end (before the X
# server), and the folder goes. The program's runtime folder
# (its clipboard lock) is work/runtime, so that nothing is left in /tmp and no
# desktop session's lock is shared; its home and its XDG config, state and
# cache folders are work/home, config, state and cache, so that a test or a
# script run by hand, outside CTest's home of its own, writes no history,
# recent folder, settings or cache into the user's home.
# fail MESSAGE... ends the test with a message; quit ends the program (pid) as
# the user does, with Escape, and fails unless it exits with 0 (its output is
# work/out.log); wait_exit does the same for a program that is ending.
# wait_window TITLE prints the id of a visible window with exactly that title
# once one shows (at most 20 s), and fails the test otherwise; wait_gone TITLE waits as long for it to go, and wait_menu WINDOW
# for the program to show a window besides WINDOW (a menu that opens
# asynchronously). own_x_server starts an X server of the test's own (xpid) for
# the program to show its windows on, through X11 even where the session has
# Wayland; screenshot FILE puts a picture of what the screen shows, trimmed to
# the windows, in FILE, and shot NAME one in shots/NAME.png when the test was
# given a folder for them (shots). own_window_manager starts openbox (wmpid),
# which draws real frames, on that server, with a home and configuration
# folder of the test's own, and returns once it manages the screen. install_build BUILD PREFIX installs what the
# build folder BUILD builds into PREFIX, and fails the test if it cannot.

# shellcheck source=tests/e2e/lib/x_server.sh
. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

work=$(mktemp -d /tmp/velbrina-e2e-XXXXXX)
mkdir -m 700 "$work"/{runtime,home,config,state,cache}
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache"
pid=
xpid=
wmpid=
also_end=()
program_run_cleanup() {
  local p
  for p in "$pid" "$wmpid" "${also_end[@]}" "$xpid"; do
    if [[ -n $p ]]; then
      kill "$p" 2>/dev/null || true
      # An X server removes its lock file in /tmp as it ends.
      wait "$p" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap program_run_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Escape without --window: the key's release would go to a window that Escape
# has already closed, and xdotool would fail on it. The dialog has the focus.
quit() {
  xdotool key Escape
  wait_exit
}

wait_exit() {
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end"
  local status=0
  wait "$pid" || status=$?
  pid=
  [[ $status -eq 0 ]] || fail "velbrina exited with $status: $(cat "$work/out.log")"
}

wait_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || true
  [[ -n $id ]] || fail "the window \"$1\" did not appear: $(cat "$work/out.log" 2>/dev/null)"
  echo "$id"
}

wait_gone() {
  for _ in $(seq 200); do
    [[ -z $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]] && return 0
    sleep 0.1
  done
  fail "the window \"$1\" did not go"
}

wait_menu() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qvx "$1" && return 0
    sleep 0.1
  done
  fail "no menu opened"
}

own_x_server() {
  x_server_start "$work" || fail "no X server"
  xpid=$x_server_pid
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

install_build() {
  cmake --install "$1" --prefix "$2" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"
}

own_window_manager() {
  # openbox reads its configuration from the test's own home and config
  # folders, and from nowhere of the user's.
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wmpid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wmpid" 2>/dev/null || fail "openbox did not start: $(cat "$work/openbox.log")"
    sleep 0.1
  done
  fail "openbox did not come up"
}

screenshot() {
  /usr/bin/import -window root "$work/root.png"
  /usr/bin/convert "$work/root.png" -trim +repage "$1"
}

shot() {
  [[ -z ${shots:-} ]] || screenshot "$shots/$1.png"
}
