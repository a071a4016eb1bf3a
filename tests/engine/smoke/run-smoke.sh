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

data="$work/GameData"
mkdir -p "$data/Levels/SplashScreen"
for overlay in Load Pause OptionsMenu ConfirmDA ConfirmRestart confirmReturnMM ControllerScree; do
    mkdir -p "$data/Levels/$overlay"
done
printf '{\n    "levels": [\n        "SplashScreen"\n    ]\n}' > "$data/levels.json"
# The log folders the program reports in, empty; shaders and assets as the repository has them.
(cd "$root/GameData" && find Logs -type d) | while read -r folder; do mkdir -p "$data/$folder"; done
for shared in CompiledShaders Assets ShaderData Sound; do
    [ -e "$root/GameData/$shared" ] && cp -r "$root/GameData/$shared" "$data/$shared"
done

cd "$work"
export SDL_AUDIODRIVER=dummy
export POLVANE_NO_MESSAGE_BOX=1 # a report must not wait for a click on the virtual display
# The GL driver stack leaks at unload; our own leaks are the unit tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# --- a normal run ---------------------------------------------------------------------
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" \
    sh -c 'echo $$ > "$1"; shift; exec "$@"' sh "$work/pid" "$program" >"$work/output.log" 2>&1 &
runner=$!

# SIGTERM becomes a quit only once SDL has installed its handler: wait for that.
sigterm_caught() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}
pid=""
for _ in $(seq 1 900); do
    if [ -z "$pid" ] && [ -s "$work/pid" ]; then pid=$(cat "$work/pid"); fi
    if [ -n "$pid" ] && sigterm_caught "$pid"; then break; fi
    kill -0 "$runner" 2>/dev/null || fail "the program ended before it was asked to"
    sleep 0.1
done
[ -n "$pid" ] && sigterm_caught "$pid" || { kill -KILL "$pid" 2>/dev/null; fail "the program never got ready"; }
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
