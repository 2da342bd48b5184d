#!/usr/bin/env bash
# Runs one test of the sanitized build. LeakSanitizer's own tracer can crash as a test ends
# ("Tracer caught signal 11", google/sanitizers#1353), after every test function passed: that
# report, and only it, runs the test once more, saying so. Any other report fails the test.
# Usage: run.sh TEST [ARG...]
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" > >(tee "$log") 2>&1
status=$?
wait  # for tee
if ((status != 0)) &&
    grep -q "Tracer caught signal 11" "$log" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    grep -Eq "^Totals: [0-9]+ passed, 0 failed" "$log" &&
    ! grep -Eq "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:" "$log"; then
    echo "run.sh: LeakSanitizer's tracer crashed as the test ended (google/sanitizers#1353)," \
        "every test function having passed: running the test once more" >&2
    "$@"
    exit $?
fi
exit "$status"
