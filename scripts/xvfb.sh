# Sourced by the scripts that need a private X server.
# start_xvfb FOLDER [WIDTHxHEIGHT]: starts Xvfb on a display it picks itself (a number of
# our own choosing could be another server's, and a program would open there), waits for
# the number and exports DISPLAY. FOLDER receives the number and the server's log; the
# server's process id is left in xvfb_pid, for the caller to stop.
start_xvfb() {
    local folder=$1 screen=${2:-1280x1024} _
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s "$folder/display" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -s "$folder/display" ]]; then
        echo "Не запустился виртуальный экран Xvfb: $(cat "$folder/xvfb.log" 2>/dev/null)" >&2
        return 1
    fi
    DISPLAY=:$(head -n 1 "$folder/display")
    export DISPLAY
}

# find_window SECONDS SEARCH...: the windows `xdotool search SEARCH...` finds, one a line,
# looked for again every fifth of a second for up to SECONDS; status 1 if none came. Not
# xdotool's own --sync: a window that goes while xdotool looks at it (wine makes and drops
# some as a program starts) ends xdotool with an X error, which here means only "look again".
find_window() {
    local seconds=$1 found
    shift
    local deadline=$((SECONDS + seconds))
    while :; do
        found=$(xdotool search "$@" 2>/dev/null) || true
        if [[ -n "$found" ]]; then
            echo "$found"
            return 0
        fi
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# no_window SEARCH...: status 0 if `xdotool search SEARCH...` finds no window, 1 if it finds
# one. A search that ended on such an X error is made again rather than taken for "none".
no_window() {
    local found errors status=2 _
    errors=$(mktemp)
    for _ in 1 2 3 4 5; do
        found=$(xdotool search "$@" 2>"$errors") || true
        if ! grep -q 'X Error' "$errors"; then
            [[ -z "$found" ]] && status=0 || status=1
            break
        fi
    done
    rm -f "$errors"
    return "$status"
}
