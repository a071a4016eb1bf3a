#!/usr/bin/env bash
# The real program with --editor on a copy of the bundled GameData under a virtual X
# display: it draws its interface for a few seconds, then gets SIGTERM (the quit message,
# as a closed window sends), saves the level and the shader parameters as the autosave
# does, shuts down in order and exits with 0.
# Usage: run-editor.sh <polvane executable> <repository root>
set -uo pipefail
program=$(realpath "$1")
root=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "editor run: $*" >&2; [ -f "$work/output.log" ] && sed 's/^/  | /' "$work/output.log" >&2; exit 1; }

cp -r "$root/GameData" "$work/GameData"
rm -rf "$work/GameData/Logs"/*/Trace_* 2>/dev/null
rm -f "$work/GameData/ShaderData/warpShader"
first=$(ls "$work/GameData/Levels/SplashScreen" | head -1)
[ -n "$first" ] || fail "the bundled SplashScreen level has no entity file"
touch -d '2000-01-01' "$work/GameData/Levels/SplashScreen/$first"

source "$root/tests/support/realprogram.sh"
cd "$work"
realprogram_env
realprogram_start "$work" "$program" --editor || fail "$why"
sleep 4 # editor frames
kill -TERM "$pid"
wait "$runner"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after the quit"

[ -f GameData/ShaderData/warpShader ] || fail "closing the editor did not save the shader parameters"
grep -q '"warpDistance"' GameData/ShaderData/warpShader || fail "the warp parameter file lacks its members"
[ "GameData/Levels/SplashScreen/$first" -nt GameData/levels.json ] || fail "closing the editor did not save the level"
if ls GameData/Logs/*/Trace_* >/dev/null 2>&1; then
    cat GameData/Logs/*/Trace_* >&2
    fail "the editor reported errors"
fi
exit 0
