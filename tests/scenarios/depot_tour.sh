#!/usr/bin/env bash
# The showcase depot played from the start screen with depot_walk.input.json: its button, the walk
# past the chest and the mechanic to the shop counter, the inventory window, and Back. The log must
# hold each step in order and no warning or error.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/out.txt"
fail() { echo "FAIL: $*"; echo "--- output of the run"; cat "$out"; exit 1; }

"$bin" run assets/scenes/Start.scene.json --input tests/scenarios/depot_walk.input.json \
    --frames 420 --data-dir "$data/device" --cloud-dir "$data/cloud" --log-frames > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q '\[error\]\|\[warning\]' "$out" && fail "the run logged warnings or errors"

# Each step in this order (other lines between them).
steps=(
    '[info] start screen'
    '[info] to the depot'
    '[info] depot: entered'
    '[info] chest: opened'
    '[info] chest: closed'
    '[info] mechanic: greets the player'
    '[info] shop: opened'
    '[info] shop: closed'
    '[info] inventory: opened'
    '[info] inventory: closed'
    '[info] back to the start screen'
    '[info] start screen'
)
line=0
for step in "${steps[@]}"; do
    next=$(tail -n +$((line + 1)) "$out" | grep -n -F -m 1 "$step" | cut -d: -f1)
    [ -n "$next" ] || fail "no '$step' after line $line"
    line=$((line + next))
done

# The player walked in along the depot's middle and stopped by the counter.
last=$(grep -F 'Player: moving at' "$out" | tail -n 1)
z=$(echo "$last" | sed -n 's/.*moving at ([^,]*, [^,]*, \([-0-9.]*\)).*/\1/p')
awk -v z="$z" 'BEGIN { exit !(z > 10 && z < 13) }' || fail "the player ended at z=$z ($last)"
exit 0
