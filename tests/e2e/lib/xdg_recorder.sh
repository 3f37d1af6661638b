# shellcheck shell=bash
# Sourced by the desktop tests. xdg-open, configured to hand text files, a
# would-be Windows program and folders to a recorder that writes one record per
# call: its working folder, then each argument, each ended by a zero byte.
# Beside each record open-X, env-X holds what the opened program was told about
# the window it is to show: a line DESKTOP_STARTUP_ID=... and a line
# XDG_ACTIVATION_TOKEN=..., "(unset)" for a variable it did not get.
#
# The system's data folder stays in XDG_DATA_DIRS: where xdg-open finds a type
# with mimetype or gio (a desktop with libfile-mimeinfo-perl), these read the
# shared MIME database there, and by name, so "setup.exe" is a DOS program to
# them and text to `file`. The recorder takes every type the cases produce; the
# defaults of the user's own mimeapps.list win over any the system names.

# xdg_recorder_setup FOLDER: the sandbox in FOLDER, records in FOLDER/records.
# Exports HOME, the XDG folders and VELBRINA_RECORDS, and unsets what would let
# xdg-open recognise a desktop, so that it takes its generic way. xdg-open also
# needs DISPLAY set.
xdg_recorder_setup() {
  local work=$1
  mkdir -p "$work/home" "$work/data/applications" "$work/config" "$work/sysdata" \
    "$work/sysconfig" "$work/records"

  cat >"$work/record.sh" <<'RECORDER'
#!/bin/sh
out=$(mktemp "$VELBRINA_RECORDS/open-XXXXXX.tmp")
printf '%s\0' "$PWD" "$@" >"$out"
name=${out%.tmp}
printf '%s\n' "DESKTOP_STARTUP_ID=${DESKTOP_STARTUP_ID-(unset)}" \
  "XDG_ACTIVATION_TOKEN=${XDG_ACTIVATION_TOKEN-(unset)}" >"$VELBRINA_RECORDS/env-${name##*/open-}"
mv "$out" "$name"
RECORDER
  chmod +x "$work/record.sh"

  cat >"$work/data/applications/recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$work/record.sh %f
MimeType=text/plain;inode/directory;application/x-ms-dos-executable;
DESKTOP

  cat >"$work/config/mimeapps.list" <<'MIMEAPPS'
[Default Applications]
text/plain=recorder.desktop
inode/directory=recorder.desktop
application/x-ms-dos-executable=recorder.desktop
MIMEAPPS

  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
  export XDG_DATA_DIRS="$work/sysdata:/usr/share" XDG_CONFIG_DIRS="$work/sysconfig"
  unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
    GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID LXQT_SESSION_CONFIG BROWSER
  export VELBRINA_RECORDS="$work/records"
}

# The finished records, one name a line (a record being written ends in .tmp).
xdg_recorder_finished() {
  find "$VELBRINA_RECORDS" -maxdepth 1 -name 'open-*' ! -name '*.tmp' -printf '%f\n'
}
