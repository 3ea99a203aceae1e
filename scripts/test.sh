#!/usr/bin/env bash
# Sets up a fresh Debian machine, checks the includes against the module graph, builds every
# test with address and undefined sanitizers, and runs them all (unit tests, end-to-end scenes),
# then fuzzes every loader and save record for a fixed number of inputs (scripts/fuzz.sh --ci).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
python3 scripts/check_layers.py
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
scripts/fuzz.sh --ci "${BUSDEFENSE_FUZZ_RUNS:-4000}"
