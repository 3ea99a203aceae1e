#!/usr/bin/env bash
# Level 1's adverts and panels as authored in the scene: the HUD's rewarded adverts pay money and
# double the money per kill; with no turret the bus is wrecked and the lose panel stops the waves;
# the repair advert on that panel repairs the bus.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/run.txt"
"$bin" run assets/scenes/Level1.scene.json --frames 1400 --dt 0.05 --log-frames \
    --input tests/level/level1_adverts.input.json --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
fail() { echo "FAIL: $*"; echo "--- output"; cat "$out"; exit 1; }
[ "$status" = 0 ] || fail "the runner exited with $status"
grep -q '^\[[0-9]* [0-9.]*\] \[\(error\|warning\)\]' "$out" && fail "the run logged warnings or errors"

# In this order, each once.
expected=("advert reward: money" "advert reward: money per kill doubled" "the bus is wrecked" "advert reward: bus repaired")
got=$(sed -n 's/^\[[0-9]* [0-9.]*\] \[info\] \(advert reward: .*\|the bus is wrecked\)$/\1/p' "$out")
want=$(printf '%s\n' "${expected[@]}")
[ "$got" = "$want" ] || fail "expected these lines in order:
$want
got:
$got"
# The rewards come after their adverts have played (ready after 0.5 s, 0.5 s long: frames 20 + 20).
money_frame=$(sed -n 's/^\[\([0-9]*\) .*advert reward: money$/\1/p' "$out")
[ "$money_frame" -gt 20 ] && [ "$money_frame" -lt 80 ] || fail "the money reward came at frame $money_frame"
wreck_frame=$(sed -n 's/^\[\([0-9]*\) .*the bus is wrecked$/\1/p' "$out")
[ "$wreck_frame" -lt 1200 ] || fail "the bus was wrecked at frame $wreck_frame, after the repair tap"
echo "ok: rewards at frame $money_frame, wrecked at frame $wreck_frame, then repaired"
