#!/usr/bin/env bash
# Runs a command on a session bus of its own that can start no service.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/session_bus.sh
. "$here/../e2e/lib/session_bus.sh"
work=$(mktemp -d /tmp/velbrina-bus-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bus"
session_bus_config "$work/bus.conf" "$work/bus"
dbus-run-session --config-file="$work/bus.conf" -- "$@"
