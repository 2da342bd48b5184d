#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. With no display it starts
# the program under a virtual X server, saves a screenshot of the main window and exits.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program="$root/build/app/randgen"

if [[ -n "${DISPLAY:-}" ]]; then
    "$root/scripts/setup.sh"
    exec "$program" "$@"
fi

"$root/scripts/setup.sh" xvfb xauth xdotool imagemagick
shot_dir="$root/screenshots"
mkdir -p "$shot_dir"
shot="$shot_dir/main-window.png"

# A private runtime folder for the program, as a desktop session would give it.
runtime=$(mktemp -d /tmp/randgen-runtime.XXXXXX)
xvfb=""
program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number: a display number of our own
# choosing could be another server's, and the program would open there.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [[ -s "$runtime/display" ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[[ -s "$runtime/display" ]] || { echo "Не запустился виртуальный экран Xvfb" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$runtime/display") XDG_RUNTIME_DIR=$runtime

"$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
sleep 1.5  # let the first paint and a clock tick happen
import -window "$window" "$shot"
echo "Снимок главного окна: $shot"
