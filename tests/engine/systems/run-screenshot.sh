#!/usr/bin/env bash
# The real program on a copy of the bundled GameData under a virtual X display: once it
# has drawn for a few seconds, a screenshot of the screen is taken with ImageMagick's
# import and must show a picture (many colours, the splash screen's violet and red), not
# a blank or black screen. The PNG is kept at the given path for a person to look at.
# Usage: run-screenshot.sh <polvane executable> <repository root> <screenshot.png>
set -uo pipefail
program=$(realpath "$1")
root=$2
shot=$(realpath -m "$3")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "screenshot: $*" >&2; [ -f "$work/output.log" ] && sed 's/^/  | /' "$work/output.log" >&2; exit 1; }
command -v import >/dev/null || fail "ImageMagick's import is missing (tools/install-deps installs it)"

cp -r "$root/GameData" "$work/GameData"
find "$work/GameData/Logs" -type f -name '*.log' -delete
rm -f "$work/GameData/properties.json"
mkdir -p "$(dirname "$shot")"
rm -f "$shot"

cd "$work"
export SDL_AUDIODRIVER=dummy
export POLVANE_NO_MESSAGE_BOX=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The program and the screenshot share the one virtual display.
cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
program=$1; shot=$2; work=$3
"$program" >"$work/output.log" 2>&1 &
pid=$!
echo "$pid" > "$work/pid"
sleep 6
kill -0 "$pid" 2>/dev/null || { echo "the program ended early" > "$work/failure"; exit 1; }
import -window root "$shot" 2>>"$work/output.log" || echo "import failed" > "$work/failure"
kill -TERM "$pid"
wait "$pid"
echo $? > "$work/exit"
SESSION
chmod +x "$work/session.sh"
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 800x600x24" "$work/session.sh" "$program" "$shot" "$work"

[ -f "$work/failure" ] && fail "$(cat "$work/failure")"
[ -f "$shot" ] || fail "no screenshot was taken"
code=$(cat "$work/exit" 2>/dev/null || echo missing)
[ "$code" = 0 ] || fail "exit code $code after the quit"

colours=$(identify -format '%k' "$shot") || fail "the screenshot cannot be read"
[ "$colours" -ge 16 ] || fail "the screenshot is blank: $colours colours"
# The background's violet fills most of the screen; the magnet is red.
violet=$(convert "$shot" -fx 'b > 0.15 && b > g + 0.08 ? 1 : 0' -format '%[fx:mean]' info:)
red=$(convert "$shot" -fx 'r > 0.6 && g < 0.3 ? 1 : 0' -format '%[fx:mean]' info:)
awk -v v="$violet" 'BEGIN { exit !(v > 0.5) }' || fail "too little of the background shows: $violet"
awk -v r="$red" 'BEGIN { exit !(r > 0.002) }' || fail "the magnet does not show: $red"
echo "screenshot: ok ($colours colours, violet $violet, red $red) -> $shot"
