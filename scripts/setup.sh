#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, once,
# and the further packages named as arguments (the benchmarks' tools).
# Quick when everything is there already: apt is touched only for what is missing.
set -euo pipefail

packages=(
  qt6-base-dev cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip xdotool x11-utils imagemagick fonts-ipafont-gothic
  xdg-utils dbus-daemon dbus-bin file libglib2.0-bin python3-dbus python3-gi clang-format
  # Most desktops have it (xdg-utils recommends it), and it changes how
  # xdg-open finds a file's type: the desktop tests run in that common state.
  libfile-mimeinfo-perl
  # The icons are drawn once, as SVG, and rendered to PNG at build time; the
  # package is made by CPack with dpkg-shlibdeps.
  librsvg2-bin dpkg-dev
  # The installed desktop entry, metadata, man pages and completions are checked,
  # and the package as a packager checks it (lintian, hardening-check).
  desktop-file-utils appstream man-db bash-completion zsh fish lintian devscripts
  # The translation tools with their CMake functions, Qt's own catalogues, and
  # the locale sources that tests compile the locales they run in from.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
  # A window manager that draws real frames, for the test that centres one.
  openbox
  # The clipboard answers X11's requests for its targets on Qt's connection.
  libxcb1-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  # Without --no-install-recommends Qt drags in GTK.
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
