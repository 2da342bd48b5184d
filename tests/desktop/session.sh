#!/usr/bin/env bash
# Runs a command in a desktop session of its own: a virtual X server, a session bus with the
# accessibility bus, private runtime and settings folders. Usage: session.sh COMMAND [ARG...]
set -euo pipefail

tmp=$(mktemp -d /tmp/randgen-session.XXXXXX)
xvfb=""
bus=""
launcher=""

# Running, not just waiting to be reaped: the launcher is not a child of this shell.
alive() {
    local state
    state=$(ps -o stat= -p "$1") || return 1
    [[ "$state" != Z* ]]
}

stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        alive "$1" || return 0
        sleep 0.1
    done
}

cleanup() {
    # The accessibility bus and its registry end with their launcher.
    [[ -n "$launcher" ]] && stop "$launcher"
    [[ -n "$bus" ]] && stop "$bus"
    [[ -n "$xvfb" ]] && stop "$xvfb"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

# Waits for a server to write its address into the file, or fails with its log.
wait_for_address() {
    local file=$1 pid=$2 log=$3
    for _ in $(seq 100); do
        [[ -s "$file" ]] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "Не запустился сервер, его журнал:" >&2
    cat "$log" >&2
    exit 1
}

# Nothing of the caller's desktop: the session's own display and buses come below.
unset DISPLAY AT_SPI_BUS_ADDRESS

# Xvfb takes the first free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$tmp/display" \
    >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
wait_for_address "$tmp/display" "$xvfb" "$tmp/xvfb.log"

# Nothing of the session is written outside its folder, the buses' sockets included.
mkdir -m 700 "$tmp/runtime" "$tmp/config" "$tmp/config/randgen" "$tmp/cache" "$tmp/data"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export XDG_DATA_HOME="$tmp/data"
# Whatever is run here never moves a real CD tray.
printf '[cdrom]\ndevice=/nonexistent\n' >"$tmp/config/randgen/randgen.conf"

# The buses get no display, so that nothing of theirs outlives the session on the X server.
dbus-daemon --session --nofork --print-address=3 3>"$tmp/bus" \
    >"$tmp/bus.log" 2>&1 &
bus=$!
wait_for_address "$tmp/bus" "$bus" "$tmp/bus.log"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/bus")
export DBUS_SESSION_BUS_ADDRESS
# Qt joins the accessibility bus only if it is already there when a program starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null
launcher=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.a11y.Bus | awk '/uint32/ {print $2}')

display=$(<"$tmp/display")
export DISPLAY=":$display"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export PYTHONIOENCODING=utf-8 PYTHONDONTWRITEBYTECODE=1  # no caches in the source tree
# 77: the command could not run here, and has said why.
status=0
"$@" || status=$?
if ((status != 0 && status != 77)); then
    echo "Журнал шины:" >&2
    cat "$tmp/bus.log" >&2
    exit 1
fi
exit "$status"
