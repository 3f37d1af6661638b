#!/usr/bin/env bash
# Fails when a source of the programs outside platform/ reaches the system or
# Qt itself: it may include only the C++ standard library (lower-case names
# without ".h") and the project's own headers, and call no getenv, user
# database or std::filesystem, so that what the system answers is found in
# platform/ alone. The engine, beside that, speaks no window system: it
# includes nothing of the window, desktop or message layers, nor of the
# folders built on it (ui/, actions/, app/, cli/, res/), directly or through
# another header, and names no window type, message or window call, so that
# any front end can run it.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=$(git ls-files 'app/*' 'ui/*' 'actions/*' 'engine/*' 'cli/*' 'res/*' | grep -E '\.(c|cpp|h)$')
found=$( (grep -nE '^\s*#\s*include\s*<' $sources | grep -vE '#\s*include\s*<[a-z_]+>'
  grep -nwE 'getenv|secure_getenv|getpwuid|getpwuid_r|getuid|geteuid|filesystem' $sources) || true)
status=0
if [[ -n $found ]]; then
  echo "Outside platform/, these reach the system or Qt themselves:" >&2
  echo "$found" >&2
  status=1
fi
engine=$(git ls-files 'engine/*' | grep -E '\.(c|cpp|h)$')
windowed=$( (grep -nE '^\s*#\s*include\s*"platform/(window|desktop|system/messages)/' $engine
  grep -nwE 'HWND|WPARAM|LPARAM|LRESULT|WM_[A-Z_]+|PostMessageA|SendMessageA|CMessageTarget|RegisterWindowHandle|ReleaseWindowHandle' $engine) || true)
# What the compiler reaches from the engine's sources, through every header
# on the way: a header of ours that brings the window layers in (the window's
# draw controller names its message) must not slip past the lines above.
deps=$(for source in $(grep -E '\.cpp$' <<<"$engine"); do
  "${CXX:-g++}" -std=c++20 -I. -MM "$source" || { echo "$source: its includes cannot be read" >&2; exit 1; }
done) || exit 1
reached=$(tr ' \\' '\n\n' <<<"$deps" |
  grep -E '^(platform/(window|desktop|system/messages)|ui|actions|app|cli|res)/' | sort -u || true)
if [[ -n $reached ]]; then
  windowed+=${windowed:+$'\n'}$(sed 's/^/reached through an include: /' <<<"$reached")
fi
if [[ -n $windowed ]]; then
  echo "The engine speaks the window system here:" >&2
  echo "$windowed" >&2
  status=1
fi
exit $status
