#!/usr/bin/env bash
# Runs the clipboard test program ($1) on an X server of its own, where other
# X clients (xclip) read what it puts on the clipboard. Its clipboard lock goes
# into a runtime folder of the test's own rather than the user's.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server
"$program"
