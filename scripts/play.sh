#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game in release and plays it: in a window when a
# display is available, headless with the autoplay bot otherwise. Extra arguments go to
# `busdefense play`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release -DBUSDEFENSE_TESTS=OFF -DBUSDEFENSE_BENCH=OFF
cmake --build --preset release -j "$(nproc)" --target busdefense
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless --autoplay "${args[@]}")
fi
exec build/release/app/busdefense play "${args[@]}"
