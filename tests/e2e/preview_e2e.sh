#!/usr/bin/env bash
# The preview of the drawn file in the real window on a real X server, with a
# thumbnail cache of the test's own. Each folder holds one file, typed into the
# folder field and drawn with Return: a picture with a current thumbnail of
# another colour shows the thumbnail's colour; one whose thumbnail is stale
# shows its own; a JPEG without one shows its own; a broken picture, a text
# file and a PNG that claims 10000 by 10001 pixels show their facts. The
# picture is told by its colour's pixels in a picture of the window, the facts
# by the preview's texts.
#
# Usage: preview_e2e.sh VELBRINA TEXTS_LIBRARY [SHOT_FOLDER]
set -euo pipefail

velbrina=$1
texts=$2
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib/program_run.sh
. "$here/lib/program_run.sh"
own_x_server

export VELBRINA_TEST_TEXTS=$work/texts
tree=$work/tree
mkdir -p "$work/bin" "$tree"/{thumbnailed,stale,photo,broken,text,huge}
cp "$velbrina" "$work/bin/velbrina"
printf '%s\n' '[WindowData]' "ObjectPath=$tree" 'SearchSubFolder=0' 'WildCard=*' \
  'FileAction=0' 'AutoAction=0' '[Options]' 'ShowPreview=1' >"$work/bin/velbrina.ini"

# png.py FILE WIDTH HEIGHT RRGGBB [KEY=VALUE]...: a PNG of one colour, with a
# text chunk for each KEY=VALUE, before its picture data as thumbnailers write
# them. With HEIGHT "header", only the header that claims WIDTH by 10001.
cat >"$work/png.py" <<'PY'
import struct, sys, zlib
path, width, height, colour = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
out = b"\x89PNG\r\n\x1a\n"
if height == "header":
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, 10001, 8, 2, 0, 0, 0))
else:
    height = int(height)
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    for pair in sys.argv[5:]:
        key, value = pair.split("=", 1)
        out += chunk(b"tEXt", key.encode() + b"\0" + value.encode())
    row = b"\0" + bytes.fromhex(colour) * width
    out += chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b"")
open(path, "wb").write(out)
PY
png() { /usr/bin/python3 "$work/png.py" "$@"; }

# thumbnail FILE RRGGBB MTIME: a large thumbnail of that colour for FILE.
thumbnail() {
  local uri="file://$1" folder=$XDG_CACHE_HOME/thumbnails/large
  mkdir -p "$folder"
  png "$folder/$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png" 256 170 "$2" \
    "Thumb::URI=$uri" "Thumb::MTime=$3"
}

blue=0000ff
png "$tree/thumbnailed/a.png" 600 400 "$blue"
thumbnail "$tree/thumbnailed/a.png" ff0000 "$(stat -c %Y "$tree/thumbnailed/a.png")"
png "$tree/stale/a.png" 600 400 "$blue"
thumbnail "$tree/stale/a.png" 00ff00 "$(($(stat -c %Y "$tree/stale/a.png") - 1))"
/usr/bin/convert -size 900x600 xc:'#ffff00' "$tree/photo/a.jpg"
printf '\x89PNG\r\n\x1a\nnot a picture at all\n' >"$tree/broken/a.png"
printf 'velbrina\n' >"$tree/text/a.txt"
png "$tree/huge/a.png" 10000 header 000000

LD_PRELOAD=$texts "$work/bin/velbrina" >"$work/out.log" 2>&1 &
pid=$!
window=$(wait_window Velbrina)

tab=$'\t'
# Waits, at most 20 s, until the preview's texts have a line that matches the
# extended regular expression; with "!" first, until none has.
wait_preview() {
  local want=0 pattern=$1
  if [[ $1 == "!" ]]; then
    want=1
    pattern=$2
  fi
  for _ in $(seq 400); do
    local found=1
    grep -qE "^preview$tab$pattern" "$work/texts" 2>/dev/null && found=0
    [[ $found -eq $want ]] && return 0
    sleep 0.05
  done
  fail "the preview's texts (want $want for $pattern): $(cat "$work/texts" 2>/dev/null)"
}

# Draws the one file of the folder.
draw() {
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" "$tree/$1"
  xdotool key --window "$window" Return
  for _ in $(seq 400); do
    grep -qxF "edit$tab$tree/$1/$2" "$work/texts" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "$1/$2 never drawn: $(cat "$work/texts" 2>/dev/null)"
}

# The number of the window's pixels within a few per cent of the colour.
pixels() {
  /usr/bin/import -window "$window" "$work/window.png"
  /usr/bin/convert "$work/window.png" -fuzz 8% -fill black +opaque "#$1" -fill white \
    -opaque "#$1" -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Waits, at most 20 s, until at least a thousand pixels show the colour.
wait_colour() {
  local n
  for _ in $(seq 100); do
    n=$(pixels "$1")
    ((n >= 1000)) && return 0
    sleep 0.2
  done
  fail "the preview never showed #$1 ($n pixels)"
}

draw thumbnailed a.png
wait_colour ff0000
(($(pixels "$blue") == 0)) || fail "the picture shown beside its current thumbnail"
shot thumbnail

draw stale a.png
wait_colour "$blue"
(($(pixels 00ff00) == 0)) || fail "a stale thumbnail shown"

draw photo a.jpg
wait_colour ffff00

for case in "broken a.png 29 bytes" "text a.txt 9 bytes" "huge a.png 33 bytes"; do
  read -r folder name size <<<"$case"
  draw "$folder" "$name"
  wait_preview "サイズ: $size\$"
  wait_preview "種類: .+"
  wait_preview "更新日時: .+"
  (($(pixels ffff00) == 0)) || fail "$folder: the last picture still shown"
done
grep -qE "^preview${tab}種類: .*(PNG|png)" "$work/texts" || fail "huge: $(cat "$work/texts")"
shot facts
quit

# Nothing was written into the cache.
[[ $(find "$XDG_CACHE_HOME" -type f | wc -l) -eq 2 ]] ||
  fail "the cache changed: $(find "$XDG_CACHE_HOME" -type f)"
