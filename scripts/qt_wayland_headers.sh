#!/usr/bin/env bash
# Takes Qt's private Wayland client headers named in HASHES from Debian's qt6-wayland source of
# VERSION, once, into a cache outside the tree; prints their include folder on its last line.
# Usage: scripts/qt_wayland_headers.sh VERSION HASHES   (RANDGEN_CACHE_DIR moves the cache)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${RANDGEN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/randgen}

fail() {
    echo "qt_wayland_headers: ОШИБКА: $*" >&2
    exit 1
}
say() { echo "qt_wayland_headers: $*" >&2; }

(($# == 2)) || fail "нужны версия и файл хешей: $0 VERSION HASHES"
version=$1
hashes=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[[ -f "$hashes" ]] || fail "нет файла хешей $2"
home=$cache/qt6-wayland-$version
include=$home/include

# Every use checks the headers against the hashes, the cached ones too.
matches() {
    (cd "$1" && sha256sum --quiet --strict -c "$hashes") >&2
}

mkdir -p "$cache"
exec 9>"$cache/qt6-wayland.lock"
flock 9  # a second configure waits for the first and then reuses its headers

if [[ -f "$home/.complete" ]]; then
    if matches "$include"; then
        echo "$include"
        exit 0
    fi
    say "заголовки в $include не совпали с хешами: беру их заново"
fi

work=$(mktemp -d "$cache/qt6-wayland.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$root/scripts/debian_source.sh" qt6-wayland "$version" "$work/source"

tarballs=("$work/source"/*.orig.tar.*)
[[ ${#tarballs[@]} == 1 && -f ${tarballs[0]} ]] || fail "в исходниках qt6-wayland $version нет одного архива Qt"
names=()
while read -r _ header; do
    names+=("$(basename "$header")")
done < <(grep -v -e '^#' -e '^$' "$hashes")

# The library Debian built has its patches applied: a header one of them changes is not taken.
patches=("$work/source"/*.debian.tar.*)
if [[ -f ${patches[0]} ]]; then
    tar -xOf "${patches[0]}" --wildcards 'debian/patches/*' >"$work/patches" 2>/dev/null || true
    for name in "${names[@]}"; do
        if grep -q -E "^(\+\+\+|---) .*src/client/$name" "$work/patches"; then
            fail "правки Debian меняют $name: он не тот, с которым собран Qt"
        fi
    done
fi

# Only the headers are read out of Qt's source, where its module keeps them, and laid out as
# the plugin includes them.
mkdir -p "$work/tree" "$work/include"
tar -xf "${tarballs[0]}" -C "$work/tree" --wildcards "${names[@]/#/*/src/client/}" ||
    fail "в архиве Qt нет заголовков ${names[*]}"
while read -r _ header; do
    mkdir -p "$work/include/$(dirname "$header")"
    mv "$work/tree"/*/src/client/"$(basename "$header")" "$work/include/$header"
done < <(grep -v -e '^#' -e '^$' "$hashes")
matches "$work/include" || fail "заголовки qt6-wayland $version не совпали с хешами $2: не используются"

rm -rf "$home"
mkdir -p "$home"
mv "$work/include" "$include"
touch "$home/.complete"
say "заголовки Qt для Wayland $version в $include"
echo "$include"
