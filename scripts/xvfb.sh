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
