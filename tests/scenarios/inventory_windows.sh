#!/usr/bin/env bash
# The container and shop windows driven by mouse and touch (inventory_windows.input.json), their
# effects read back from the stored records with the sqlite3 tool. The run draws off screen
# (--screenshot), so that the screen is the 1280x720 the input script was written for.
. "$(dirname "$0")/scenario_common.sh"

# The off-screen GL driver keeps a few allocations to the end; they are not ours.
ASAN_OPTIONS=detect_leaks=0 "$bin" run tests/scenarios/inventory_windows.scene.json --input tests/scenarios/inventory_windows.input.json \
    --frames 120 --screenshot "$data/shot.png" --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q '^\[error\]\|^\[warning\]' "$out" && fail "the run logged warnings or errors"
grep -q '^\[info\] saved$' "$out" || fail "the run did not get to the save"

# Chest: a click took a medkit, a tap took a scrap and a click put it back.
want='{"items":{"keys":[101,102],"values":[{"uuid":101,"amount":3},{"uuid":102,"amount":1}]}}'
got=$(value "gamedata:00:container:c0ffee00-1111-4222-8333-444455556666")
[ "$got" = "$want" ] || fail "the chest's record is $got"
# Shop: a tap bought a hard hat (30), a click sold the medkit (floor(0.8 x 20) = 16): 100 - 30 + 16.
want='{"playerItemsUUIDS":[103],"playerItemsStack":[1],"playerCurrencyAmount":86}'
got=$(value gamedata:00:inventory)
[ "$got" = "$want" ] || fail "the inventory's record is $got"
# The stock table: the medkit entry appeared when its view was drawn; the unlimited hat counts down.
want='{"warehouses":[{"merchantID":"mechanic","itemID":"102","remainingAmount":5},{"merchantID":"mechanic","itemID":"103","remainingAmount":2147483646}]}'
got=$(value gamedata:00:merchant)
[ "$got" = "$want" ] || fail "the merchant's record is $got"
exit 0
