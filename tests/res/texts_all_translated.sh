#!/usr/bin/env bash
# Usage: texts_all_translated.sh LUPDATE SOURCE_ROOT LUPDATE_OPTIONS...
# Updates a copy of each .ts file of res/ from the sources, as a translator's
# update would, and fails when the copy then holds a message without its
# translation: a new text, or one whose source text changed. Fails too on a
# string literal that is not ASCII and not marked for translation, which would
# never reach a catalogue.
set -euo pipefail
lupdate=$1 root=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$root"/res/*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  (cd "$root" && "$lupdate" "$@" -silent actions app cli engine platform res ui -ts "$copy")
  if grep -q 'type="unfinished"' "$copy"; then
    echo "FAIL: $(basename "$ts") lacks translations of:" >&2
    grep -B2 'type="unfinished"' "$copy" | grep '<source>' >&2
    status=1
  fi
  if ! cmp -s "$ts" "$copy"; then
    echo "FAIL: $(basename "$ts") is out of date with the sources:" >&2
    diff "$ts" "$copy" >&2 || true
    status=1
  fi
done

# The marked texts, as lupdate found them, with XML's escapes undone.
marked=$(sed -e "s/&lt;/</g; s/&gt;/>/g; s/&quot;/\"/g; s/&apos;/'/g; s/&amp;/\&/g" "$copy")
literal='"([^"\\]|\\.)*"'
while IFS= read -r hit; do
  place=${hit%%:*}:$(cut -d: -f2 <<<"$hit")
  code=${hit#*:*:}
  # A comment's quotation is no text of the program.
  before=${code%%\"*}
  [[ $before == *//* ]] && continue
  while IFS= read -r quoted; do
    text=${quoted:1:${#quoted}-2}
    text=${text//\\n/$'\n'}
    text=${text//\\\"/\"}
    [[ $text == *[^[:ascii:]]* ]] || continue
    # The dialog font's face is a name, asked for as it is.
    [[ $text == "ＭＳ Ｐゴシック" ]] && continue
    # The desktop search's keywords are words the user types, never shown.
    [[ $place == app/SearchTerms.cpp:* && ($text == くじ || $text == ランダム) ]] && continue
    if [[ $marked != *"$text"* ]]; then
      echo "FAIL: $place: $quoted is not marked for translation" >&2
      status=1
    fi
  done < <(grep -oE "$literal" <<<"$code")
done < <(cd "$root" && LC_ALL=C.UTF-8 grep -rnE --include='*.cpp' --include='*.h' "$literal" \
  actions app cli engine platform res ui | LC_ALL=C.UTF-8 grep -P '"[^"]*[^\x00-\x7F]')
exit $status
