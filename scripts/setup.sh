#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root) and builds the program and its tests.
# Usage: scripts/setup.sh [extra Debian packages...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# libxkbcommon-dev: Qt's CMake files look for it, and say so loudly when it is missing.
# qt6-wayland-dev, qt6-base-private-dev: the windows' title bar on Wayland is a Qt plugin
# (qt6-wayland: the CMake files of qt6-wayland-dev name its plugins and stop when they are not there);
# xz-utils: that plugin's two private Qt headers are read out of Debian's qt6-wayland tarball.
# libwayland-dev, wayland-protocols: windows are brought forward there by the compositor.
# libsystemd-dev: the power requests go to logind through sd-bus.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
          libgl-dev libxkbcommon-dev qt6-wayland qt6-wayland-dev qt6-base-private-dev xz-utils
          libwayland-dev wayland-protocols libsystemd-dev fonts-liberation2 fonts-liberation
          fonts-dejavu-core fonts-dancingscript librsvg2-bin "$@")

"$root/scripts/install.sh" "${packages[@]}"

build="$root/build"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build"
