#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. With no display it starts
# the program under a virtual X server, saves a screenshot of the main window and exits.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program="$root/build/app/randgen"

# On the user's own desktop: X11, or Wayland (where Qt needs its Wayland plugin).
if [[ -n "${DISPLAY:-}" ]]; then
    "$root/scripts/setup.sh"
    exec "$program" "$@"
fi
if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
    "$root/scripts/setup.sh" qt6-wayland
    exec "$program" "$@"
fi

"$root/scripts/setup.sh" xvfb xauth xdotool imagemagick
shot_dir="$root/screenshots"
mkdir -p "$shot_dir"
shot="$shot_dir/main-window.png"

# A private runtime folder for the program, as a desktop session would give it.
runtime=$(mktemp -d /tmp/randgen-runtime.XXXXXX)
xvfb_pid=""
program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
source "$root/scripts/xvfb.sh"
start_xvfb "$runtime" || exit 1
export XDG_RUNTIME_DIR=$runtime

"$program" &
program_pid=$!
if ! window=$(find_window 20 --onlyvisible --pid "$program_pid" | head -n 1); then
    echo "Окно программы не появилось за 20 с" >&2
    exit 1
fi
# The window shows before its first frame is drawn, and on a busy machine the frame may take
# seconds: an undrawn window is one colour, a drawn one has its pictures and the clock.
painted=""
for _ in $(seq 120); do
    import -window "$window" "$shot"
    if (($(convert "$shot" -format %k info:) > 64)); then
        painted=1
        break
    fi
    sleep 0.5
done
if [[ -z "$painted" ]]; then
    echo "Окно программы не нарисовалось за минуту; последний снимок: $shot" >&2
    exit 1
fi
echo "Снимок главного окна: $shot"
