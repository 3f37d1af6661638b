#!/usr/bin/env bash
# own_home.sh COMMAND [ARG]...: runs COMMAND with a home of its own, so that
# nothing a test or the programs it starts write (Qt's folder chooser state,
# settings, histories, font caches, locks) reaches the user's home or another
# test, and nothing left there by an earlier run changes a result. The home,
# the XDG config, state, cache and data folders and the runtime folder are
# fresh empty folders, removed afterwards; COMMAND's exit status is the
# script's.
set -euo pipefail
own=$(mktemp -d "${TMPDIR:-/tmp}/velbrina-home-XXXXXX")
# A test may leave a folder it took every permission from.
trap 'chmod -R u+rwx "$own" 2>/dev/null || true; rm -rf "$own"' EXIT
mkdir -m 700 "$own"/{home,config,state,cache,data,runtime}
export HOME=$own/home XDG_CONFIG_HOME=$own/config XDG_STATE_HOME=$own/state \
  XDG_CACHE_HOME=$own/cache XDG_DATA_HOME=$own/data XDG_RUNTIME_DIR=$own/runtime
status=0
"$@" || status=$?
exit "$status"
