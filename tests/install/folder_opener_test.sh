#!/usr/bin/env bash
# Installing Velbrina beside a file manager leaves the file manager the program
# that opens folders, wherever no default is set: with both entries in one
# applications folder, as a package puts them in /usr/share, and with the
# install's data folder ahead of the file manager's in XDG_DATA_DIRS, as a
# prefix such as ~/.local is; each with and without the cache of MIME types
# that update-desktop-database writes (a package's installation runs it).
#
# Usage: folder_opener_test.sh BUILD_FOLDER
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"

prefix=$work/prefix
install_build "$build" "$prefix"
entry=$prefix/share/applications/org.velbrina.Velbrina.desktop

# A file manager that claims folders, named so that it sorts after Velbrina's
# entry: neither a cache nor a scan in name order may put Velbrina first.
file_manager_entry() {
  mkdir -p "$1"
  printf '%s\n' '[Desktop Entry]' Type=Application Name=Files 'Exec=pcmanfm %U' \
    'MimeType=inode/directory;' >"$1/pcmanfm.desktop"
}

# The default for folders with nothing but the given data folders: no user
# settings, no desktop of its own, so xdg-mime takes its generic path.
folder_opener() {
  env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    XDG_CONFIG_DIRS="$work/home/etc" XDG_DATA_HOME="$work/home/data" XDG_DATA_DIRS="$1" \
    xdg-mime query default inode/directory
}

mkdir -p "$work/home"
for layout in "one folder" "one folder, cached" "prefix first" "prefix first, cached"; do
  rm -rf "$work/share" "$work/fm"
  case $layout in
  "one folder"*)
    mkdir -p "$work/share/applications"
    cp "$entry" "$work/share/applications/"
    file_manager_entry "$work/share/applications"
    dirs=$work/share
    ;;
  "prefix first"*)
    rm -f "$prefix/share/applications/mimeinfo.cache"
    file_manager_entry "$work/fm/applications"
    dirs=$prefix/share:$work/fm
    ;;
  esac
  if [[ $layout == *cached ]]; then
    for folder in ${dirs//:/ }; do update-desktop-database "$folder/applications"; done
  fi
  opener=$(folder_opener "$dirs")
  [[ $opener == pcmanfm.desktop ]] || fail "$layout: folders open with '$opener'"
done
echo ok
