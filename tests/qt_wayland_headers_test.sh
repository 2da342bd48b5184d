#!/usr/bin/env bash
# scripts/qt_wayland_headers.sh against a stand-in apt-get that serves a made-up qt6-wayland
# source: what it caches, when it downloads, and what it refuses to hand to the build.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "qt_wayland_headers_test: ОШИБКА: $*" >&2
    failures=$((failures + 1))
}

# apt-get as debian_source.sh calls it: "update" succeeds, "source" copies the folder named
# by FAKE_SOURCE into the current one, or fails when there is none, as without a network.
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
for arg; do
    case $arg in
        update) exit 0 ;;
        source)
            echo source >>"$FAKE_LOG"
            [[ -n ${FAKE_SOURCE:-} ]] || exit 100
            cp "$FAKE_SOURCE"/* .
            exit 0 ;;
    esac
done
exit 1
EOF
chmod +x "$work/bin/apt-get"
export PATH=$work/bin:$PATH FAKE_LOG=$work/apt.log

# Sources: Qt's tarball with the two headers and a third one, Debian's tarball with or without
# a patch to one of them.
tree=$work/tree/qtwayland-everywhere-src-6.4.2/src/client
mkdir -p "$tree"
for name in abstract plugin other; do
    echo "// stand-in $name" >"$tree/qwayland_${name}_p.h"
done
make_source() {  # FOLDER [PATCHED-FILE]
    mkdir -p "$1/debian/debian/patches"
    tar -cJf "$1/qt6-wayland_6.4.2.orig.tar.xz" -C "$work/tree" .
    echo 'qt6-wayland (6.4.2-1) unstable; urgency=medium' >"$1/debian/debian/changelog"
    if [[ -n ${2:-} ]]; then
        echo fix.patch >"$1/debian/debian/patches/series"
        printf -- '--- a/%s\n+++ b/%s\n@@ -1 +1 @@\n-a\n+b\n' "$2" "$2" >"$1/debian/debian/patches/fix.patch"
    fi
    tar -cJf "$1/qt6-wayland_6.4.2-1.debian.tar.xz" -C "$1/debian" debian
    rm -rf "$1/debian"
    echo "Source: qt6-wayland" >"$1/qt6-wayland_6.4.2-1.dsc"
}
make_source "$work/good"
make_source "$work/patched" src/client/qwayland_plugin_p.h
make_source "$work/patched-elsewhere" src/compositor/qwayland_plugin_p.h

sum() { sha256sum "$tree/$1" | cut -d' ' -f1; }
good_sums=$work/good.sha256  # named by the cases as "good" and "wrong"
{
    echo "# the two headers the plugin includes"
    echo "$(sum qwayland_abstract_p.h)  QtWaylandClient/private/qwayland_abstract_p.h"
    echo "$(sum qwayland_plugin_p.h)  QtWaylandClient/private/qwayland_plugin_p.h"
} >"$good_sums"
sed "s/^$(sum qwayland_plugin_p.h)/$(echo other | sha256sum | cut -d' ' -f1)/" "$good_sums" >"$work/wrong.sha256"

# SOURCE: the folder apt-get serves, - for none. CACHE: "fresh" (nothing), "kept" (what the
# case before left), "tampered" (a cached header changed since). DOWNLOADS: how many times
# the source is fetched. MESSAGE: what the errors say.
cases=(
    # name                  source            sums  cache    status downloads message
    "first-use              good              good  fresh    0      1"
    "second-use-offline     -                 good  kept     0      0"
    "cached-header-changed  good              good  tampered 0      1"
    "sums-changed-since     good              wrong kept     1      1         не совпали с хешами"
    "no-network             -                 good  fresh    1      1         не удалось скачать"
    "sum-differs            good              wrong fresh    1      1         не совпали с хешами"
    "debian-patches-header  patched           good  fresh    1      1         правки Debian меняют"
    "debian-patches-another patched-elsewhere good  fresh    0      1"
)
cache=""
for line in "${cases[@]}"; do
    read -r name source sums state status downloads message <<<"$line"
    case $state in
        fresh) cache=$(mktemp -d "$work/cache.XXXXXX") ;;
        tampered) echo "// changed" >>"$cache/qt6-wayland-6.4.2-1/include/QtWaylandClient/private/qwayland_plugin_p.h" ;;
    esac
    : >"$FAKE_LOG"
    got=0
    [[ $source == - ]] && served="" || served=$work/$source
    FAKE_SOURCE=$served RANDGEN_CACHE_DIR=$cache \
        bash "$root/scripts/qt_wayland_headers.sh" 6.4.2-1 "$work/$sums.sha256" >"$work/out" 2>"$work/err" || got=$?
    include=$cache/qt6-wayland-6.4.2-1/include
    if ((status == 0 ? got != 0 : got == 0)); then
        fail "$name: код $got"
        cat "$work/err" >&2
    fi
    [[ $(wc -l <"$FAKE_LOG") == "$downloads" ]] ||
        fail "$name: исходники скачаны $(wc -l <"$FAKE_LOG") раз, а не $downloads"
    [[ -z $message ]] || grep -q "$message" "$work/err" || fail "$name: нет сообщения «$message»"
    if ((status == 0)); then
        [[ $(tail -n 1 "$work/out") == "$include" ]] || fail "$name: напечатано «$(tail -n 1 "$work/out")»"
        for header in abstract plugin; do
            cmp -s "$tree/qwayland_${header}_p.h" "$include/QtWaylandClient/private/qwayland_${header}_p.h" ||
                fail "$name: в кэше не тот qwayland_${header}_p.h"
        done
        [[ -z $(find "$cache" -name qwayland_other_p.h) ]] || fail "$name: из архива взято лишнее"
    elif [[ $state == fresh && -e $include ]]; then
        fail "$name: отвергнутые заголовки остались в кэше"
    fi
    [[ -z $(find "$cache" -maxdepth 1 -name 'qt6-wayland.??????') ]] || fail "$name: осталась рабочая папка"
done
((failures == 0)) || exit 1
echo "qt_wayland_headers_test: все случаи верны"
