#!/usr/bin/env bash
# Usage: make_locales.sh FOLDER
# Compiles the locales that the tests run programs in into FOLDER (for LOCPATH),
# from the sources of Debian's `locales` package, so that no locale needs to be
# installed on the machine. Locales made before are kept.
set -euo pipefail
folder=$1
mkdir -p "$folder"
for entry in en_US:UTF-8:en_US.UTF-8 en_US:ISO-8859-1:en_US.ISO-8859-1 ja_JP:UTF-8:ja_JP.UTF-8 ja_JP:SHIFT_JIS:ja_JP.SJIS; do
  IFS=: read -r source charmap name <<<"$entry"
  [[ -f $folder/$name/LC_CTYPE ]] && continue
  # Shift_JIS is not ASCII-compatible, which localedef warns about and -c
  # lets pass; the locale is made all the same.
  localedef -c -i "$source" -f "$charmap" "$folder/$name" 2>/dev/null || true
  [[ -f $folder/$name/LC_CTYPE ]] || { echo "cannot make the locale $name" >&2; exit 1; }
done
