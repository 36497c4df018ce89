#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) in
# build-fuzz and runs each for a bounded time. Not part of the test run.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# A failing input is written to build-fuzz/crashes/<target>/; once fixed,
# copy it into tests/fuzz/regressoes/<target>/ so the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

segundos=${1:-60}
shift || true
alvos=("$@")
((${#alvos[@]})) || alvos=(enquadramento registros remontagem)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTESOURARIA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2 --target "${alvos[@]/#/fuzz_}"

falhas=0
for alvo in "${alvos[@]}"; do
    corpus=build-fuzz/corpus/$alvo
    crashes=build-fuzz/crashes/$alvo
    mkdir -p "$corpus" "$crashes"
    echo "== $alvo: ${segundos}s"
    if ! build-fuzz/tests/fuzz/fuzz_$alvo -max_total_time="$segundos" -max_len=8192 -rss_limit_mb=1024 \
        -timeout=10 -artifact_prefix="$crashes/" -print_final_stats=1 \
        "$corpus" "tests/fuzz/regressoes/$alvo" 2>"build-fuzz/$alvo.log"; then
        echo "   FAILED: see build-fuzz/$alvo.log and $crashes/"
        falhas=1
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build-fuzz/$alvo.log" | sed 's/^/   /' || true
done
exit $falhas
