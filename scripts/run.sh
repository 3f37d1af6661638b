#!/usr/bin/env bash
# Builds the window program alone (installing what is missing) and starts it,
# saying what it does on the way. Arguments go to velbrina: scripts/run.sh ~/Music
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "run: $*" >&2; }

# Without a display Qt would only say that reinstalling might help. The advice
# names a command that a fresh machine lacks, so what it needs comes first.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  say "velbrina is a window and needs a display (an X11 or Wayland session); none is set."
  if ! command -v xvfb-run >/dev/null; then
    say "installing xvfb-run, which gives it a virtual display (scripts/setup.sh virtual-display)"
    "$root/scripts/setup.sh" virtual-display
  fi
  say "On a machine without one, run it on a virtual display: xvfb-run -a scripts/run.sh"
  exit 1
fi

say "checking the packages the build needs, then building the window program alone"
say "in the Release tree build/ (configured on its first build): build/app/velbrina"
"$root/scripts/build.sh" --target velbrina
say "starting build/app/velbrina"
exec "$root/build/app/velbrina" "$@"
