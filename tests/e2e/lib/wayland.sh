# shellcheck shell=bash
# Sourced by the Wayland tests after program_run.sh. own_wayland_desktop
# [SHELL] starts, for the program alone: weston with a seat (its X11
# back-end, on an X server of the test's own, since its headless back-end has
# none, without which there is no clipboard and Qt crashes in an empty text
# field), and a
# session bus that can start the accessibility bus and nothing else. The
# program then sees Wayland only (no DISPLAY), and Qt's accessibility on that
# bus, through which the tests press its buttons and read its controls.
# weston's kiosk shell, unless another is named (desktop-shell.so), centres
# each window, so that a test knows where to click.
# VELBRINA_TEST_WESTON_DISPLAY is the compositor's X server, where key
# presses into its window reach the focused Wayland window.
# start_on_wayland [VAR=VALUE...] sets the program (pid) going, from work/bin,
# with its record of the Wayland protocol in work/out.log
# (VELBRINA_TEST_CLIENT_LOG), which tells the tests when a menu shows.

# shellcheck source=tests/e2e/lib/accessibility_bus.sh
. "$(dirname "${BASH_SOURCE[0]}")/accessibility_bus.sh"

own_wayland_desktop() {
  local shell=${1:-kiosk-shell.so}
  own_x_server
  export VELBRINA_TEST_WESTON_DISPLAY=$DISPLAY
  local socket=velbrina-wayland
  # --idle-time=0: the screen never blanks or locks; --debug: the
  # screenshot protocol; a weston.ini of our own, not the user's, without the
  # on-screen keyboard that would cover the screen's foot for a text field.
  printf '%s\n' '[input-method]' 'path=' >"$work/weston.ini"
  weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=$socket \
    --idle-time=0 --debug --config="$work/weston.ini" --shell="$shell" \
    >"$work/weston.log" 2>&1 &
  also_end+=($!)
  local wlpid=$!
  for _ in $(seq 200); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    kill -0 "$wlpid" 2>/dev/null || fail "weston did not start: $(cat "$work/weston.log")"
    sleep 0.05
  done
  [[ -S $XDG_RUNTIME_DIR/$socket ]] || fail "weston made no socket: $(cat "$work/weston.log")"
  # The keyboard goes to weston's window once and for all: each focus change
  # there would take it from the Wayland window that has it.
  xdotool search --sync --classname '^weston-1$' windowfocus --sync >/dev/null ||
    fail "weston's window did not show"
  export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # weston's X11 back-end takes the pointer's place only where it enters
  # weston's window, through the screen's transformation, which holds once
  # weston has drawn the screen, and then moves its own pointer by the X
  # pointer's steps. The entry that the window's mapping makes (the X
  # pointer rests in the middle of the screen) comes before that now and then,
  # and puts weston's pointer in the corner, off from the X pointer for good.
  # So the X pointer leaves and enters again once weston has drawn (a
  # screenshot through its own protocol waits for a drawing).
  mkdir "$work/first-drawing"
  (cd "$work/first-drawing" && timeout 20 weston-screenshooter) >"$work/screenshooter.log" 2>&1 ||
    fail "weston drew nothing: $(cat "$work/screenshooter.log")"
  rm -r "$work/first-drawing"
  xdotool mousemove 1279 1023 mousemove 512 384
  unset DISPLAY

  own_accessibility_bus
}

# Under the sanitizers (scripts/test.sh --sanitize names the suppressions in
# LSAN_OPTIONS) the program also leaves aside what Qt's Wayland plugin leaks
# (tests/e2e/lsan-wayland.supp), with stacks unwound in full, since the
# libraries in them keep no frame pointers.
wayland_leak_suppressions() {
  [[ ${LSAN_OPTIONS:-} != *"suppressions=$work/lsan.supp"* ]] || return 0
  [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]] || return 0
  cat "${BASH_REMATCH[1]}" "$(dirname "${BASH_SOURCE[0]}")/../lsan-wayland.supp" >"$work/lsan.supp"
  export LSAN_OPTIONS=$LSAN_OPTIONS:suppressions=$work/lsan.supp
  export ASAN_OPTIONS=${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0
}

start_on_wayland() {
  export VELBRINA_TEST_CLIENT_LOG=$work/out.log
  wayland_leak_suppressions
  env "$@" WAYLAND_DEBUG=1 "$work/bin/velbrina" >"$work/out.log" 2>&1 &
  pid=$!
}
