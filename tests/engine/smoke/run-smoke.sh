#!/usr/bin/env bash
# The real program on a tiny GameData under a virtual X display: it starts, runs a few
# frames, gets SIGTERM (which arrives as the quit message, as a closed window does), shuts
# down in order, exits with 0 and writes GameData/properties.json. Then a start without a
# usable video driver must fail with a report and a non-zero exit code. The clean run
# leaves the log folders untouched.
# Usage: run-smoke.sh <polvane executable> <repository root>
set -uo pipefail
program=$(realpath "$1")
root=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "smoke: $*" >&2; [ -f "$work/output.log" ] && sed 's/^/  | /' "$work/output.log" >&2; exit 1; }

source "$root/tests/support/realprogram.sh"
data="$work/GameData"
realprogram_tiny_gamedata "$data" "$root"

cd "$work"
realprogram_env

# --- a normal run ---------------------------------------------------------------------
realprogram_start "$work" "$program" || fail "$why"
sleep 3 # a few frames
kill -TERM "$pid"
wait "$runner"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after the quit"

[ -f "$data/properties.json" ] || fail "GameData/properties.json was not written"
grep -Eq '"windowResolution": \{' "$data/properties.json" || fail "no windowResolution in properties.json"
grep -Eq '"width": -?[0-9]+,' "$data/properties.json" || fail "no integer width in properties.json"
grep -Eq '"windowPosition": \{' "$data/properties.json" || fail "no windowPosition in properties.json"
logs=$(find "$data/Logs" -type f -name '*.log')
[ -z "$logs" ] || fail "a clean run wrote to the log folders: $(for f in $logs; do echo "$f:"; cat "$f"; done)"

# --- no video: a report and a non-zero exit, never a window-less run --------------------
rm -f "$data/properties.json"
SDL_VIDEODRIVER=no-such-driver "$program" >"$work/output.log" 2>&1
code=$?
[ "$code" -ne 0 ] || fail "a start without video exited with 0"
grep -q "Failed to register the window class. Error code:" "$work/output.log" || fail "no report of the failed start"
grep -q "Failed to register the window class. Error code:" "$data/Logs/not_claimed/Trace_Error.log" ||
    fail "the failed start was not logged"
[ ! -f "$data/properties.json" ] || fail "a failed start still ran the engine"

echo "smoke: ok"
