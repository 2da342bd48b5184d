#!/usr/bin/env bash
# Meets the program as a desktop user does, in a desktop session of its own: one check, named
# by its script. Usage: run.sh BUILD_DIR CHECK (accessibility, keyboard, themes, wayland, orca,
# power)
# Exits 77 when a tool the check needs is missing, saying which; under CI=true that fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${1:?usage: run.sh BUILD_DIR CHECK}"
check="${2:?usage: run.sh BUILD_DIR CHECK}"
program="$build/app/randgen"

# What every session needs (session.sh), then what the check itself uses.
tools=(Xvfb dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher)
case "$check" in
    accessibility) ;;
    keyboard) tools+=(xdotool xclip) ;;
    themes) tools+=(xdotool import /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so) ;;
    wayland) tools+=(xdotool import weston weston-debug mutter) ;;
    orca) tools+=(xdotool orca script pgrep) ;;
    power) tools+=(xdotool) ;;
    *)
        echo "Нет такой проверки: $check" >&2
        exit 2
        ;;
esac

missing=()
for tool in "${tools[@]}"; do
    if [[ $tool == /* ]]; then
        [[ -e "$tool" ]] || missing+=("$tool")
    else
        command -v "$tool" >/dev/null || missing+=("$tool")
    fi
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("pyatspi")
if ((${#missing[@]})); then
    echo "Проверка «$check» пропущена: нет ${missing[*]}" >&2
    [[ "${CI:-}" == true ]] && exit 1
    exit 77
fi
if [[ ! -x "$program" ]]; then
    echo "Нет программы $program" >&2
    exit 1
fi

run="$program"
if [[ $check == wayland ]]; then
    # On Wayland the program finds its title bar in its plugin folder: checked as installed.
    installed=$(mktemp -d)
    trap 'rm -rf "$installed"' EXIT
    cmake --install "$build" --prefix "$installed" >/dev/null
    if [[ -z $(find "$installed" -path '*/randgen/plugins/wayland-decoration-client/*.so') ]]; then
        echo "Заголовок окон для Wayland не собран (почему, сказал CMake)" >&2
        exit 1
    fi
    run="$installed/bin/randgen"
fi
# A check that finds it cannot run says why and exits 77 (the Orca check, beside a user's
# own Orca where no process namespace is to be had); under CI=true that fails the run.
status=0
bash "$here/session.sh" /usr/bin/python3 "$here/$check.py" "$run" || status=$?
if ((status == 77)) && [[ "${CI:-}" == true ]]; then
    exit 1
fi
exit "$status"
