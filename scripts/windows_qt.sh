#!/usr/bin/env bash
# Cross-builds Qt for Windows (qtbase only) from Debian's own source of the host's Qt, once
# per machine, into a cache outside the tree; prints the installed prefix on its last line.
# Usage: scripts/windows_qt.sh   (RANDGEN_CACHE_DIR moves the cache, ~/.cache/randgen by default)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${RANDGEN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/randgen}

fail() {
    echo "windows_qt: ОШИБКА: $*" >&2
    exit 1
}
say() { echo "windows_qt: $*" >&2; }

# The host tools (moc, rcc, uic) come from Debian's Qt of the very same version.
"$root/scripts/install.sh" cmake ninja-build perl dpkg-dev xz-utils python3 qt6-base-dev qt6-base-dev-tools \
    g++-mingw-w64-x86-64-posix >&2

debian_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
version=${debian_version%%+*}
version=${version%%-*}

# What Qt is made of. The program needs Core, Gui and Widgets with the Windows platform
# plugin, a Windows style and the JPEG plugin; the rest is left out to keep the build short.
# tabletevent: Debian's source has no wintab headers. dynamicgl: needs OpenGL, which is off.
# direct2d stays: in 6.4 the DirectWrite font database is built only with it.
flags=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
)
toolchain_source=$root/cmake/mingw-w64-x86_64.cmake
# "licences": the prefix carries what the licences of its libraries ask to ship with them.
recipe=$( (echo "$debian_version"; echo licences; printf '%s\n' "${flags[@]}"; cat "$toolchain_source") |
    sha256sum | cut -c1-12)
home=$cache/qt-$version-mingw64-$recipe
prefix=$home/qt

mkdir -p "$cache"
exec 9>"$cache/qt.lock"
flock 9  # a second build waits for the first and then reuses it

if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
fi

# The licences are collected from the finished build; a build that got that far is kept.
licences() {
    say "лицензии Qt и того, что в него встроено"
    /usr/bin/python3 "$root/scripts/qt_licences.py" "$home/source/qtbase" "$home/build" \
        "$prefix/licenses" "$home/source" >&2 || fail "лицензии не собраны"
    printf '%s\n' "${flags[@]}" >"$prefix/licenses/build-flags.txt"
    rm -rf "$home/build" "$home/source"
    touch "$prefix/.complete"
}
if [[ -f "$home/.installed" ]]; then
    licences
    echo "$prefix"
    exit 0
fi

say "первая сборка Qt $version для Windows в $home (около часа на двух ядрах)"
rm -rf "$home"

# Debian's source package, from the same Debian mirrors the machine installs from.
"$root/scripts/debian_source.sh" qt6-base "$debian_version" "$home/source" ||
    fail "не удалось скачать исходники qt6-base $debian_version"
(cd "$home/source" && dpkg-source --no-check -x ./*.dsc qtbase >&2) || fail "исходники не распаковались"

# Qt's own toolchain file chains to this copy, which stays valid whatever checkout uses it.
cp "$toolchain_source" "$home/toolchain.cmake"

say "настройка (журнал: $home/build.log)"
started=$SECONDS
cmake -G Ninja -S "$home/source/qtbase" -B "$home/build" -DCMAKE_TOOLCHAIN_FILE="$home/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}" >"$home/build.log" 2>&1 ||
    { tail -n 40 "$home/build.log" >&2; fail "настройка Qt не удалась"; }
say "сборка"
cmake --build "$home/build" >>"$home/build.log" 2>&1 ||
    { tail -n 40 "$home/build.log" >&2; fail "сборка Qt не удалась"; }
cmake --install "$home/build" >>"$home/build.log" 2>&1 ||
    { tail -n 40 "$home/build.log" >&2; fail "установка Qt не удалась"; }
touch "$home/.installed"
licences
say "Qt для Windows собран за $(((SECONDS - started) / 60)) мин, занимает $(du -sh "$home" | cut -f1)"
echo "$prefix"
