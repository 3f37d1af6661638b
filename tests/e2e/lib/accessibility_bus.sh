# shellcheck shell=bash
# Sourced after program_run.sh by the tests that read or drive the program
# through the accessibility bus, as a screen reader does. own_accessibility_bus
# starts a session bus of the test's own that can start the accessibility bus
# and nothing else, exports its address and returns once the accessibility
# bus answers; the program started after it, with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, shows its windows there.

own_accessibility_bus() {
  mkdir "$work/bus" "$work/services"
  cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/services/"
  cat >"$work/bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/bus</listen>
  <servicedir>$work/services</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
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
