#!/usr/bin/env bash
# The real program on a copy of the bundled GameData under a virtual X display: once it
# has drawn its first frames, a screenshot of the screen is taken with ImageMagick's
# import and must show the level's picture, not a blank or black screen. The PNG is kept
# at the given path for a person to look at.
# The program always starts on SplashScreen; to show another bundled level, the copy's
# SplashScreen folder is given that level's files.
# Usage: run-screenshot.sh <polvane executable> <repository root> <screenshot.png> [level]
set -uo pipefail
program=$(realpath "$1")
root=$2
shot=$(realpath -m "$3")
level=${4:-SplashScreen}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "screenshot: $*" >&2; [ -f "$work/output.log" ] && sed 's/^/  | /' "$work/output.log" >&2; exit 1; }
command -v import >/dev/null || fail "ImageMagick's import is missing (tools/install-deps installs it)"

cp -r "$root/GameData" "$work/GameData"
if [ "$level" != SplashScreen ]; then
    # A level of the game, or a test fixture (the magnet demo) that the game does not list.
    folder="$root/GameData/Levels/$level"
    if [ -d "$folder" ]; then
        grep -q "\"$level\"" "$root/GameData/levels.json" || fail "the level list does not name $level"
    else
        folder="$root/tests/engine/systems/fixtures/$level"
        [ -d "$folder" ] || fail "no level folder GameData/Levels/$level or fixture $level"
    fi
    rm -rf "$work/GameData/Levels/SplashScreen"
    cp -r "$folder" "$work/GameData/Levels/SplashScreen"
fi
# The title screens follow the first one on their own (after 4 s of play, then 6 s each):
# they show the same picture, so the shot does not depend on how fast the program starts.
for next in TeamName GameTitle SuggestionScrn MainMenuWS; do
    rm -rf "$work/GameData/Levels/$next"
    cp -r "$work/GameData/Levels/SplashScreen" "$work/GameData/Levels/$next"
done
find "$work/GameData/Logs" -type f -name '*.log' -delete
rm -f "$work/GameData/properties.json"
mkdir -p "$(dirname "$shot")"
rm -f "$shot"

source "$root/tests/support/realprogram.sh"
cd "$work"
realprogram_env

# The program and the screenshot share the one virtual display.
cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
program=$1; shot=$2; work=$3
"$program" >"$work/output.log" 2>&1 &
pid=$!
echo "$pid" > "$work/pid"
# A loaded machine (a sanitizer build among many tests) may take long over its first frames:
# the screen is shot every second from the third on, until it shows more than a blank, for
# at most half a minute.
for second in $(seq 1 30); do
    sleep 1
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early" > "$work/failure"; exit 1; }
    [ "$second" -ge 3 ] || continue
    import -window root "$shot" 2>>"$work/output.log" || { echo "import failed" > "$work/failure"; break; }
    colours=$(identify -format '%k' "$shot" 2>/dev/null || echo 0)
    [ "$colours" -ge 16 ] && break
done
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
# The bundled data is read without a single report.
logs=$(find "$work/GameData/Logs" -type f -name '*.log')
[ -z "$logs" ] || fail "the run reported: $(for f in $logs; do echo "$f:"; cat "$f"; done)"

colours=$(identify -format '%k' "$shot") || fail "the screenshot cannot be read"
[ "$colours" -ge 16 ] || fail "the screenshot is blank: $colours colours"
share() { convert "$shot" -fx "$1 ? 1 : 0" -format '%[fx:mean]' info:; }
above() { awk -v v="$1" -v m="$2" 'BEGIN { exit !(v > m) }'; }
case "$level" in
SplashScreen)
    # The background's violet fills most of the screen; the magnet is red.
    violet=$(share 'b > 0.15 && b > g + 0.08')
    red=$(share 'r > 0.6 && g < 0.3')
    above "$violet" 0.5 || fail "too little of the background shows: $violet"
    above "$red" 0.002 || fail "the magnet does not show: $red"
    echo "screenshot: ok ($colours colours, violet $violet, red $red) -> $shot"
    ;;
MagnetDemo)
    # The two bodies, red and blue, and the pickup's glow, pale yellow.
    red=$(share 'r > 0.6 && g < 0.3 && b < 0.3')
    blue=$(share 'b > 0.6 && r < 0.3')
    glow=$(share 'r > 0.9 && g > 0.75 && b > 0.4')
    above "$red" 0.01 || fail "the positive magnet does not show: $red"
    above "$blue" 0.01 || fail "the negative magnet does not show: $blue"
    above "$glow" 0.002 || fail "the pickup does not glow: $glow"
    echo "screenshot: ok ($colours colours, red $red, blue $blue, glow $glow) -> $shot"
    ;;
*)
    echo "screenshot: ok ($colours colours) -> $shot"
    ;;
esac
