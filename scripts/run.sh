#!/usr/bin/env bash
# Builds the window program alone (installing what is missing) and starts it,
# saying what it does on the way. Arguments go to velbrina: scripts/run.sh ~/Music
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "run: $*" >&2; }

# Without a display Qt would only say that reinstalling might help.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  say "velbrina is a window and needs a display (an X11 or Wayland session); none is set."
  say "On a machine without one, run it on a virtual display: xvfb-run -a scripts/run.sh"
  exit 1
fi

say "checking the packages the build needs, then building the window program alone"
say "in the Release tree build/ (configured on its first build): build/app/velbrina"
"$root/scripts/build.sh" --target velbrina
say "starting build/app/velbrina"
exec "$root/build/app/velbrina" "$@"
