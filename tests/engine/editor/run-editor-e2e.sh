#!/usr/bin/env bash
# The real program started with --editor under a virtual X display, driven by real mouse
# and key events: the entity at the centre is double-clicked, dragged by the x arrow of
# the gizmo, and Ctrl+S saves; the level file then holds the new x and nothing else of
# the level has changed. F5 plays the level (the editor's menu bar goes), F5 again
# returns to editing (it comes back). Screenshots are kept in the artefacts folder.
# Usage: run-editor-e2e.sh <polvane executable> <repository root> <artefacts folder>
set -uo pipefail
program=$(realpath "$1")
root=$2
out=$(realpath -m "$3")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "editor e2e: $*" >&2; [ -f "$work/output.log" ] && sed 's/^/  | /' "$work/output.log" >&2; exit 1; }

source "$root/tests/support/realprogram.sh"
data="$work/GameData"
level="$data/Levels/SplashScreen"
realprogram_tiny_gamedata "$data" "$root"
mkdir -p "$data/Ents"
cat > "$data/Ents/Block.json" <<'JSON'
{"name": "block", "archetype": "Block", "ct_renderer": {"meshID": "unitSquare"}}
JSON
cat > "$level/block.json" <<'JSON'
{"name": "block", "archetype": "Block",
 "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0}, "scl": {"x": 2, "y": 2}, "rot": 0, "coordSystem": 0}}
JSON
cat > "$level/wall.json" <<'JSON'
{"name": "wall", "archetype": "Block",
 "ct_transform": {"pos": {"x": 4, "y": -3, "z": 0}, "scl": {"x": 1, "y": 1}, "rot": 0, "coordSystem": 0}}
JSON
cp -r "$level" "$work/before"
# Playing SplashScreen starts the timed title screens after 4 s: they get the same level,
# so a slow run that reaches them still has a level to come back to the editor on.
for next in TeamName GameTitle SuggestionScrn MainMenuWS; do
    cp -r "$level" "$data/Levels/$next"
done

cd "$work"
realprogram_env

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
program=$1 out=$2 work=$3
"$program" --editor >"$work/output.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name Polvane 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "no window" > "$work/result"; kill -TERM "$pid"; wait "$pid"; exit 0; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1
sleep 4
eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((WIDTH / 2)) cy=$((HEIGHT / 2))
top() { import -window root -crop "${WIDTH}x12+0+0" -colorspace gray -resize 64x1 txt:- 2>/dev/null | tail -n +2 | md5sum | cut -c1-8; }
shot() { import -window root "$out/$1.png" 2>/dev/null; }
move() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.4; }
# Select the block: a double-click at the centre of the client area.
move "$cx" "$cy"
xdotool click --repeat 2 --delay 200 1
sleep 1
# The x arrow starts 0.175/aspect to the right of the base in device units: 0.2 is on it.
ax=$(( cx + WIDTH / 10 ))
move "$ax" "$cy"
xdotool mousedown 1; sleep 0.6
for step in 1 2 3 4 5 6; do move $((ax + step * 20)) $((cy + step * 4)); done
sleep 0.6
xdotool mouseup 1; sleep 0.6
shot editor-dragged
xdotool keydown ctrl; sleep 0.3; xdotool key s; sleep 0.5; xdotool keyup ctrl; sleep 1
editing=$(top)
# A level load takes its time on the software renderer: wait for the strip to change.
# The first strip that answers is the answer: one look later the frame may be caught in
# the middle of something else.
until_top() { # want "same" or "other" than $editing
    local now
    for _ in $(seq 120); do
        sleep 0.5
        now=$(top)
        if [ "$1" = same ] && [ "$now" = "$editing" ]; then break; fi
        if [ "$1" = other ] && [ "$now" != "$editing" ]; then break; fi
    done
    echo "$now"
}
xdotool key F5
playing=$(until_top other)
sleep 1 # the level runs and reads F5 again, well before the title screens' 4 s
shot editor-playing
xdotool key F5
back=$(until_top same)
shot editor-back
echo "$editing $playing $back" > "$work/result"
kill -TERM "$pid"
wait "$pid"
exit 0
SESSION
chmod +x "$work/session.sh"
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x720x24" "$work/session.sh" "$program" "$out" "$work"

[ -f "$work/result" ] || fail "the session ended early"
read -r editing playing back _ < "$work/result" || true
[ -n "${back:-}" ] || fail "no window ($(cat "$work/result"))"

python3 - "$work/before" "$level" <<'PY' || fail "the level file is not as expected"
import json, math, os, sys
before, after = sys.argv[1], sys.argv[2]
names = sorted(os.listdir(before))
if sorted(n for n in os.listdir(after) if not n.startswith(".")) != names:
    sys.exit("files: %s" % sorted(os.listdir(after)))
def load(folder, name):
    with open(os.path.join(folder, name)) as f:
        return json.load(f)
def same(a, b):
    if isinstance(a, dict):
        return all(same(v, b.get(k)) for k, v in a.items())
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return math.isclose(a, b, rel_tol=1e-6, abs_tol=1e-6)
    return a == b
for name in names:
    old, new = load(before, name), load(after, name)
    if name == "block.json":
        x = new["ct_transform"]["pos"]["x"]
        if not x > 0.2:
            sys.exit("block did not move right: x = %r" % x)
        new["ct_transform"]["pos"]["x"] = old["ct_transform"]["pos"]["x"]
    if not same(old, new):
        sys.exit("%s changed: %s" % (name, json.dumps(new)))
print("block moved; nothing else changed")
PY
[ "$editing" != "$playing" ] || fail "F5 did not leave the editor"
[ "$editing" = "$back" ] || fail "F5 did not return to the editor"
exit 0
