#!/usr/bin/env bash
# The real program on copies of the bundled GameData, each broken in one way that once
# crashed, hung or exhausted it: on every one it starts, runs a few frames, quits on
# SIGTERM with exit code 0, and its log holds a report of what was wrong.
# Usage: run-broken-data.sh <polvane executable> <repository root>
set -uo pipefail
program=$(realpath "$1")
root=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

to_ogg="sed -i 's/music_main_menu.wav/music_main_menu.ogg/' Sound/banks/music.bank;"

# Each case: a name, the breakage (run inside the copy of GameData), then an extended
# regular expression one of the log files must match. An expression starting with "!"
# must match none of them.
cases=(
    "deep-level-list|python3 -c \"print('['*200000)\" > levels.json|levels.json\" is not valid JSON"
    "deep-entity-file|python3 -c \"print('['*200000)\" > Levels/SplashScreen/deep.json|deep.json\"is bad"
    "folder-png|rm Assets/Art/Images/splashBackground.png; mkdir Assets/Art/Images/splashBackground.png|splashBackground.png\" was not read: it is a folder"
    "folder-wav|rm Sound/samples/music_main_menu.wav; mkdir Sound/samples/music_main_menu.wav|music_main_menu.wav\" was not read: it is a folder"
    "fifo-guids|rm Sound/GUIDs.txt; mkfifo Sound/GUIDs.txt|GUIDs.txt\" was not read: it is a FIFO"
    "fifo-level-list|rm levels.json; mkfifo levels.json|levels.json\" was not read: it is a FIFO"
    "fifo-png|rm Assets/Art/Images/splashMagnet.png; mkfifo Assets/Art/Images/splashMagnet.png|splashMagnet.png\" was not read: it is a FIFO"
    "fifo-wav|rm Sound/samples/env_checkpoint.wav; mkfifo Sound/samples/env_checkpoint.wav|env_checkpoint.wav\" was not read: it is a FIFO"
    "zero-wav|ln -sf /dev/zero Sound/samples/ambience_main_menu.wav|ambience_main_menu.wav\" was not read: it is a device"
    "empty-wav-data|printf 'RIFF\\x24\\0\\0\\0WAVEfmt \\x10\\0\\0\\0\\x01\\0\\x01\\0\\x44\\xac\\0\\0\\x88\\x58\\x01\\0\\x02\\0\\x10\\0data\\0\\0\\0\\0' > Sound/samples/env_checkpoint.wav|env_checkpoint.wav.*data chunk is empty"
    "huge-wav-data|printf 'RIFF\\x24\\0\\0\\0WAVEfmt \\x10\\0\\0\\0\\x01\\0\\x01\\0\\x44\\xac\\0\\0\\x88\\x58\\x01\\0\\x02\\0\\x10\\0data\\0\\0\\xff\\xff\\1\\2' > Sound/samples/env_checkpoint.wav|env_checkpoint.wav.*declares 4294901760 bytes"
    "jpeg-png|printf '\\xff\\xd8\\xff\\xc4\\x00\\xff\\x00\\xff\\x3d' > Assets/Art/Images/splashBackground.png|splashBackground.png: not a PNG file"
    # The bundled sounds are all WAV: a bank is pointed at an Ogg file for these.
    "folder-ogg|$to_ogg mkdir Sound/samples/music_main_menu.ogg|music_main_menu.ogg\" was not read: it is a folder"
    "zero-ogg|$to_ogg ln -sf /dev/zero Sound/samples/music_main_menu.ogg|music_main_menu.ogg\" was not read: it is a device"
    "noise-ogg|$to_ogg head -c 7000 /dev/urandom > Sound/samples/music_main_menu.ogg|music_main_menu.ogg.*not an Ogg Vorbis stream"
    "transform-range|sed -i 's/\"x\": [-0-9.e]*/\"x\": 1e39/' Levels/SplashScreen/splashMagnet.json|ct_transform: \"pos\" member \"x\" is not a number a float can hold"
    "transform-type|sed -i 's/\"pos\": {/\"pos\": \"abc\", \"was\": {/' Levels/SplashScreen/splashMagnet.json|ct_transform: \"pos\" is not an object"
    "save-temporary|printf '{\"name\": \"half' > Levels/SplashScreen/.splashMagnet.json.saving|!splashMagnet.json.saving"
)

source "$root/tests/support/realprogram.sh"
realprogram_env

# One case in its own folder; prints nothing on success, else why it failed.
run_case() {
    local name=$1 breakage=$2 expect=$3
    local dir="$work/$name" code
    mkdir -p "$dir"
    cp -r "$root/GameData" "$dir/GameData"
    find "$dir/GameData/Logs" -type f -name '*.log' -delete
    (cd "$dir/GameData" && eval "$breakage") || { echo "$name: the breakage failed"; return; }
    cd "$dir" || { echo "$name: no folder"; return; }
    if ! realprogram_start "$dir" "$program"; then
        wait "$runner"
        echo "$name: $why (exit $?)"; sed 's/^/  | /' "$dir/output.log" | tail -20
        return
    fi
    sleep 2 # a few frames
    kill -TERM "$pid"
    # A program that ignores the quit is a failure too, not a hung test.
    ( sleep 30; kill -KILL "$pid" 2>/dev/null ) &
    local watchdog=$!
    wait "$runner"
    code=$?
    kill "$watchdog" 2>/dev/null
    if [ "$code" -ne 0 ]; then
        echo "$name: exit code $code after the quit"; sed 's/^/  | /' "$dir/output.log" | tail -20
        return
    fi
    local logs
    logs=$(find "$dir/GameData/Logs" -type f -name '*.log')
    if [ "${expect:0:1}" = "!" ]; then
        if [ -n "$logs" ] && grep -Eq -- "${expect:1}" $logs; then
            echo "$name: the log mentions ${expect:1}:"; cat $logs | sed 's/^/  | /'
        fi
    elif [ -z "$logs" ] || ! grep -Eq -- "$expect" $logs; then
        echo "$name: no report matching: $expect"
        for f in $logs; do echo "  $f:"; sed 's/^/  | /' "$f"; done
    fi
}

# A few at once, each on its own display.
failures="$work/failures"
: > "$failures"
running=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name breakage expect <<<"$entry"
    run_case "$name" "$breakage" "$expect" >>"$failures" 2>&1 &
    running=$((running + 1))
    if [ "$running" -ge 4 ]; then wait -n; running=$((running - 1)); fi
done
wait
if [ -s "$failures" ]; then
    echo "broken data:" >&2
    cat "$failures" >&2
    exit 1
fi
echo "broken data: ${#cases[@]} cases, each ended with 0 and a report"
