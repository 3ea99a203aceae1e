#!/usr/bin/env bash
# The inventory window driven by mouse and touch drags (inventory_window.input.json), its effects
# read back from the stored records with the sqlite3 tool.
. "$(dirname "$0")/scenario_common.sh"

"$bin" run tests/scenarios/inventory_window.scene.json --input tests/scenarios/inventory_window.input.json \
    --frames 140 --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q '^\[error\]\|^\[warning\]' "$out" && fail "the run logged warnings or errors"
grep -q '^\[info\] saved$' "$out" || fail "the run did not get to the save"

# Held: 3 scrap - 2 for the recipe - 1 into the bin; 3 medkits - 1 used - 1 dropped into the world
# (the one a finger let go over the window's grid stays); the hat went into the recipe; the vest
# stays. No money changed hands.
want='{"playerItemsUUIDS":[102,104],"playerItemsStack":[1,1],"playerCurrencyAmount":75}'
got=$(value gamedata:00:inventory)
[ "$got" = "$want" ] || fail "the inventory's record is $got"
# Worn: the vest in slots 1 and 2 (it fills both of its types); slot 0 free again after the click.
slots=$(sqlite3 "$data/device/prefs.sqlite3" "select group_concat(json_extract(j.value, '$.isEquipped') || ':' || json_extract(j.value, '$.itemID'), ' ')
  from prefs, json_each(prefs.value, '$.items') as j where prefs.key = 'gamedata:00:equip:player' and j.key < 4")
[ "$slots" = "0:103 1:104 1:104 0:0" ] || fail "the first slots of equip:player are $slots"
exit 0
