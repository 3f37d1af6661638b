#!/usr/bin/env bash
# Runs the shell test program ($1) against the desktop's real tools in a
# sandbox: an X server of its own, a private session bus that can start no
# service, and xdg-open configured to hand text files and folders to a
# recorder, which writes its working folder and arguments to a file per call.
# With "wayland" ($2) it runs the program's Wayland cases instead, on a
# compositor of its own with a session bus that can start the accessibility
# bus alone.
set -euo pipefail
program=$1
platform=${2:-x11}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"

# shellcheck source=tests/e2e/lib/xdg_recorder.sh
. "$here/lib/xdg_recorder.sh"
xdg_recorder_setup "$work"
export VELBRINA_STANDIN="$here/actions_file_manager_standin.py"

if [[ $platform == wayland ]]; then
  # shellcheck source=tests/e2e/lib/wayland.sh
  . "$here/lib/wayland.sh"
  own_wayland_desktop
  # The test program keeps a runtime folder of its own, so the compositor's
  # socket is named by its whole path.
  export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
  "$program" --gtest_filter='desktop_shell_wayland_test.*'
  exit
fi

# A session bus with no service folder: nothing can be started behind our back.
# shellcheck source=tests/e2e/lib/session_bus.sh
. "$here/lib/session_bus.sh"
mkdir "$work/bus"
session_bus_config "$work/bus.conf" "$work/bus"
own_x_server
dbus-run-session --config-file="$work/bus.conf" -- "$program" --gtest_filter='-desktop_shell_wayland_test.*'
