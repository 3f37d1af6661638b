#!/usr/bin/env bash
# The installed search service as GNOME Shell and KRunner meet it: a session
# bus of the test's own that can start only the services of the install finds
# it by its .service file and starts it at the first call; search_client.py
# then asks both interfaces for results, metas and activations (with hostile
# folder names and ids that name nothing offered) and prints how long a call
# takes. A second copy that cannot take the bus name ends at once with 0; the
# results' names follow the language the bus passes on.
#
# With a FUSE file system that stops answering (hung_mount.c), a recent
# folder on it whose status never comes costs the first call a few
# milliseconds and no later call anything, and is not offered.
#
# Usage: search_service_e2e.sh BUILD_FOLDER [HUNG_MOUNT]
# Starts an X server of its own, for the windows that activations open. The
# hung mount needs /dev/fuse and the right to mount (root); without them that
# part is passed over.
set -euo pipefail

build=$1
hung_mount=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"
# shellcheck source=tests/e2e/lib/hung_mount.sh
. "$here/../e2e/lib/hung_mount.sh"
# shellcheck source=tests/e2e/lib/session_bus.sh
. "$here/../e2e/lib/session_bus.sh"
own_x_server

prefix=$work/prefix
install_build "$build" "$prefix"
program=$prefix/bin/velbrina
services=$prefix/share/dbus-1/services
grep -qx "Exec=$program --search-service" "$services/org.velbrina.Velbrina.SearchProvider.service" ||
  fail "the bus would start another program: $(cat "$services"/*.service)"
grep -qx "DesktopId=org.velbrina.Velbrina.desktop" \
  "$prefix/share/gnome-shell/search-providers/org.velbrina.Velbrina.search-provider.ini" ||
  fail "GNOME's provider names another desktop entry"
grep -qx "X-KDE-PluginInfo-EnabledByDefault=true" \
  "$prefix/share/krunner/dbusplugins/org.velbrina.Velbrina.desktop" || fail "KRunner's runner is off"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 -p "$XDG_STATE_HOME/velbrina"
music=$HOME/Music
pictures=$HOME/写真
hostile=$HOME/$'quote\'s "$(touch '"$work"'/ran)" \xff'
line_break=$HOME/$'line\nbreak'
gone=$HOME/gone
for folder in "$music" "$pictures" "$hostile" "$line_break"; do
  mkdir -p "$folder"
  printf 'drawn\n' >"$folder/song.txt"
done
# Videos is named but not there; the escapes are those xdg-user-dirs writes.
cat >"$XDG_CONFIG_HOME/user-dirs.dirs" <<'DIRS'
XDG_DESKTOP_DIR="$HOME"
XDG_MUSIC_DIR="$HOME/Music"
XDG_PICTURES_DIR="$HOME/写真"
XDG_VIDEOS_DIR="$HOME/Videos"
DIRS
# The recent folders as the window leaves them: newest first.
/usr/bin/python3 -c 'import os, sys
with open(sys.argv[1], "wb") as out:
    out.write(b"velbrina recent folders 1\n" + b"".join(os.fsencode(f) + b"\0" for f in sys.argv[2:]))' \
  "$XDG_STATE_HOME/velbrina/recent-folders" "$hostile" "$gone" "$line_break" "$music"
# Activations draw with the file put on the clipboard; the file is made
# read-only, so that no close writes it.
printf '[WindowData]\nWildCard=*\nFileAction=5\nAutoAction=1\n' >"$prefix/bin/velbrina.ini"
chmod a-w "$prefix/bin/velbrina.ini"

mkdir -m 700 "$work/bus"
session_bus_config "$work/bus.conf" "$work/bus" "$services"
# What the service inherits from the bus: it must never hand its own startup
# id or token to the windows it starts.
DESKTOP_STARTUP_ID=stale-id XDG_ACTIVATION_TOKEN=stale-token LANG=en_US.UTF-8 \
  dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus.address" \
  >"$work/bus.log" 2>&1 &
bus=$!
also_end+=("$bus")
for _ in $(seq 100); do
  [[ -s $work/bus.address ]] && break
  sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS

/usr/bin/python3 "$here/search_client.py" "$program" en "$music" "$pictures" "$hostile" \
  "$line_break" "$gone" || fail "the search service answered amiss"
[[ ! -e $work/ran ]] || fail "a folder's name was run as a command"

# The name is the running service's: a second copy ends at once, with 0.
status=0
timeout 10 "$program" --search-service || status=$?
[[ $status -eq 0 ]] || fail "a second service ended with $status"

# A recent folder whose status never comes, as on a network mount that stopped
# answering, is left out, and holds up no call for long.
if [[ -n $hung_mount && -c /dev/fuse && $(id -u) == 0 ]]; then
  mkdir -p "$work/source/stalled"
  start_hung_mount "$hung_mount" "$work/source" "$work/mount"
  /usr/bin/python3 -c 'import os, sys
with open(sys.argv[1], "wb") as out:
    out.write(b"velbrina recent folders 1\n" + b"".join(os.fsencode(f) + b"\0" for f in sys.argv[2:]))' \
    "$XDG_STATE_HOME/velbrina/recent-folders" "$work/mount/stalled" "$music"
  for call in first second; do
    start=$(date +%s%N)
    results=$(timeout 10 gdbus call --session --dest org.velbrina.Velbrina.SearchProvider \
      --object-path /org/velbrina/Velbrina/SearchProvider \
      --method org.gnome.Shell.SearchProvider2.GetInitialResultSet "['draw']") ||
      fail "the $call call on a stalled folder got no answer"
    echo "the $call call with a stalled folder: $((($(date +%s%N) - start) / 1000000)) ms (gdbus included)"
    [[ $results == "(['file://$music', 'file://$HOME/%E5%86%99%E7%9C%9F'],)" ]] ||
      fail "with a stalled folder the $call call gave $results"
  done
  [[ $(grep -c stalled "$work/fuse.log") == 1 ]] || fail "the stalled status was not asked just once"
fi

# The next service the bus starts speaks the language the bus passes on now.
# The service the bus started, which stays until idle for a minute.
service_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.velbrina.Velbrina.SearchProvider |
    sed 's/^(uint32 \([0-9]*\),)$/\1/'
}
service=$(service_pid)
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.UpdateActivationEnvironment "{'LANG': 'ja_JP.UTF-8'}" >/dev/null
kill "$service"
for _ in $(seq 100); do
  kill -0 "$service" 2>/dev/null || break
  sleep 0.05
done
metas=$(gdbus call --session --dest org.velbrina.Velbrina.SearchProvider \
  --object-path /org/velbrina/Velbrina/SearchProvider \
  --method org.gnome.Shell.SearchProvider2.GetResultMetas "['file://$music']")
also_end+=("$(service_pid)")
[[ $metas == *"'name': <'Musicからファイルを引く'>"* ]] || fail "in Japanese the metas are $metas"
echo ok
