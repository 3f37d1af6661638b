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
cat >"$work/bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS

export VELBRINA_STANDIN="$here/actions_file_manager_standin.py"
own_x_server
dbus-run-session --config-file="$work/bus.conf" -- "$program"
