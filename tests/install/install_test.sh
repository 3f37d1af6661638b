#!/usr/bin/env bash
# An install into a prefix of its own: every file is there, the desktop entry
# and the metadata validate, the metadata lists NEWS.md's releases, both man
# pages render without a warning and carry the version, and the
# completions of velbrina-draw load in bash, zsh and fish and offer its options.
# Every long option that velbrina-draw --help lists is documented in the man
# page and offered by each completion.
#
# Usage: install_test.sh BUILD_FOLDER
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/../e2e/lib/program_run.sh"

prefix=$work/prefix
install_build "$build" "$prefix"

id=org.velbrina.Velbrina
expected=(
  bin/velbrina
  bin/velbrina-draw
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/velbrina.1.gz
  share/man/man1/velbrina-draw.1.gz
  share/bash-completion/completions/velbrina-draw
  share/zsh/site-functions/_velbrina-draw
  share/fish/vendor_completions.d/velbrina-draw.fish
  share/doc/velbrina/copyright
  share/doc/velbrina/changelog.gz
  share/kio/servicemenus/$id.desktop
  share/nemo/actions/$id.nemo_action
  share/nemo/actions/$id.background.nemo_action
  share/file-manager/actions/$id.desktop
  share/Thunar/sendto/$id.desktop
  share/nautilus-python/extensions/velbrina.py
  share/dbus-1/services/org.velbrina.Velbrina.SearchProvider.service
  share/gnome-shell/search-providers/$id.search-provider.ini
  share/krunner/dbusplugins/$id.desktop
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
for file in "${expected[@]}"; do
  [[ -f $prefix/$file ]] || fail "the install lacks $file"
done
for program in velbrina velbrina-draw; do
  [[ -x $prefix/bin/$program ]] || fail "$program is not executable"
done
for size in 16 256; do
  [[ $(file -b "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png") == "PNG image data, $size x $size,"* ]] ||
    fail "the ${size}x$size icon is no PNG of that size"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
# Thunar's Send To entry is a desktop entry of the registered kind; the service
# menu and the file-manager actions are of kinds of their own (Service,
# Action) that desktop-file-validate refuses by name, and are read as their
# hosts read them in file_manager_entries_e2e.
desktop-file-validate "$prefix/share/Thunar/sendto/$id.desktop" ||
  fail "desktop-file-validate refused the Send To entry"
for entry in kio/servicemenus/$id.desktop nemo/actions/$id.nemo_action \
  nemo/actions/$id.background.nemo_action file-manager/actions/$id.desktop Thunar/sendto/$id.desktop; do
  grep -qx 'Name=Draw a File Here' "$prefix/share/$entry" && grep -qx 'Name\[ja\]=ここからファイルを引く' \
    "$prefix/share/$entry" || fail "$entry is not labelled in both languages"
done
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" \
  >"$work/appstream.log" || fail "appstreamcli refused the metadata: $(cat "$work/appstream.log")"
# Every release of NEWS.md, newest first, with its date and items.
news=$here/../../NEWS.md
sed -n 's/^## \([^ ]*\) (\(.*\))$/\1 \2/p' "$news" >"$work/news.releases"
sed -n 's/^ *<release version="\([^"]*\)" date="\([^"]*\)">$/\1 \2/p' \
  "$prefix/share/metainfo/$id.metainfo.xml" >"$work/metainfo.releases"
[[ -s $work/news.releases ]] && cmp -s "$work/news.releases" "$work/metainfo.releases" ||
  fail "the metadata's releases are not NEWS.md's: $(diff "$work/news.releases" "$work/metainfo.releases")"
[[ $(grep -c '^- ' "$news") == $(grep -c '<li>' "$prefix/share/metainfo/$id.metainfo.xml") ]] ||
  fail "the metadata's release notes do not hold NEWS.md's items"
# The window's class is what a dock matches with the entry.
grep -qx "StartupWMClass=$id" "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry names another window class"
version=$("$prefix/bin/velbrina-draw" --version | sed 's/^velbrina-draw //')

for page in velbrina velbrina-draw; do
  MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" >"$work/$page.txt" \
    2>"$work/$page.err" || fail "man cannot render $page.1"
  [[ ! -s $work/$page.err ]] || fail "man warns on $page.1: $(cat "$work/$page.err")"
  grep -q "EXIT STATUS" "$work/$page.txt" || fail "$page.1 rendered without its EXIT STATUS"
  [[ $(zcat "$prefix/share/man/man1/$page.1.gz" | head -n 1) == ".TH "*" \"Velbrina $version\" "* ]] ||
    fail "$page.1 does not carry the version $version"
done
zcat "$prefix/share/man/man1/velbrina-draw.1.gz" >"$work/velbrina-draw.1"

export PATH=$prefix/bin:$PATH
export XDG_DATA_DIRS=$prefix/share:/usr/share
export HOME=$work/home
mkdir -p "$HOME/Music"
cd "$HOME"

# bash finds the completion by the command's name, under XDG_DATA_DIRS.
bash_offers() {
  bash -c '
    . /usr/share/bash-completion/bash_completion
    __load_completion velbrina-draw || exit 3
    COMP_WORDS=(velbrina-draw "$1"); COMP_CWORD=1
    COMP_LINE="velbrina-draw $1"; COMP_POINT=${#COMP_LINE}
    "$(complete -p velbrina-draw | sed -n "s/.*-F \([^ ]*\) .*/\1/p")" velbrina-draw "$1" velbrina-draw
    printf "%s\n" "${COMPREPLY[@]}"' bash "$1"
}
bash -c '. /usr/share/bash-completion/bash_completion; __load_completion velbrina-draw && complete -p velbrina-draw' \
  >/dev/null || fail "bash loads no completion for velbrina-draw"
[[ $(bash_offers Mu) == Music ]] || fail "bash does not offer the folder: $(bash_offers Mu)"
zsh_comps=$(zsh -f -c "fpath=($prefix/share/zsh/site-functions \$fpath)
  autoload -U compinit && compinit -u -D && print -r -- \$_comps[velbrina-draw]")
[[ $zsh_comps == _velbrina-draw ]] || fail "zsh loads no completion for velbrina-draw ($zsh_comps)"
fish_offers() { fish -c "complete -C'velbrina-draw $1'" | cut -f1; }
[[ $(fish_offers --subf) == --subfolders ]] || fail "fish does not offer --subfolders"
# A prefix of ~/.local needs nothing in XDG_DATA_DIRS: bash and fish look in
# the user's data folder, ~/.local/share unless XDG_DATA_HOME says otherwise.
mkdir "$HOME/.local"
ln -s "$prefix/share" "$HOME/.local/share"
mkdir "$work/no-data"
user_data_only() { env -u XDG_DATA_HOME XDG_DATA_DIRS="$work/no-data" "$@"; }
user_data_only bash -c '. /usr/share/bash-completion/bash_completion; __load_completion velbrina-draw' ||
  fail "bash loads no completion from ~/.local"
[[ $(user_data_only fish -c "complete -C'velbrina-draw --subf'" | cut -f1) == --subfolders ]] ||
  fail "fish loads no completion from ~/.local"

# The whole option, not the start of a longer one; the man page spells each
# hyphen as \-.
mentions() { grep -Eq -- "(^|[^a-z\\-])$2([^a-z-]|\$)" "$1"; }
options=$(velbrina-draw --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
[[ -n $options ]] || fail "velbrina-draw --help lists no long option"
for option in $options; do
  mentions "$work/velbrina-draw.1" "${option//-/\\\\-}" ||
    fail "velbrina-draw.1 does not document $option"
  bash_offers "$option" | grep -qx -- "$option" || fail "bash does not offer $option"
  mentions "$prefix/share/zsh/site-functions/_velbrina-draw" "$option" ||
    fail "zsh does not offer $option"
  fish_offers "$option" | grep -qx -- "$option" || fail "fish does not offer $option"
done
echo ok
