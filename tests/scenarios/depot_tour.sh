#!/usr/bin/env bash
# The showcase depot played from the start screen with depot_walk.input.json: its button, the walk
# past the chest and the mechanic, through the poison puddle (5 health a tick) to the heal potion and
# the shop counter (the hard hat bought), the inventory window (the hat put on, worn on the model), the live cable (a
# ragdoll fall and a stand-up), and Back, which
# saves. The log must hold each step in order and no warning or error; the stored records are read
# back with the sqlite3 tool.
. "$(dirname "$0")/scenario_common.sh"

"$bin" run assets/scenes/Start.scene.json --input tests/scenarios/depot_walk.input.json \
    --frames 760 --data-dir "$data/device" --cloud-dir "$data/cloud" --log-frames > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q '\[error\]\|\[warning\]' "$out" && fail "the run logged warnings or errors"

# Each step in this order (other lines between them).
steps=(
    '[info] start screen'
    '[info] to the depot'
    '[info] depot: entered'
    '[info] cut-scene: the night shift'
    '[info] cut-scene: the horn'
    '[info] cut-scene over'
    '[info] chest: opened'
    '[info] chest: closed'
    '[info] mechanic: greets the player'
    '[info] puddle: the player is poisoned'
    '[info] Attribute health: 95/100'
    '[info] Attribute health: 90/100'
    '[info] potion: drunk'
    '[info] Attribute health: 100/100'
    '[info] shop: opened'
    '[info] shop: closed'
    '[info] inventory: opened'
    '[info] the hard hat is on'
    '[info] inventory: closed'
    '[info] garment: Skinwear-HardHat (GameObject)'
    '[info] cable: a shock'
    '[info] player: down'
    '[info] Attribute health: 0/100'
    '[info] Player: ragdoll at'
    '[info] Attribute health: 100/100'
    '[info] player: back on their feet'
    '[info] Player: recovering at'
    '[info] saved; back to the start screen'
    '[info] start screen'
)
line=0
for step in "${steps[@]}"; do
    next=$(tail -n +$((line + 1)) "$out" | grep -n -F -m 1 "$step" | cut -d: -f1)
    [ -n "$next" ] || fail "no '$step' after line $line"
    line=$((line + next))
done

# The player walked in along the depot's middle, past the counter to the cable.
last=$(grep -F 'Player: moving at' "$out" | tail -n 1)
z=$(echo "$last" | sed -n 's/.*moving at ([^,]*, [^,]*, \([-0-9.]*\)).*/\1/p')
awk -v z="$z" 'BEGIN { exit !(z > 12 && z < 15) }' || fail "the player ended at z=$z ($last)"

field() { sqlite3 "$data/device/prefs.sqlite3" "select json_extract(value, '$2') from prefs where key = '$1'"; }
# 60 coins on entry, 30 for the hat (item 103), which is worn in the Head slot.
got=$(value gamedata:00:inventory)
[ "$got" = '{"playerItemsUUIDS":[103],"playerItemsStack":[1],"playerCurrencyAmount":30}' ] || fail "the inventory's record is $got"
[ "$(field gamedata:00:equip:player '$.items[0].isEquipped'):$(field gamedata:00:equip:player '$.items[0].itemID')" = 1:103 ] ||
    fail "the Head slot does not hold the hat: $(value gamedata:00:equip:player)"
# The chest was opened and closed untouched: 3 scrap (101) and 2 medkits (102).
chest=$(sqlite3 "$data/device/prefs.sqlite3" "select value from prefs where key like 'gamedata:00:container:%'")
[ "$chest" = '{"items":{"keys":[101,102],"values":[{"uuid":101,"amount":3},{"uuid":102,"amount":2}]}}' ] || fail "the chest's record is $chest"
[ -n "$(field gamedata:00:merchant '$.warehouses')" ] || fail "no merchant record"
# The player's health after the stand-up (healed to 100), and where it stood.
health=$(sqlite3 "$data/device/prefs.sqlite3" "select json_extract(value, '$.attrs[0].value') from prefs where key like 'gamedata:00:stats:%'")
[ "$health" = 100.0 ] || fail "the saved health is $health"
pz=$(field gamedata:00:character:player '$.position.z')
awk -v z="$pz" 'BEGIN { exit !(z > 12 && z < 15) }' || fail "the saved player stands at z=$pz"
[ "$(field gamedata:00:scenes-data '$.mainScene')" = Depot ] || fail "the saved scene is not the depot"
[ "$(field gamedata:00:localization '$.language')" = 10 ] || fail "the language is not saved"
exit 0
