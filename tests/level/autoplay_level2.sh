#!/usr/bin/env bash
# Level 2 played headless by the autoplay bot: its machine guns (Turret, with a firing volume that
# carries the damage) are built for their price and hold the road; runners that reach a gun blow up
# against it (Turret.Die), so every wave still ends and the level is won.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/run.txt"
dt=${2:-0.05}
"$bin" play --autoplay --headless --scene Level2 --dt "$dt" --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
fail() { echo "FAIL: $*"; echo "--- output"; cat "$out"; exit 1; }
[ "$status" = 0 ] || fail "exited with $status, expected 0 (a win)"
grep -q '^\[error\]\|^\[warning\]' "$out" && fail "the run logged warnings or errors"
grep -q '^\[info\] gun built$' "$out" || fail "no gun was built"
[ "$(grep -c '^\[autoplay\] wave [0-9]/5: spawned [1-9]' "$out")" = 5 ] || fail "not every wave was sent"
outcome=$(grep '^\[autoplay\] outcome' "$out")
grep -q 'won Level2: all 5 waves sent; money [0-9.]*, kills [1-9][0-9]*, bus 10/10; saved to the cloud$' <<< "$outcome" ||
    fail "unexpected outcome: $outcome"
echo "ok: $outcome"
