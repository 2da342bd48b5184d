#!/usr/bin/env bash
# The Windows program as a Windows user meets it, under wine on a private Xvfb: installs
# build-windows/randgen-<version>-setup.exe silently into a fresh wine prefix, starts the
# installed program, chooses a length and presses "Генерировать" in the digits panel by
# clicking where the layout puts them, sees the cells change, closes the window (exit code
# 0), then uninstalls and sees the installed files gone. Never touches the power items or
# the CD window. Usage: scripts/windows_check.sh [screenshot.png]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build-windows
shot=${1:-$out/check/main-window.png}
check=$out/check

fail() {
    echo "windows_check: ОШИБКА: $*" >&2
    exit 1
}
say() { echo "windows_check: $*"; }

"$root/scripts/install.sh" wine64 fonts-wine xvfb xauth xdotool imagemagick locales
# The installer of the version last built, not an older one left beside it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt" 2>/dev/null || true)
setup=$out/randgen-$version-setup.exe
[[ -n "$version" && -f "$setup" ]] || fail "нет установщика в $out: сначала scripts/windows.sh"

rm -rf "$check"
mkdir -p "$check/locale" "$(dirname "$shot")"
export WINEPREFIX=$check/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine's menu entries and file types go to XDG folders: none of the user's.
export XDG_CONFIG_HOME=$check/xdg/config XDG_DATA_HOME=$check/xdg/data XDG_RUNTIME_DIR=$check/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# Russian, as the program's users have it, from the prefix on: the weekday, the time and
# Windows' own texts in their language. The locale is compiled into the check's folder;
# the machine's own stay as they are.
localedef -i ru_RU -f UTF-8 "$check/locale/ru_RU.UTF-8" >/dev/null 2>&1 || fail "нет русской локали"
# The shell itself can't load it (its own locale calls don't see LOCPATH): that warning is
# kept quiet; the programs it starts load it.
export LOCPATH=$check/locale LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 2>/dev/null
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver

xvfb_pid=""
cleanup() {
    timeout 10 "$server" -k >/dev/null 2>&1 || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

source "$root/scripts/xvfb.sh"
start_xvfb "$check" || fail "не запустился Xvfb"

say "префикс wine"
timeout -k 5 180 "$wine" wineboot --init >/dev/null 2>&1 || fail "префикс wine не создан"
# Windows' faces where Windows keeps them: Debian's wine does not find wine's own faces by
# itself, and its font mapper then takes any face at all. The bitmap faces too ("MS Sans
# Serif" among them), as every Windows has them: the program must not draw with them.
cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
# A drive f: would let a stray click move a real tray.
[[ ! -e "$WINEPREFIX/dosdevices/f:" && ! -L "$WINEPREFIX/dosdevices/f:" ]] ||
    rm -f "$WINEPREFIX/dosdevices/f:"

say "установка $(basename "$setup")"
timeout -k 5 120 "$wine" "$setup" /S /CurrentUser >"$check/setup.log" 2>&1 || fail "установка не удалась"
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/randgen' -type d | head -n 1)
[[ -n "$installed" && -f "$installed/randgen.exe" ]] || fail "после установки нет randgen.exe"
shortcut=$(find "$WINEPREFIX/drive_c/users" -name 'Генератор случайных чисел.lnk' | head -n 1)
[[ -n "$shortcut" ]] || fail "нет ярлыка в меню «Пуск»"
find "$installed" -type f | sort >"$check/installed.txt"
say "установлено файлов: $(wc -l <"$check/installed.txt")"
# The guide, with its pictures, in the installation, the zip and the Start menu.
[[ -f "$installed/Readme.html" ]] || fail "нет руководства Readme.html"
grep -q '<img ' "$installed/Readme.html" && [[ -n "$(find "$installed/docs" -name '*.png')" ]] ||
    fail "в руководстве нет картинок"
[[ -n "$(find "$WINEPREFIX/drive_c/users" -name '*Руководство.lnk')" ]] ||
    fail "нет ярлыка руководства в меню «Пуск»"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\randgen'
timeout 60 "$wine" reg query "HKCU\\$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' |
    grep -Eq 'EstimatedSize +REG_DWORD +0x[0-9a-f]*[1-9a-f]' ||
    fail "нет записи в «Установленных приложениях» текущего пользователя или её размера"
zip=$(compgen -G "$out/randgen-*-win64.zip" | head -n 1)
# Listed once: grep -q would stop reading early, and the listing fail on its closed pipe.
cmake -E tar tf "$zip" >"$check/zip.txt"
grep -q '/Readme.html$' "$check/zip.txt" || fail "в архиве $zip нет руководства"
# The licences: Qt's own with where its source is, the code built into Qt, the runtime's; each
# DLL named in the list, and the same files in the zip.
licences=$installed/licenses
for file in README.txt Qt/LGPL-3.0-only.txt Qt/GPL-3.0-only.txt Qt/debian-copyright.txt; do
    [[ -s "$licences/$file" ]] || fail "нет лицензии licenses/$file"
done
for part in freetype harfbuzz-ng libpng libjpeg zlib pcre2 doubleconversion md4c; do
    [[ -n "$(find "$licences/Qt/third-party/$part" -type f 2>/dev/null)" ]] ||
        fail "нет лицензии встроенного в Qt $part"
done
grep -q 'qt6-base_.*\.dsc' "$licences/README.txt" || fail "в licenses/README.txt не сказано, где исходники Qt"
while read -r dll; do
    grep -qF "$(basename "$dll")" "$licences/README.txt" || fail "$dll не упомянута в licenses/README.txt"
done < <(cd "$installed" && find . -name '*.dll')
diff <(cd "$installed" && find licenses -type f | sort) \
    <(sed -n 's|^[^/]*/\(licenses/.*[^/]\)$|\1|p' "$check/zip.txt" | sort) >/dev/null ||
    fail "в архиве $zip не те же лицензии, что в установке"
say "лицензий: $(find "$licences" -type f | wc -l) файлов"

# The engine's 5 ms steps under wine, for information: the machine is shared.
if [[ -f "$out/build/bench/timer_steps.exe" ]]; then
    cp "$out/build/bench/timer_steps.exe" "$check/"
    cp "$installed"/*.dll "$check/"
    say "шаги по 5 мс: $(cd "$check" && timeout 60 "$wine" timer_steps.exe --seconds 4 2>/dev/null | tr -d '\r')"
fi

say "запуск"
(cd "$installed" && exec "$wine" randgen.exe) >"$check/run.log" 2>&1 &
program=$!
# By the Latin end of the caption: how a pattern with Cyrillic matches the window's name
# depends on the locales of wine and xdotool. The whole caption is compared after.
started=$SECONDS
window=$(timeout 120 xdotool search --sync --onlyvisible --name 'Pell$' | head -n 1) ||
    fail "окно программы не появилось"
caption=$(xdotool getwindowname "$window")
[[ "$caption" == "Генератор случайных чисел. Pell" ]] || fail "заголовок окна «$caption»"
say "окно появилось за $((SECONDS - started)) с"
sleep 2  # the first paint and a clock tick
eval "$(xdotool getwindowgeometry --shell "$window")"
# The client area is 746 × 550 pixels; the menu bar takes the rest of the height.
top=$((Y + HEIGHT - 550))
left=$X
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shot"
say "снимок: $shot"

# The clock drawn as on Linux, in the faces the program carries, whatever bitmap faces
# Windows has: the size of its red ink (Label6 at 840, 0, 4095, 615 twips, less its last
# rows, where a red line of the layout runs) against the
# Linux build's on the same server, when there is one. The digits are all as wide, but the
# site's address stands in the clock now and then: a differing look is taken again.
# Windows' rasteriser and FreeType may round a glyph's edge a pixel apart (seen: 93 and 94
# wide at 20:2x, both 93 at 18:xx); a system face in its place is tens of pixels off.
clock_ink() {  # left top: the client area's corner on the screen
    import -window root -crop "217x38+$(($1 + 56))+$2" png:- |
        convert - +repage -fuzz 25% -fill white +opaque '#ff0000' -trim -format '%w %h' info:
}
alike() {  # two "width height" sizes within a pixel of each other
    local a=($1) b=($2)
    ((${#a[@]} == 2 && ${#b[@]} == 2)) || return 1
    local dw=$((a[0] - b[0])) dh=$((a[1] - b[1]))
    ((dw >= -1 && dw <= 1 && dh >= -1 && dh <= 1))
}
linux=$root/build/app/randgen
if [[ -x "$linux" ]]; then
    "$linux" >"$check/linux.log" 2>&1 &
    linux_pid=$!
    linux_window=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$linux_pid" \
        --name 'Pell$' | head -n 1) || fail "программа для Linux не открыла окно"
    # Beside the wine window, not over it.
    xdotool windowmove --sync "$linux_window" $((X + WIDTH + 20)) "$Y"
    sleep 1
    for _ in 1 2 3 4 5; do
        eval "$(xdotool getwindowgeometry --shell "$linux_window" | sed 's/^/L_/')"
        wine_clock=$(clock_ink "$left" "$top")
        linux_clock=$(clock_ink "$L_X" $((L_Y + L_HEIGHT - 550)))
        alike "$wine_clock" "$linux_clock" && break
        sleep 1
    done
    kill "$linux_pid" 2>/dev/null || true
    alike "$wine_clock" "$linux_clock" ||
        fail "часы под wine ${wine_clock/ /×} пикс., а в Linux ${linux_clock/ /×}"
    say "часы под wine ${wine_clock/ /×} пикс., в Linux ${linux_clock/ /×}: одного размера"
else
    wine_clock=$(clock_ink "$left" "$top")
    say "часы под wine: ${wine_clock/ /×} пикс. (программы для Linux нет, сравнить не с чем)"
fi

# Where the layout puts them, in twips from the client area's corner (15 to a pixel): the
# digits panel's length list at (0, 5280), its Generate at (1080, 5280, 1335, 855), its
# first cell at (0, 6120, 495, 495).
cell() { import -window root -crop "29x29+$((left + 2))+$((top + 408 + 2))" "$1"; }
cell "$check/cell-before.png"
xdotool mousemove $((left + 20)) $((top + 352 + 8)) click 1  # the list's first item, " 1"
sleep 0.5
xdotool mousemove $((left + 72 + 44)) $((top + 352 + 28)) click 1
changed=0
for _ in $(seq 30); do
    sleep 0.2
    cell "$check/cell-after.png"
    difference=$(compare -metric AE "$check/cell-before.png" "$check/cell-after.png" null: 2>&1 || true)
    if [[ "$difference" =~ ^[0-9]+$ ]] && ((difference > 20)); then
        changed=1
        break
    fi
done
((changed)) || fail "после «Генерировать» первая клетка не изменилась"
say "клетка изменилась ($difference точек)"

# While the program runs, a silent uninstall run in place (as Apps & Features waits for it)
# fails and leaves every file where it is.
say "удаление при запущенной программе"
status=0
windows_folder=$(timeout 60 "$wine" winepath -w "$installed" 2>/dev/null | tr -d '\r\n')
timeout -k 5 120 "$wine" "$installed/uninstall.exe" /S "_?=$windows_folder" \
    >"$check/uninstall-running.log" 2>&1 || status=$?
((status != 0)) || fail "удаление при запущенной программе сообщило об успехе"
find "$installed" -type f | sort | cmp -s - "$check/installed.txt" ||
    fail "удаление при запущенной программе тронуло файлы"
say "отказано, код $status; все файлы на месте"

say "закрытие окна"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+F4
status=0
for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "программа не завершилась после закрытия окна"
wait "$program" || status=$?
((status == 0)) || fail "программа завершилась с кодом $status"

# Started as a user starts it from its folder, without naming the mode: it must find the
# per-user installation it belongs to, though wine's user has an administrator's rights.
say "удаление"
timeout -k 5 120 "$wine" "$installed/uninstall.exe" /S >"$check/uninstall.log" 2>&1 ||
    fail "удаление не удалось"
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 100); do
    [[ -e "$installed" || -e "$shortcut" ]] || break
    sleep 0.2
done
[[ ! -e "$shortcut" ]] || fail "ярлык остался после удаления"
[[ -z "$(find "$WINEPREFIX/drive_c/users" -name '*Руководство.lnk')" ]] ||
    fail "ярлык руководства остался после удаления"
for hive in HKCU HKLM; do
    ! timeout 60 "$wine" reg query "$hive\\$uninstall_key" >/dev/null 2>&1 ||
        fail "запись в «Установленных приложениях» ($hive) осталась"
done
if [[ -e "$installed" ]]; then
    find "$installed" >&2
    fail "после удаления остались файлы"
fi
# The prefix is made afresh each time; the screenshot and the logs stay.
rm -rf "$WINEPREFIX"
say "всё в порядке"
