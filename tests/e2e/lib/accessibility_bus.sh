# shellcheck shell=bash
# Sourced after program_run.sh by the tests that read or drive the program
# through the accessibility bus, as a screen reader does. own_accessibility_bus
# starts a session bus of the test's own that can start the accessibility bus
# and nothing else, exports its address and returns once the accessibility
# bus answers; the program started after it, with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, shows its windows there.

# shellcheck source=tests/e2e/lib/session_bus.sh
. "$(dirname "${BASH_SOURCE[0]}")/session_bus.sh"

own_accessibility_bus() {
  mkdir "$work/bus" "$work/services"
  cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/services/"
  session_bus_config "$work/bus.conf" "$work/bus" "$work/services"
  dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 \
    3>"$work/bus.address" 2>"$work/bus.log" &
  also_end+=($!)
  local buspid=$!
  for _ in $(seq 200); do
    [[ -s $work/bus.address ]] && break
    kill -0 "$buspid" 2>/dev/null || fail "no session bus: $(cat "$work/bus.log")"
    sleep 0.05
  done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  # Qt looks for the accessibility bus as it starts and never starts it.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || fail "no accessibility bus: $(cat "$work/bus.log")"
}
