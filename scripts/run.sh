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

say "checking the packages the build needs"
"$root/scripts/setup.sh"
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
  say "configuring the Release build in build/"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
say "building the window program, build/app/velbrina (the tests are left out)"
cmake --build "$root/build" --target velbrina -j"$(nproc)"
say "starting build/app/velbrina"
exec "$root/build/app/velbrina" "$@"
