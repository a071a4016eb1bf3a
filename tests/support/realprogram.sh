# Shared by the scripts that run the real program under a virtual X display (source it).
#
#   realprogram_env                      the environment every such run wants
#   realprogram_tiny_gamedata DATA ROOT  a GameData with an empty SplashScreen, the overlay
#                                        folders, empty log folders and ROOT's shaders, assets
#                                        and sounds
#   sigterm_caught PID                   whether PID has installed its SIGTERM handler
#   realprogram_start WORK PROGRAM ARGS  PROGRAM started in the background under xvfb-run,
#                                        its output in WORK/output.log; sets `runner` (the
#                                        xvfb-run job) and `pid` (the program) and returns
#                                        once SIGTERM would reach the program as a quit;
#                                        non-zero (with `why` set) if it never got there

realprogram_env() {
    export SDL_AUDIODRIVER=dummy
    export POLVANE_NO_MESSAGE_BOX=1 # a report must not wait for a click on the virtual display
    # The GL driver stack leaks at unload; our own leaks are the unit tests' business.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

realprogram_tiny_gamedata() {
    local data=$1 root=$2 overlay shared
    mkdir -p "$data/Levels/SplashScreen"
    for overlay in Load Pause OptionsMenu ConfirmDA ConfirmRestart confirmReturnMM ControllerScree; do
        mkdir -p "$data/Levels/$overlay"
    done
    printf '{\n    "levels": [\n        "SplashScreen"\n    ]\n}' > "$data/levels.json"
    # The log folders the program reports in, empty.
    (cd "$root/GameData" && find Logs -type d) | while read -r folder; do mkdir -p "$data/$folder"; done
    for shared in CompiledShaders Assets ShaderData Sound; do
        [ -e "$root/GameData/$shared" ] && cp -r "$root/GameData/$shared" "$data/$shared"
    done
}

# SIGTERM becomes a quit only once SDL has installed its handler (bit 15 of SigCgt).
sigterm_caught() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

realprogram_start() {
    local work=$1
    shift
    # SDL_VIDEODRIVER may be the test environment's offscreen driver: the window needs X.
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" \
        sh -c 'echo $$ > "$1"; shift; exec "$@"' sh "$work/pid" "$@" >"$work/output.log" 2>&1 &
    runner=$!
    pid=""
    for _ in $(seq 1 900); do
        if [ -z "$pid" ] && [ -s "$work/pid" ]; then pid=$(cat "$work/pid"); fi
        if [ -n "$pid" ] && sigterm_caught "$pid"; then return 0; fi
        if ! kill -0 "$runner" 2>/dev/null; then
            why="the program ended before it was asked to"
            return 1
        fi
        sleep 0.1
    done
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    why="the program never got ready"
    return 1
}
