#!/usr/bin/env bash
# Downloads one Debian source package (its .dsc and tarballs, not unpacked) from the mirrors
# the machine installs from, leaving the machine's own apt sources as they are.
# Usage: scripts/debian_source.sh PACKAGE VERSION FOLDER
set -euo pipefail

fail() {
    echo "debian_source: ОШИБКА: $*" >&2
    exit 1
}
say() { echo "debian_source: $*" >&2; }

(($# == 3)) || fail "нужны пакет, версия и папка: $0 PACKAGE VERSION FOLDER"
package=$1
version=$2
folder=$3

apt=$(mktemp -d "${TMPDIR:-/tmp}/randgen-apt.XXXXXX")
trap 'rm -rf "$apt"' EXIT
mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$folder"

# Each enabled "deb" entry of the machine's release is listed again as "deb-src" in a private
# apt configuration.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n "$codename" ]] || fail "не удалось узнать выпуск Debian"
for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    awk -v codename="$codename" '
        function flush() {
            if (stanza != "" && isdeb && suited && enabled)
                printf "%s\n", stanza
            stanza = ""; isdeb = 0; suited = 0; enabled = 1
        }
        BEGIN { enabled = 1 }
        /^[[:space:]]*#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        {
            line = $0
            if (tolower($1) == "types:") {
                for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1
                line = "Types: deb-src"
            }
            if (tolower($1) == "suites:")
                for (i = 2; i <= NF; i++) if ($i == codename || index($i, codename "-") == 1) suited = 1
            if (tolower($1) == "enabled:" && tolower($2) == "no") enabled = 0
            stanza = stanza line "\n"
        }
        END { flush() }' "$file"
done >"$apt/sources.list.d/debian-src.sources"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$file" ]] || continue
    awk -v codename="$codename" '$1 == "deb" {
            for (i = 2; i <= NF; i++)
                if ($i == codename || index($i, codename "-") == 1) { $1 = "deb-src"; print; next }
        }' "$file"
done >"$apt/sources.list.d/debian-src.list"
[[ -s "$apt/sources.list.d/debian-src.sources" || -s "$apt/sources.list.d/debian-src.list" ]] ||
    fail "в источниках apt нет записи «deb» для $codename"

# apt's _apt user can't reach a private folder of root's, and apt would fall back to root
# with a warning on every file: say so at once. Packages are still checked against the
# machine's keys.
apt_options=(-o "APT::Sandbox::User=root" -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
             -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
say "скачивание исходников $package $version"
apt-get "${apt_options[@]}" update -q >&2 || fail "apt-get update не удался"
(cd "$folder" && apt-get "${apt_options[@]}" source --download-only -q "$package=$version" >&2) ||
    fail "не удалось скачать исходники $package $version"
