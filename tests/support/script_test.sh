# shellcheck shell=bash
# Sourced by the test scripts that need no desktop of their own: fail
# MESSAGE... ends the test with the message; work is a fresh folder for the
# test, removed when it ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
