#!/usr/bin/env bash
# Builds the program for Windows on Debian 12, as root: Qt for Windows first (once per
# machine, cached outside the tree), then in build-windows/ the folder the program runs
# from, randgen-<version>-win64.zip and randgen-<version>-setup.exe.
# Usage: scripts/windows.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build-windows

fail() {
    echo "windows: ОШИБКА: $*" >&2
    exit 1
}

# The host's tools: the icon is drawn by rsvg-convert and packed by icotool, Qt's Russian
# texts and the script face come from Debian's packages, NSIS builds the installer, Python's
# Markdown (with PyMdown's fences inside list items) makes the guide's page.
"$root/scripts/install.sh" cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    librsvg2-bin icoutils nsis qt6-translations-l10n fonts-dancingscript fonts-liberation2 \
    fonts-liberation python3-markdown python3-pymdownx
qt=$("$root/scripts/windows_qt.sh" | tail -n 1)
[[ -f "$qt/.complete" ]] || fail "нет Qt для Windows ($qt)"

# A new Qt for Windows (Debian's source or the recipe changed) needs a fresh configure: the
# old one names the old Qt's toolchain file.
build=$out/build
if [[ "$(cat "$build/qt-prefix" 2>/dev/null)" != "$qt" ]]; then
    rm -rf "$build"
fi
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_STRIP=/usr/bin/x86_64-w64-mingw32-strip >/dev/null
    echo "$qt" >"$build/qt-prefix"
fi
cmake --build "$build"
# What scripts/windows_check.sh runs beside the installer.
cmake --build "$build" --target launch timer_period
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || fail "не удалось узнать версию программы"

# The folder the program runs from as it stands.
name=randgen-$version
folder=$out/$name
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
# Qt's libraries and the runtime come with their symbol tables: a third of their size.
find "$folder" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# The licences of all it carries, from what the build put in the folder.
/usr/bin/python3 "$root/scripts/windows_licences.py" "$qt" \
    "$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' "$root/cmake/mingw-w64-x86_64.cmake")" \
    "$folder" || fail "лицензии не собраны"
# The guide for Windows as a page beside the program, with its pictures: the "Readme" the menu
# names.
/usr/bin/python3 "$root/scripts/readme_html.py" "$root/README.md" "$folder" ||
    fail "руководство не собрано"

zip=$out/$name-win64.zip
rm -f "$zip"
(cd "$out" && cmake -E tar cf "$zip" --format=zip "$name")

# The installer installs and removes exactly the folder's files.
files=$out/files.nsh
{
    echo '!macro INSTALL_FILES'
    (cd "$folder" && find . -type d | sort) | while read -r dir; do
        windir=${dir#.}
        windir=${windir//\//\\}
        echo "    SetOutPath \"\$INSTDIR$windir\""
        find "$folder/$dir" -maxdepth 1 -type f | sort | while read -r file; do
            echo "    File \"$file\""
        done
    done
    echo '!macroend'
    echo '!macro UNINSTALL_FILES'
    (cd "$folder" && find . -type f | sort) | while read -r file; do
        winfile=${file#.}
        echo "    Delete \"\$INSTDIR${winfile//\//\\}\""
    done
    # The deepest folders first; the installation folder itself goes last, if empty.
    (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
        windir=${dir#.}
        echo "    RMDir \"\$INSTDIR${windir//\//\\}\""
    done
    echo '!macroend'
} >"$files"

setup=$out/$name-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$files" \
    -DICON="$build/packaging/windows/randgen.ico" -DOUTFILE="$setup" \
    "$root/packaging/windows/randgen.nsi" || fail "установщик не собран"

echo "Готово: $folder"
echo "        $zip"
echo "        $setup"
