#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Unformatted code fails the run before anything is built.
bash scripts/check-format.sh
bash scripts/start-print-spooler.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DTESOURARIA_WERROR=ON
cmake --build "$build_dir"
cd "$build_dir"
ctest --output-on-failure --timeout 600 -j2
