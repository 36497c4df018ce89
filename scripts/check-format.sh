#!/usr/bin/env bash
# Lists every C++ file that differs from the project's .clang-format and
# exits non-zero when there is any. Changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "clang-format not found (bash scripts/install-deps.sh installs it)" >&2
    exit 2
fi

unformatted=()
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(find src server tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if ((${#unformatted[@]})); then
    echo "Not formatted with .clang-format (run: cmake --build build --target format):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "All C++ files follow .clang-format."
