#!/usr/bin/env bash
# Runs the shell test program ($1) against the desktop's real tools in a
# sandbox: an X server of its own, a private session bus that can start no
# service, and xdg-open configured to hand text files and folders to a
# recorder, which writes its working folder and arguments to a file per call.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/velbrina-shell-XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/home" "$work/data/applications" "$work/config" "$work/sysdata" \
  "$work/sysconfig" "$work/records" "$work/bus" "$work/runtime"
chmod 700 "$work/runtime"

cat >"$work/record.sh" <<'RECORDER'
#!/bin/sh
# The working folder, then each argument, each ended by a zero byte.
out=$(mktemp "$VELBRINA_RECORDS/open-XXXXXX.tmp")
printf '%s\0' "$PWD" "$@" >"$out"
mv "$out" "${out%.tmp}"
RECORDER
chmod +x "$work/record.sh"

cat >"$work/data/applications/recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$work/record.sh %f
MimeType=text/plain;inode/directory;
DESKTOP

cat >"$work/config/mimeapps.list" <<'MIMEAPPS'
[Default Applications]
text/plain=recorder.desktop
inode/directory=recorder.desktop
MIMEAPPS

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

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_DATA_DIRS="$work/sysdata" XDG_CONFIG_DIRS="$work/sysconfig" XDG_RUNTIME_DIR="$work/runtime"
# xdg-open picks its generic way only when no desktop can be recognised.
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
  GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID LXQT_SESSION_CONFIG BROWSER WAYLAND_DISPLAY
export VELBRINA_RECORDS="$work/records" VELBRINA_STANDIN="$here/actions_file_manager_standin.py"
export QT_QPA_PLATFORM=xcb

dbus-run-session --config-file="$work/bus.conf" -- \
  xvfb-run -a -n 160 -s "-screen 0 1024x768x24 -nolisten tcp" "$program"
