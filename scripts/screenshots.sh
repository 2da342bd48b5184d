#!/usr/bin/env bash
# Takes the user guide's pictures of the program's windows into docs/, on a virtual X
# server of its own. Usage: scripts/screenshots.sh [BUILD_DIR] (the default is build/)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program="${1:-$root/build}/app/randgen"

# Installs what is missing and builds, as ./run.sh does.
"$root/scripts/setup.sh" xvfb xdotool imagemagick pngquant optipng dbus-daemon at-spi2-core \
    python3-pyatspi
if [[ ! -x "$program" ]]; then
    echo "Нет программы $program: соберите её" >&2
    exit 1
fi
mkdir -p "$root/docs"
bash "$root/tests/desktop/session.sh" /usr/bin/python3 "$root/tests/desktop/screenshots.py" \
    "$program" "$root/docs"

# The Windows program under wine, where scripts/windows.sh has built its installer.
if compgen -G "$root/build-windows/randgen-*-setup.exe" >/dev/null; then
    "$root/scripts/windows_check.sh" "$root/docs/windows.png"
    pngquant --force --skip-if-larger --strip --quality=50-80 --output "$root/docs/windows.png" \
        "$root/docs/windows.png" || true
else
    echo "Снимок под Wine не обновлён: сначала scripts/windows.sh"
fi
