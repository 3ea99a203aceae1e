#!/usr/bin/env bash
# The inventory's stored records, read back with the sqlite3 tool: inventory_saved_records saves
# profile 1 (then changes the inventory and loads profile 1 again) and saves the restored state as
# profile 2. Both profiles must hold the same inventory and equipment records.
. "$(dirname "$0")/scenario_common.sh"
pref() { sqlite3 "$data/device/prefs.sqlite3" "$1"; }
# Equipped slots of an equipment record as "slot=uuid,...".
worn() {
    pref "select group_concat(j.key || '=' || json_extract(j.value, '\$.itemID'), ',') from prefs, json_each(prefs.value, '\$.items') j
          where prefs.key = '$1' and json_extract(j.value, '\$.isEquipped')"
}
slots() { pref "select json_array_length(value, '\$.items') from prefs where key = '$1'"; }

"$bin" run tests/scenarios/inventory_saved_records.scene.json --frames 30 --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q '^\[error\]\|^\[warning\]' "$out" && fail "the run logged warnings or errors"
grep -q '^\[info\] saved profile 2$' "$out" || fail "the run did not get to saving profile 2"

guard="equip:9b3c1d2e-4f5a-4b6c-8d7e-1f2a3b4c5d6e"
want_inventory='{"playerItemsUUIDS":[101,102,103,104],"playerItemsStack":[7,2,1,1],"playerCurrencyAmount":120}'
[ "$(value gamedata:01:inventory)" = "$want_inventory" ] || fail "gamedata:01:inventory is $(value gamedata:01:inventory)"
[ "$(pref "select json_extract(value, '\$.playerCurrencyAmount') from prefs where key = 'gamedata:01:inventory'")" = 120 ] ||
    fail "the currency of profile 1 is not the one at the save"
[ "$(slots gamedata:01:equip:player)" = 32 ] || fail "gamedata:01:equip:player does not hold 32 slots"
[ "$(worn gamedata:01:equip:player)" = "0=103,1=104,2=104" ] || fail "the player wears $(worn gamedata:01:equip:player)"
[ "$(slots "gamedata:01:$guard")" = 32 ] || fail "the guard's record does not hold 32 slots"
[ "$(worn "gamedata:01:$guard")" = "0=103" ] || fail "the guard wears $(worn "gamedata:01:$guard")"
refs=$(pref "select value from prefs where key = 'gamedata:01:key-references'")
for key in gamedata:01:inventory gamedata:01:equip:player "gamedata:01:$guard"; do
    grep -q "\"$key\"" <<< "$refs" || fail "the key references of profile 1 do not list $key"
done

# The load restored what was saved: profile 2, saved after it, holds the same records.
for key in inventory equip:player "$guard"; do
    [ -n "$(value "gamedata:02:$key")" ] || fail "profile 2 has no $key record"
    [ "$(value "gamedata:02:$key")" = "$(value "gamedata:01:$key")" ] ||
        fail "profile 2's $key differs from profile 1's: $(value "gamedata:02:$key")"
done
exit 0
