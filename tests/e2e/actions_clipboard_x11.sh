#!/usr/bin/env bash
# Runs the clipboard test program ($1) on an X server of its own, where other
# X clients (xclip) read what it puts on the clipboard.
set -euo pipefail
program=$1
runtime=$(mktemp -d /tmp/velbrina-clipboard-XXXXXX)
trap 'rm -rf "$runtime"' EXIT
# The clipboard lock goes there rather than into the user's own runtime folder.
export XDG_RUNTIME_DIR=$runtime
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# -n: a server number of our own to start the search from, so that X servers
# started at the same moment by other tests do not race for the same one.
xvfb-run -a -n 140 -s "-screen 0 640x480x24 -nolisten tcp" "$program"
