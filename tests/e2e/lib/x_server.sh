# shellcheck shell=bash
# Sourced by program_run.sh.
# x_server_start FOLDER: starts Xvfb on a display number that the server picks
# (tests that start at once never race for one), writing its notes in FOLDER,
# and exports DISPLAY; x_server_pid is the server. It never resets: Xvfb by
# default starts afresh when its last client leaves, and refuses the clients
# that come meanwhile (xdpyinfo below is such a last client, openbox the one
# refused: "Failed to open the display").
x_server_start() {
  local folder=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/xvfb.log" &
  x_server_pid=$!
  for _ in $(seq 100); do
    # The number is whole once its line has ended.
    [[ -s $folder/display && -z $(tail -c 1 "$folder/display") ]] && break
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
  # The server is taken as up once it answers a client.
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}
