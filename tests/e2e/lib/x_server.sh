# shellcheck shell=bash
# Sourced by the tests that need an X server of their own.
# x_server_start FOLDER: starts Xvfb on a display number that the server picks
# (tests that start at once never race for one), writing its notes in FOLDER,
# and exports DISPLAY; x_server_pid is the server. x_server_stop ends it and
# waits for it, so that its lock file and socket are gone from /tmp after.
x_server_start() {
  local folder=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  x_server_pid=$!
  for _ in $(seq 100); do
    [[ -s $folder/display ]] && break
    if ! kill -0 "$x_server_pid" 2>/dev/null; then
      echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
      return 1
    fi
    sleep 0.1
  done
  if [[ ! -s $folder/display ]]; then
    echo "Xvfb gave no display" >&2
    return 1
  fi
  DISPLAY=":$(head -n 1 "$folder/display")"
  export DISPLAY
}

x_server_stop() {
  if [[ -n ${x_server_pid:-} ]]; then
    kill "$x_server_pid" 2>/dev/null || true
    wait "$x_server_pid" 2>/dev/null || true
    x_server_pid=
  fi
}
