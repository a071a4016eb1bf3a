#!/usr/bin/env bash
# The committed pictures, sprite sheets and sounds are exactly what the tools make: both
# tools write into a temporary folder and every file is compared, both ways, so that a
# changed tool with stale output, a hand-edited picture or a left-over file all fail.
# Usage: check-generated.sh <polvane_art> <python3> <repository>
set -euo pipefail
art=$1 python=$2 repo=$3
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT

"$art" "$made/Art" >/dev/null
"$python" "$repo/tools/soundbanks/generate.py" --root "$made" >/dev/null

status=0
for pair in "Art/Images:GameData/Assets/Art/Images" "Art/AnimationJSON:GameData/Assets/Art/AnimationJSON" \
    "GameData/Sound/banks:GameData/Sound/banks" "GameData/Sound/samples:GameData/Sound/samples"; do
    if ! diff -rq "$made/${pair%%:*}" "$repo/${pair#*:}"; then
        status=1
    fi
done
if ! cmp "$made/GameData/Sound/GUIDs.txt" "$repo/GameData/Sound/GUIDs.txt"; then
    status=1
fi
if [ "$status" -ne 0 ]; then
    echo "check-generated: the committed content differs from what tools/art and tools/soundbanks make;" >&2
    echo "remake it with: cmake --build <build folder> --target polvane_regenerate_content" >&2
fi
exit "$status"
