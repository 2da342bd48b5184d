#!/usr/bin/env bash
# Checks what a Linux desktop gets: the install layout, the desktop entry and AppStream
# metainfo as their validators see them, the stripped install, and the .deb with its fields
# and files, clean to lintian.
# Usage: scripts/check_packaging.sh BUILD_FOLDER
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "packaging: ОШИБКА: $*" >&2
    exit 1
}

id=org.example.randgen
expected=(
    bin/randgen
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/doc/randgen/README.md
    share/doc/randgen/docs/main-window.png
    share/doc/randgen/copyright
    share/doc/randgen/changelog.gz
    share/man/man1/randgen.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

# cmake --install into a prefix of our own.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in "${expected[@]}"; do
    [[ -s "$work/prefix/$file" ]] || fail "нет файла $file после установки"
done
[[ -x "$work/prefix/bin/randgen" ]] || fail "программа не исполняемая"
# The title bar for Wayland, a Qt plugin in the program's own folder of the library tree.
title_bar() {
    find "$1" -path '*/randgen/plugins/wayland-decoration-client/*.so' | head -n 1
}
plugin=$(title_bar "$work/prefix")
[[ -n "$plugin" ]] || fail "нет заголовка окон для Wayland после установки (почему он не собран, сказал CMake)"
# Sections read first: grep -q ends at the first match, and readelf's write then fails.
sections() {
    readelf -S "$1"
}
[[ $(sections "$plugin") == *.note.qt.metadata* ]] || fail "заголовок окон для Wayland не модуль Qt"
desktop-file-validate "$work/prefix/share/applications/$id.desktop" ||
    fail "desktop-file-validate не принял ярлык"
appstreamcli validate --no-net --pedantic "$work/prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli не принял метаданные"
grep -q '^Name\[ru\]=Генератор случайных чисел$' "$work/prefix/share/applications/$id.desktop" ||
    fail "у ярлыка нет русского названия"
# A PNG's width and height: big-endian 32-bit numbers at bytes 16 and 20.
png_size() {
    od -An -j16 -N8 -tu1 "$1" |
        awk '{printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8}'
}
for size in 16 48 256; do
    icon="$work/prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ $(png_size "$icon") == "${size}x$size" ]] || fail "значок ${size}x$size не того размера"
done

# Every picture the guide shows is installed beside it.
grep -o 'docs/[a-z-]*\.png' "$work/prefix/share/doc/randgen/README.md" | sort -u | while read -r picture; do
    [[ -s "$work/prefix/share/doc/randgen/$picture" ]] || fail "в руководстве есть $picture, а рядом его нет"
done
# Stripped, the program keeps no symbols and none of the compilers' notes.
cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
for binary in "$work/stripped/bin/randgen" "$(title_bar "$work/stripped")"; do
    [[ $(sections "$binary") =~ \.(symtab|comment) ]] &&
        fail "после --strip в $(basename "$binary") остались символы или .comment"
done
[[ $(sections "$(title_bar "$work/stripped")") == *.note.qt.metadata* ]] ||
    fail "после --strip Qt не узнает заголовок окон для Wayland"

# The .deb, unpacked into a throwaway root: the files where the desktop looks for them.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack не собрал пакет"
deb=$(find "$work/deb" -maxdepth 1 -name 'randgen_*.deb' | head -n 1)
[[ -n "$deb" ]] || fail "пакет не найден"
dpkg-deb -x "$deb" "$work/root"
for file in "${expected[@]}"; do
    [[ -s "$work/root/usr/$file" ]] || fail "в пакете нет /usr/$file"
done
[[ -n "$(title_bar "$work/root/usr")" ]] || fail "в пакете нет заголовка окон для Wayland"
[[ $(dpkg-deb -f "$deb" Section) == utils ]] || fail "раздел пакета не utils"
dpkg-deb -f "$deb" Maintainer | grep -q '@' || fail "у пакета нет сопровождающего"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libsystemd0 libc6 qt6-qpa-plugins qt6-translations-l10n; do
    [[ "$depends" == *"$dependency"* ]] || fail "в зависимостях нет $dependency"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-wayland* ]] || fail "пакет не рекомендует qt6-wayland"
# Debian's own checks of the package, pedantic ones included: no error, no warning.
if command -v lintian >/dev/null; then
    tags=$(lintian -EI --pedantic --color never "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
    [[ -z "$tags" ]] || fail "lintian: $tags"
else
    echo "packaging: lintian не установлен, пакет им не проверен" >&2
fi
echo "packaging: всё в порядке ($(basename "$deb"))"
