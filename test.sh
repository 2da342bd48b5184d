#!/usr/bin/env bash
# Installs what is missing, builds, checks the code layout and runs every test, then runs
# the suite again built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# file: CPack's dpkg-shlibdeps step asks it which files are programs and libraries.
# imagemagick: the desktop checks measure colours on screenshots (and ./run.sh takes one).
# qt6-gtk-platformtheme, fonts-cantarell: GNOME's theme and face; weston, qt6-wayland: Wayland;
# mutter: GNOME's own compositor; orca and speech-dispatcher: the screen reader itself.
"$root/scripts/setup.sh" clang-format dbus-daemon g++-mingw-w64-x86-64-posix wine64 \
    desktop-file-utils appstream dpkg-dev file xvfb xauth libxcb1-dev xdotool xclip \
    at-spi2-core python3-pyatspi imagemagick lintian qt6-gtk-platformtheme fonts-cantarell \
    weston qt6-wayland mutter orca speech-dispatcher

cd "$root"
find app bench generators graph info plugins tests ui utilities \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -r clang-format --dry-run --Werror

ctest --test-dir "$root/build" --output-on-failure -j2

# Unoptimised but for -O1, which keeps the sanitized suite quick to build and to run. The
# Windows layers do not change with the sanitizers and are not built again.
sanitized="$root/build-sanitize"
if [[ ! -f "$sanitized/build.ninja" ]]; then
    cmake -S "$root" -B "$sanitized" -G Ninja -DRANDGEN_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g" >/dev/null
fi
cmake --build "$sanitized"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions="$root/tests/sanitizers/asan.supp" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sanitized" --output-on-failure -j2 -E '^(windows_layers|packaging)$'
