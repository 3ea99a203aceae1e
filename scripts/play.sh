#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game in release and plays it: in a window when a
# display is available, headless with the autoplay bot otherwise. Extra arguments go to
# `busdefense play`.
#
# BUSDEFENSE_JOBS sets the parallel build jobs (default: one per core). The build prints one
# line; its full log is build/release/play-build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${BUSDEFENSE_JOBS:-$(nproc)}
log=build/release/play-build.log
mkdir -p build/release
printf 'building busdefense (release, %s jobs) ... ' "$jobs"
start=$(date +%s)
if ! { cmake --preset release -DBUSDEFENSE_TESTS=OFF -DBUSDEFENSE_BENCH=OFF &&
       cmake --build --preset release -j "$jobs" --target busdefense; } > "$log" 2>&1; then
  echo "failed"
  tail -n 30 "$log"
  echo "(the whole log: $log)"
  exit 1
fi
echo "done in $(($(date +%s) - start)) s"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: the autoplay bot plays headless (run in a desktop session to play yourself)"
  args=(--headless --autoplay "${args[@]}")
fi
exec build/release/app/busdefense play "${args[@]}"
