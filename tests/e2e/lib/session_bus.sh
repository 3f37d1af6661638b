# shellcheck shell=bash
# Sourced by the tests that start a session bus of their own.
# session_bus_config FILE FOLDER [SERVICE_FOLDER]: writes to FILE the
# configuration of a session bus that listens in FOLDER, lets every client
# send, receive and own anything, and can start only the services in
# SERVICE_FOLDER (none without one), so that nothing is started behind a
# test's back.
session_bus_config() {
  local services=
  [[ -z ${3:-} ]] || services="<servicedir>$3</servicedir>"
  cat >"$1" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$2</listen>
  $services
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
}
