#!/usr/bin/env bash
# The real program on a tiny GameData under a virtual X display, asked for its start-up
# figure: it prints the milliseconds from its start to its first presented frame once,
# quits there by itself and exits with 0.
# Usage: run-first-frame.sh <polvane executable> <repository root>
set -uo pipefail
program=$(realpath "$1")
root=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "first frame: $*" >&2; [ -f "$work/output.log" ] && sed 's/^/  | /' "$work/output.log" >&2; exit 1; }

source "$root/tests/support/realprogram.sh"
realprogram_tiny_gamedata "$work/GameData" "$root"
cd "$work"
realprogram_env

POLVANE_FIRST_FRAME=quit timeout 120 env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" \
    "$program" >"$work/output.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "exit code $code (124: it did not quit by itself)"
lines=$(grep -c '^first frame presented [0-9][0-9]* ms after the process started$' "$work/output.log")
[ "$lines" -eq 1 ] || fail "$lines start-up lines instead of one"
[ -f "$work/GameData/properties.json" ] || fail "the run did not end as a quit does (no properties.json)"
echo "first frame: ok ($(grep -o '[0-9]* ms' "$work/output.log"))"
