#!/usr/bin/env bash
# Installs the Debian packages named that are not installed yet (Debian 12, as root);
# asks apt nothing when all are there.
# Usage: scripts/install.sh package...
set -euo pipefail

missing=()
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Устанавливаю: ${missing[*]}"
SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Several scripts may install at once (the Windows build beside the tests): one at a time.
$SUDO flock /tmp/randgen-install.lock apt-get update -q
$SUDO flock /tmp/randgen-install.lock apt-get install -y -q --no-install-recommends "${missing[@]}"
