#!/usr/bin/env bash
# Meets the program as a desktop user does, in a desktop session of its own: through the
# accessibility tree and by keyboard alone. Usage: run.sh BUILD_DIR (77: a tool is missing)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program="${1:?usage: run.sh BUILD_DIR}/app/randgen"

missing=()
for tool in Xvfb xdotool xclip import weston weston-debug mutter orca script dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("pyatspi")
if ((${#missing[@]})); then
    echo "Пропускаю: нет ${missing[*]}" >&2
    exit 77
fi
if [[ ! -x "$program" ]]; then
    echo "Нет программы $program" >&2
    exit 1
fi

# On Wayland the program finds its title bar in its plugin folder: checked as installed.
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
cmake --install "$1" --prefix "$installed" >/dev/null

# Each check in a session of its own, with a fresh copy of the program.
failed=0
for check in accessibility keyboard themes wayland orca; do
    run="$program"
    [[ $check == wayland ]] && run="$installed/bin/randgen"
    bash "$here/session.sh" /usr/bin/python3 "$here/$check.py" "$run" || failed=1
done
exit "$failed"
