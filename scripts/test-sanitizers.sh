#!/usr/bin/env bash
# Builds the project under AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan and runs the tests there. Slow: not part of the usual run.
#   scripts/test-sanitizers.sh            every test
#   scripts/test-sanitizers.sh REGEX      the tests whose names match (ctest -R)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-asan -G Ninja -DTESOURARIA_SANITIZE=ON -DTESOURARIA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if (($#)); then
    # Only the matching tests' programs are built (a test run against
    # PostgreSQL is the same program as its SQLite twin).
    mapfile -t alvos < <(ctest --test-dir build-asan -N -R "$1" | sed -n 's/^ *Test *#[0-9]*: //p' |
        sed 's/_postgres$//' | sort -u)
    cmake --build build-asan -j2 --target "${alvos[@]}"
else
    cmake --build build-asan -j2
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
ctest --test-dir build-asan --output-on-failure -j1 ${1:+-R "$1"}
