#!/usr/bin/env bash
# Installs what is missing, builds, checks the code layout and runs every test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh" clang-format dbus-daemon g++-mingw-w64-x86-64-posix wine64

cd "$root"
find app generators graph info tests ui utilities \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -r clang-format --dry-run --Werror

cd "$root/build"
ctest --output-on-failure -j2
