#!/usr/bin/env bash
# The Windows program as a Windows user meets it, under wine on a private Xvfb, in a fresh
# wine prefix with Windows' bitmap faces:
# - an administrator installs through every page of the installer, for all users, then runs
#   the same installer again: the installation found is updated in place, and there is one;
# - a standard user's uninstall and update of that installation are refused, saying so, and
#   change nothing (code 2 where silent); the administrator's uninstall leaves nothing;
# - a silent install for the current user into a folder given with /D= (Cyrillic, with
#   spaces), and a second silent run, which updates it there;
# - the installed program chooses a length and presses "Генерировать" in the digits panel by
#   clicking where the layout puts them, and the cells change; while it runs, the registered
#   quiet uninstall string and the installer exit 2 and change nothing; closing the window
#   ends it with code 0; then the quiet uninstall string removes everything;
# - the timer engine takes the system timer's period only while a short timer runs.
# Every page and box of the installer and the uninstaller is saved in build-windows/check/
# pages/. Never touches the power items or the CD window.
# Usage: scripts/windows_check.sh [screenshot.png]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build-windows
shot=${1:-$out/check/main-window.png}
check=$out/check
pages=$check/pages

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
for tool in launch timer_period; do
    [[ -f "$out/build/tests/windows/$tool.exe" ]] || fail "нет $tool.exe: сначала scripts/windows.sh"
done

rm -rf "$check"
mkdir -p "$check/locale" "$pages" "$(dirname "$shot")"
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

cp "$out/build/tests/windows/launch.exe" "$check/"
windows_path() { timeout 60 "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r\n'; }
setup_path=$(windows_path "$setup")
drive=$WINEPREFIX/drive_c
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\randgen'
shortcut_name='Генератор случайных чисел.lnk'

# Runs a command line as Windows would (tests/windows/launch.cpp), as the administrator wine's
# user is or, with --standard-user first, as a standard user; sets status.
launch() {
    status=0
    timeout -k 5 120 "$wine" "$check/launch.exe" "$@" >>"$check/launch.log" 2>&1 || status=$?
}

# The installations there are, one a line: the hive that records one and its folder's files.
installations() {
    local hive
    for hive in HKCU HKLM; do
        if timeout 60 "$wine" reg query "$hive\\Software\\randgen" /v InstallDir >/dev/null 2>&1 ||
            timeout 60 "$wine" reg query "$hive\\$uninstall_key" >/dev/null 2>&1; then
            echo "$hive"
        fi
    done
    find "$drive" -name randgen.exe | sort
    find "$drive" -name "$shortcut_name" | sort
}

# The screen's windows of a program of ours, by the class wine gives them (the file's name).
window_of() {  # class pattern
    find_window 60 --onlyvisible --classname "$1" | tail -n 1
}
grab() {  # window file
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2" 2>/dev/null
}
# Two pictures more than a few pixels apart: a caret blinks in a page's text box.
differs() {  # a b
    local pixels
    pixels=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [[ "$pixels" =~ ^[0-9]+$ ]] || return 0  # of other sizes, or one missing
    ((pixels > 50))
}
# Waits until the window shows something other than the last page, and stays so, then saves
# it as pages/NAME.png. With "finish", until it is a page with the wizard's picture on the
# left, which only the first and last pages have.
page() {  # window name [finish]
    local file=$pages/$2.png previous=$check/previous.png now=$check/now.png same=0 _
    rm -f "$previous"
    for _ in $(seq 240); do
        grab "$1" "$now" || true
        if [[ -f "$previous" ]] && ! differs "$now" "$previous"; then
            same=$((same + 1))
        else
            same=0
        fi
        cp "$now" "$previous"
        if ((same >= 2)) && differs "$now" "$check/last-page.png"; then
            if [[ "${3:-}" != finish ]] || wizard_picture "$now"; then
                cp "$now" "$file"
                cp "$now" "$check/last-page.png"
                say "страница: $2"
                return 0
            fi
        fi
        sleep 0.25
    done
    cp "$now" "$file"
    fail "страница $2 не показалась (последний снимок: $file)"
}
wizard_picture() {  # file: the left band's dark blue, on average over a patch of it
    local colour red green blue
    colour=$(convert "$1" -crop 10x10+15+145 -resize '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
    read -r red green blue <<<"$colour"
    ((blue > 40 && blue > red + 30 && blue > green + 30))
}
press() {  # window key...
    xdotool key --window "$1" "${@:2}"
}
# Presses Enter until the window is gone: a wizard's last button is enabled once its work
# is done.
close_with_enter() {  # window
    for _ in $(seq 30); do
        xdotool key --window "$1" Return 2>/dev/null || return 0
        for _ in $(seq 10); do
            xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
            sleep 0.1
        done
    done
    fail "окно $1 не закрылось"
}
# Waits for a program started in the background to end; sets status.
finished() {  # pid what
    status=0
    for _ in $(seq 600); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "$2 не завершился"
    wait "$1" || status=$?
}
# The uninstaller hands uninstall.exe and the folder to a copy of itself: waits for them.
gone() {  # folder
    for _ in $(seq 100); do
        [[ -e "$1" ]] || return 0
        sleep 0.2
    done
    find "$1" >&2
    return 1
}

say "установка для всех пользователей, страница за страницей"
"$wine" "$setup" >"$check/setup-1.log" 2>&1 &
pid=$!
window=$(window_of '^randgen-.*-setup\.exe$') || fail "окно установщика не появилось"
page "$window" 01-mode
press "$window" Return
page "$window" 02-folder
press "$window" Return
page "$window" 03-finish finish
# The finish page's «Запустить программу» has the keyboard: unticked, then «Готово».
press "$window" space Return
finished "$pid" "установщик"
((status == 0)) || fail "установщик завершился с кодом $status"
all_users=$drive/Program\ Files/randgen
[[ -f "$all_users/randgen.exe" && -f "$all_users/uninstall.exe" ]] ||
    fail "после установки нет C:\\Program Files\\randgen"
installations >"$check/installations-1.txt"

say "тот же установщик ещё раз: обновление на месте"
"$wine" "$setup" >"$check/setup-2.log" 2>&1 &
pid=$!
window=$(window_of '^randgen-.*-setup\.exe$') || fail "окно установщика не появилось"
page "$window" 04-update
press "$window" Return
page "$window" 05-finish-update finish
press "$window" space Return
finished "$pid" "установщик"
((status == 0)) || fail "повторная установка завершилась с кодом $status"
installations >"$check/installations-2.txt"
diff "$check/installations-1.txt" "$check/installations-2.txt" >&2 ||
    fail "после повторной установки установки не те же"
[[ "$(head -n 1 "$check/installations-2.txt")" == HKLM && $(grep -c . "$check/installations-2.txt") -eq 3 ]] ||
    fail "не одна установка: $(tr '\n' ' ' <"$check/installations-2.txt")"
say "одна установка: $(tr '\n' ' ' <"$check/installations-2.txt" | sed "s|$drive|C:|g")"
no_window --onlyvisible --name 'Pell$' ||
    fail "установщик запустил программу, хотя «Запустить программу» снят"

# A standard user, as the installer sees one: Administrators for deny only. Wine lets every
# token change every file, so what is checked is that the installer refuses.
say "обычный пользователь и установка для всех"
find "$all_users" -type f | sort >"$check/all-users.txt"
unchanged() {
    find "$all_users" -type f | sort | cmp -s - "$check/all-users.txt" &&
        [[ "$(installations)" == "$(cat "$check/installations-2.txt")" ]]
}
launch --standard-user --registered HKLM QuietUninstallString
((status == 2)) || fail "тихое удаление обычным пользователем: код $status, а не 2"
unchanged || fail "тихое удаление обычным пользователем что-то изменило"
launch --standard-user --line "$setup_path /S"
((status == 2)) || fail "тихая установка обычным пользователем поверх установки для всех: код $status"
unchanged || fail "тихая установка обычным пользователем что-то изменила"
"$wine" "$check/launch.exe" --standard-user --registered HKLM UninstallString >>"$check/launch.log" 2>&1 &
pid=$!
window=$(window_of '^un\.exe$') || fail "удаление обычным пользователем не показало окна"
page "$window" 06-uninstall-standard-user
press "$window" Return
finished "$pid" "запуск удаления"
for _ in $(seq 50); do
    no_window --onlyvisible --classname '^un\.exe$' && break
    sleep 0.1
done
unchanged || fail "удаление обычным пользователем что-то изменило"
"$wine" "$check/launch.exe" --standard-user --line "$setup_path" >>"$check/launch.log" 2>&1 &
pid=$!
window=$(window_of '^randgen-.*-setup\.exe$') || fail "установщик обычного пользователя не показал окна"
page "$window" 07-update-standard-user
press "$window" Return
finished "$pid" "установщик обычного пользователя"
((status == 2)) || fail "установщик обычного пользователя: код $status, а не 2"
unchanged || fail "установщик обычного пользователя что-то изменил"
say "обычному пользователю отказано, ничего не изменилось"

# Started as a double-click starts it, without naming the mode: it finds the installation
# for all users by its folder, and its entries go with its files.
say "удаление администратором двойным щелчком по uninstall.exe, страница за страницей"
"$wine" "$check/launch.exe" --line "\"C:\\Program Files\\randgen\\uninstall.exe\"" >>"$check/launch.log" 2>&1 &
pid=$!
window=$(window_of '^un\.exe$') || fail "окно удаления не появилось"
page "$window" 08-uninstall
press "$window" Return
page "$window" 09-uninstalled
close_with_enter "$window"
finished "$pid" "запуск удаления"
gone "$all_users" || fail "после удаления остались файлы"
[[ -z "$(installations)" ]] || fail "после удаления осталось: $(installations | tr '\n' ' ')"

# /D= is last and taken whole, spaces and all: passed as Windows passes it.
folder='C:\Мои программы\Генератор чисел'
say "тихая установка для текущего пользователя в $folder"
launch --line "$setup_path /S /CurrentUser /D=$folder"
((status == 0)) || fail "тихая установка: код $status"
installed=$drive/Мои\ программы/Генератор\ чисел
[[ -f "$installed/randgen.exe" ]] || fail "программа установлена не в папку из /D="
launch --line "$setup_path /S"
((status == 0)) || fail "повторная тихая установка: код $status"
installations >"$check/installations-3.txt"
[[ "$(head -n 1 "$check/installations-3.txt")" == HKCU && $(grep -c . "$check/installations-3.txt") -eq 3 &&
    -f "$installed/randgen.exe" ]] || fail "не одна установка: $(tr '\n' ' ' <"$check/installations-3.txt")"
say "одна установка: $(tr '\n' ' ' <"$check/installations-3.txt" | sed "s|$drive|C:|g")"
timeout 60 "$wine" reg query "HKCU\\$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' |
    grep -Eq 'EstimatedSize +REG_DWORD +0x[0-9a-f]*[1-9a-f]' ||
    fail "нет записи в «Установленных приложениях» текущего пользователя или её размера"
find "$installed" -type f | sort >"$check/installed.txt"
say "установлено файлов: $(wc -l <"$check/installed.txt")"

# The guide the Start menu opens is the Windows one, with its pictures, in the installation
# and the zip.
guide=$(find "$drive/users" -name '*Руководство.lnk' | head -n 1)
[[ -n "$guide" ]] || fail "нет ярлыка руководства в меню «Пуск»"
strings -a "$guide" | grep -q 'Readme\.html' || strings -a -e l "$guide" | grep -q 'Readme\.html' ||
    fail "ярлык руководства ведёт не к Readme.html"
readme=$installed/Readme.html
[[ -f "$readme" ]] || fail "нет руководства Readme.html"
grep -q '<img ' "$readme" && [[ -n "$(find "$installed/docs" -name '*.png')" ]] ||
    fail "в руководстве нет картинок"
for chapter in 'Установка, обновление и удаление' 'Панели-генераторы' 'Меню' 'Лицензии' 'Управлении дисками'; do
    grep -q "$chapter" "$readme" || fail "в руководстве для Windows нет «$chapter»"
done
for linux in run.sh test.sh /dev/cdrom randgen.conf logind Wayland Orca 'For developers'; do
    ! grep -qF "$linux" "$readme" || fail "в руководстве для Windows есть «$linux»"
done
zip=$(compgen -G "$out/randgen-*-win64.zip" | head -n 1)
# Listed once: grep -q would stop reading early, and the listing fail on its closed pipe.
cmake -E tar tf "$zip" >"$check/zip.txt"
grep -q '/Readme.html$' "$check/zip.txt" || fail "в архиве $zip нет руководства"
# The licences: Qt's own with where its source is, the code built into Qt, its translations,
# the runtime's; each DLL named in the list, and the same files in the zip.
licences=$installed/licenses
for file in README.txt Qt/LGPL-3.0-only.txt Qt/GPL-3.0-only.txt Qt/debian-copyright.txt \
    qt6-translations-l10n.txt; do
    [[ -s "$licences/$file" ]] || fail "нет лицензии licenses/$file"
done
for part in freetype harfbuzz-ng libpng libjpeg zlib pcre2 doubleconversion md4c; do
    [[ -n "$(find "$licences/Qt/third-party/$part" -type f 2>/dev/null)" ]] ||
        fail "нет лицензии встроенного в Qt $part"
done
grep -q 'qt6-base_.*\.dsc' "$licences/README.txt" || fail "в licenses/README.txt не сказано, где исходники Qt"
grep -q 'qt6-translations-l10n (пакет исходников qt6-translations ' "$licences/README.txt" ||
    fail "в licenses/README.txt переводы Qt не названы своим пакетом"
while read -r file; do
    grep -qF "$(basename "$file")" "$licences/README.txt" || fail "$file не упомянут в licenses/README.txt"
done < <(cd "$installed" && find . -name '*.dll' -o -name '*.qm')
diff <(cd "$installed" && find licenses -type f | sort) \
    <(sed -n 's|^[^/]*/\(licenses/.*[^/]\)$|\1|p' "$check/zip.txt" | sort) >/dev/null ||
    fail "в архиве $zip не те же лицензии, что в установке"
say "лицензий: $(find "$licences" -type f | wc -l) файлов"

# The engine under wine: its 5 ms steps for information (the machine is shared), and its hold
# on the system timer's period, which must hold.
cp "$out/build/tests/windows/timer_period.exe" "$installed"/*.dll "$check/"
if [[ -f "$out/build/bench/timer_steps.exe" ]]; then
    cp "$out/build/bench/timer_steps.exe" "$check/"
    say "шаги по 5 мс: $(cd "$check" && timeout 60 "$wine" timer_steps.exe --seconds 4 2>/dev/null | tr -d '\r')"
fi
status=0
(cd "$check" && timeout 60 "$wine" timer_period.exe) >"$check/timer_period.log" 2>&1 || status=$?
tr -d '\r' <"$check/timer_period.log" | sed 's/^/    /'
((status == 0)) || fail "период системного таймера: код $status"

say "запуск"
(cd "$installed" && exec "$wine" randgen.exe) >"$check/run.log" 2>&1 &
program=$!
# By the Latin end of the caption: how a pattern with Cyrillic matches the window's name
# depends on the locales of wine and xdotool. The whole caption is compared after.
started=$SECONDS
window=$(find_window 120 --onlyvisible --name 'Pell$' | head -n 1) ||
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
# site's address stands in the clock now and then, for ten seconds, in either program: a
# differing look is taken again, for half a minute.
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
    linux_window=$(find_window 30 --all --onlyvisible --pid "$linux_pid" --name 'Pell$' |
        head -n 1) || fail "программа для Linux не открыла окно"
    # Beside the wine window, not over it.
    xdotool windowmove --sync "$linux_window" $((X + WIDTH + 20)) "$Y"
    sleep 1
    for _ in $(seq 30); do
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

# While the program runs, the registered quiet uninstall string (as a deployment tool runs
# it, waiting for it) and a silent install fail with code 2 and leave every file; run with
# its pages, the installer says why.
say "удаление и установка при запущенной программе"
running_unchanged() {
    find "$installed" -type f | sort | cmp -s - "$check/installed.txt" &&
        [[ "$(installations)" == "$(cat "$check/installations-3.txt")" ]]
}
launch --registered HKCU QuietUninstallString
((status == 2)) || fail "тихое удаление при запущенной программе: код $status, а не 2"
running_unchanged || fail "тихое удаление при запущенной программе что-то изменило"
launch --line "$setup_path /S"
((status == 2)) || fail "тихая установка при запущенной программе: код $status, а не 2"
running_unchanged || fail "тихая установка при запущенной программе что-то изменила"
"$wine" "$setup" >"$check/setup-running.log" 2>&1 &
pid=$!
setup_window=$(window_of '^randgen-.*-setup\.exe$') || fail "установщик не показал окна"
page "$setup_window" 10-program-running
press "$setup_window" Escape
finished "$pid" "установщик"
((status == 2)) || fail "установщик при запущенной программе: код $status, а не 2"
running_unchanged || fail "установщик при запущенной программе что-то изменил"
say "отказано, код 2; всё на месте"

say "закрытие окна"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+F4
finished "$program" "программа"
((status == 0)) || fail "программа завершилась с кодом $status"

say "тихое удаление по записи в «Установленных приложениях»"
launch --registered HKCU QuietUninstallString
((status == 0)) || fail "тихое удаление: код $status"
gone "$installed" || fail "после удаления остались файлы"
[[ -z "$(installations)" ]] || fail "после удаления осталось: $(installations | tr '\n' ' ')"
[[ -z "$(find "$drive/users" -name '*Руководство.lnk')" ]] || fail "ярлык руководства остался после удаления"
# The prefix is made afresh each time; the screenshots and the logs stay.
rm -rf "$WINEPREFIX"
say "всё в порядке; страницы установщика и удаления — в $pages"
