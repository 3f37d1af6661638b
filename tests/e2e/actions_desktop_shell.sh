#!/usr/bin/env bash
# Runs the shell test program ($1) against the desktop's real tools in a
# sandbox: an X server of its own, a private session bus that can start no
# service, and xdg-open configured to hand text files and folders to a
# recorder, which writes its working folder and arguments to a file per call.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"

# shellcheck source=tests/e2e/lib/xdg_recorder.sh
. "$here/lib/xdg_recorder.sh"
xdg_recorder_setup "$work"
mkdir "$work/bus"

# A session bus with no service folder: nothing can be started behind our back.
# shellcheck source=tests/e2e/lib/session_bus.sh
. "$here/lib/session_bus.sh"
session_bus_config "$work/bus.conf" "$work/bus"

export VELBRINA_STANDIN="$here/actions_file_manager_standin.py"
own_x_server
dbus-run-session --config-file="$work/bus.conf" -- "$program"
