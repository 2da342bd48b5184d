#!/usr/bin/env bash
# Cross-compiles the Windows platform layers with their probe and, if wine is here, runs it.
# Usage: scripts/windows_layers.sh [output folder, build/windows by default]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/windows}
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() {
    echo "windows_layers: ОШИБКА: $*" >&2
    exit 1
}

compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || fail "нет $compiler (пакет g++-mingw-w64-x86-64-posix)"

layers=utilities/platform
sources=("$layers/media_control_windows.cpp" "$layers/management_windows.cpp"
         "$layers/layers_probe_windows.cpp")
inputs=("${sources[@]}" "$layers/media_control_windows.h" "$layers/management_windows.h"
        "$layers/utf16_windows.h" ui/platform_layers.h ui/runtime_error.h scripts/windows_layers.sh)
probe=$out/layers_probe.exe

# Linking statically takes a while: build only when an input is newer than the program.
stale=0
[[ -f "$probe" ]] || stale=1
for input in "${inputs[@]}"; do
    [[ "$root/$input" -nt "$probe" ]] && stale=1
done
if ((stale)); then
    echo "Сборка $probe"
    (cd "$root" && "$compiler" -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -I"$root" \
        "${sources[@]}" -o "$probe" -static -static-libgcc -static-libstdc++ \
        -lwinmm -lole32 -loleaut32 -luuid) || fail "сборка не удалась"
fi

if [[ -x /usr/lib/wine/wine64 ]]; then
    wine=/usr/lib/wine/wine64
elif command -v wine >/dev/null; then
    wine=wine
else
    echo "windows_layers: wine не установлен, программа собрана, но не запущена"
    exit 77
fi

export WINEPREFIX=$out/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine's menu and file-type entries go to XDG folders: keep them out of the user's home.
export XDG_CONFIG_HOME=$out/wine-xdg/config XDG_DATA_HOME=$out/wine-xdg/data
# A console program: nothing may open a window on the developer's desktop.
unset DISPLAY WAYLAND_DISPLAY

# The server outlives the programs for a few seconds; stop it so the run ends with them.
stop_server() {
    local server=/usr/lib/wine/wineserver
    [[ -x "$server" ]] || server=wineserver
    timeout 10 "$server" -k >/dev/null 2>&1 || true
}
trap stop_server EXIT

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "Создание префикса wine $WINEPREFIX"
    timeout -k 5 180 "$wine" wineboot --init >/dev/null 2>&1 || fail "префикс wine не создан"
fi
# With a drive f: the media commands would move a real tray.
for drive in "$WINEPREFIX/dosdevices/f:" "$WINEPREFIX/dosdevices/f::"; do
    [[ -e "$drive" || -L "$drive" ]] && fail "в префиксе есть диск f: ($drive), команды дверцы не отправлены"
done

# Runs the probe; sets output (without the CRs of the Windows text mode) and status. Through
# a file, not a pipe: wine's background processes would hold a pipe open for seconds.
run_probe() {
    status=0
    timeout -k 5 60 "$wine" "$probe" "$@" >"$out/probe.log" 2>&1 || status=$?
    output=$(tr -d '\r' <"$out/probe.log")
}

run_probe media
echo "$output"
((status == 0)) || fail "media: программа завершилась с кодом $status"
codes=$(awk -F'\t' '$1 == "media" { print $3 }' <<<"$output")
[[ $(wc -l <<<"$codes") -eq 3 ]] || fail "media: ожидались три команды"
while read -r code; do
    [[ "$code" =~ ^[0-9]+$ && "$code" -ne 0 ]] ||
        fail "media: команда без привода f: должна вернуть ненулевой код, а вернула «$code»"
done <<<"$codes"

run_probe management-dry
echo "$output"
((status == 0)) || fail "management-dry: программа завершилась с кодом $status"
count=$(awk -F'\t' '$1 == "objects" { print $2 }' <<<"$output")
[[ "$count" =~ ^[0-9]+$ && "$count" -ge 1 ]] || fail "management-dry: запрос не вернул объектов"
grep -qP '^Caption\t.+' <<<"$output" || fail "management-dry: у объектов пустой Caption"

# A namespace that does not exist: a described error with its HRESULT, not a crash.
run_probe management-dry 'winmgmts:\\.\root\nonexistent'
echo "$output"
((status == 1)) || fail "неверный моникер: ожидался код 1, получен $status"
grep -q '^Ошибка 440: .*0x[0-9A-F]\{8\}' <<<"$output" ||
    fail "неверный моникер: в описании ошибки нет кода 440 и HRESULT"
grep -q '0x8004100E: нет такого пространства имён)' <<<"$output" ||
    fail "неверный моникер: причина не названа по-русски"

echo "windows_layers: всё в порядке"
