#!/usr/bin/env bash
# Runs the clipboard test program ($1) on an X server of its own, where other
# X clients (xclip) read what it puts on the clipboard.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/x_server.sh
. "$here/lib/x_server.sh"
runtime=$(mktemp -d /tmp/velbrina-clipboard-XXXXXX)
trap 'x_server_stop; rm -rf "$runtime"' EXIT
# The clipboard lock goes there rather than into the user's own runtime folder.
export XDG_RUNTIME_DIR=$runtime
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
x_server_start "$runtime"
"$program"
