#!/usr/bin/env bash
# scripts/setup.sh STEP [PACKAGE]...
# Installs the Debian packages that one step needs, and the further packages
# named as arguments (a benchmark's own tools), no more:
#   build   building the programs and running the window
#   test    that, and what the test suite runs and checks with
#   bench   that, and what the benchmarks are built with
#   virtual-display  a display for the window on a machine without one
#                    (xvfb-run), which scripts/run.sh installs when it finds none
# Quick when everything is there already: apt is touched only for what is
# missing, through sudo only for a user who is not root.
set -euo pipefail

# What a packager's build needs (README, "Build dependencies"), then what the
# window needs at run time.
build=(
  cmake g++ make qt6-base-dev libxcb1-dev
  # The translation tools with their CMake functions.
  qt6-tools-dev qt6-l10n-tools
  # The icons are drawn once, as SVG, and rendered to PNG at build time.
  librsvg2-bin
  # The dialogs' Japanese face, the actions' xdg-open, Qt's own texts.
  fonts-ipafont-gothic xdg-utils qt6-translations-l10n
)
test=(
  libgtest-dev libgmock-dev clang-format
  # The programs under a real X server, driven and read by X clients.
  xvfb xauth xclip xdotool x11-utils imagemagick
  # A window manager that draws real frames, for the test that centres one.
  openbox
  # The session bus and a file manager's stand-in on it.
  dbus-daemon dbus-bin libglib2.0-bin python3-dbus python3-gi
  # Most desktops have it (xdg-utils recommends it), and it changes how
  # xdg-open finds a file's type: the desktop tests run in that common state.
  file libfile-mimeinfo-perl
  # The package is made by CPack with dpkg-shlibdeps; the installed desktop
  # entry, metadata, man pages and completions are checked, and the package as
  # a packager checks it (lintian, hardening-check).
  dpkg-dev desktop-file-utils appstream man-db bash-completion zsh fish lintian devscripts
  # The locale sources that tests compile the locales they run in from.
  locales
  # fc-list, with which a build test puts fontconfig's caches out of date.
  fontconfig
  # Wayland: a compositor with a seat (weston on its own X server), Qt's
  # Wayland plugin, a clipboard reader, and the accessibility bus through
  # which the tests press the window's buttons there.
  weston qt6-wayland wl-clipboard at-spi2-core gir1.2-atspi-2.0
  # A FUSE mount that stops answering, which a close must not wait for.
  fuse3 libfuse3-dev pkg-config
)
# The benchmark tree is configured with the tests, beside which the speed
# tricks' benchmarks are built; the whole-process benchmarks time fd and GNU
# time's CPU and memory figures beside ours, and mount their slow file system
# through FUSE; perf and hyperfine are what their figures are taken apart with.
bench=(
  libbenchmark-dev libgtest-dev libgmock-dev
  fd-find time fuse3 libfuse3-dev pkg-config linux-perf hyperfine
)

# xvfb-run asks xauth for the display's key; without recommends it is not pulled in.
virtual_display=(xvfb xauth)

step=${1:-}
case $step in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  bench) packages=("${build[@]}" "${bench[@]}") ;;
  virtual-display) packages=("${virtual_display[@]}") ;;
  *)
    echo "usage: scripts/setup.sh build|test|bench|virtual-display [PACKAGE]..." >&2
    exit 2
    ;;
esac
shift
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these packages are missing; install them as root: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "setup: installing ${missing[*]}" >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# Without --no-install-recommends Qt drags in GTK.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
