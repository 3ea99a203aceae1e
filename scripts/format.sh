#!/usr/bin/env bash
# Formats every C++ source of the tree in place with .clang-format (Debian's clang-format).
# With --check, changes nothing and lists the files that would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    status=0
    for f in "${files[@]}"; do
        if ! clang-format --style=file "$f" | cmp -s - "$f"; then echo "$f"; status=1; fi
    done
    exit $status
fi
clang-format --style=file -i "${files[@]}"
