#!/usr/bin/env bash
# The characters' save records, read back with the sqlite3 tool: characters_saved_records saves
# profile 1 after the player walked 1.5 s along +Z and the guard reached (4, 0, 2). The player's
# record is under "character:player" whatever its scene identifier, the guard's under
# "character:{gid}", both as {"position":{...},"rotation":{...}}. A later run loads the profile
# into the same characters and logs them at the saved places.
. "$(dirname "$0")/scenario_common.sh"
out="$data/run.txt"
field() { sqlite3 "$data/prefs.sqlite3" "select json_extract(value, '$2') from prefs where key = '$1'"; }
near() { awk -v a="$1" -v b="$2" -v e="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= e) }'; }

"$bin" run tests/scenarios/characters_saved_records.scene.json --frames 150 --dt 0.02 --data-dir "$data" \
    --cloud-dir "$data/cloud" --input tests/scenarios/characters_saved_records.input.json > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q -x '\[info\] saved' "$out" || fail "the run did not get to the save"

player=gamedata:01:character:player
guard=gamedata:01:character:3f9d2b71-5c84-4a06-9e1b-8c2d4f6a7b10
[ -n "$(field $player '$')" ] || fail "no record under $player"
[ -n "$(field $guard '$')" ] || fail "no record under $guard"
[ -z "$(sqlite3 "$data/prefs.sqlite3" "select key from prefs where key like '%d4e5f6a7%'")" ] ||
    fail "the player was saved under its scene identifier"
for key in $player $guard; do
    keys=$(sqlite3 "$data/prefs.sqlite3" "select group_concat(j.key, ',') from prefs, json_each(prefs.value) j where prefs.key = '$key'")
    [ "$keys" = "position,rotation" ] || fail "$key holds the fields '$keys'"
done
pz=$(field $player '$.position.z')
near "$pz" 6.5 1 || fail "the player was saved at z $pz, not about 1.5 s of walking from the origin"
near "$(field $player '$.position.x')" 0 0.01 || fail "the player left its line"
near "$(field $player '$.rotation.w')" 1 0.001 || fail "the player's rotation is not the facing of +Z"
gx=$(field $guard '$.position.x')
gz=$(field $guard '$.position.z')
near "$gx" 4 0.15 && near "$gz" 2 0.15 || fail "the guard was saved at ($gx, $gz), not at its point (4, 2)"

# A later run loads profile 1 into the same characters. (Its restore of the saved scene list names
# a scene that the runner loaded by file, which the build list does not hold: that error is expected.)
out="$data/reload.txt"
"$bin" run tests/scenarios/characters/characters_saved_reload.scene.json --frames 40 --dt 0.02 --data-dir "$data" \
    --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the reload run exited with $status"
after=$(sed -n '/^\[info\] loaded$/,$p' "$out")
want_player=$(printf 'Player: moving at (0.00, 0.08, %.2f)' "$pz")
want_guard=$(printf 'Guard: moving at (%.2f, 0.08, %.2f)' "$gx" "$gz")
grep -q -F "$want_player" <<< "$after" || fail "after the load the player is not at the saved place ($want_player)"
grep -q -F "$want_guard" <<< "$after" || fail "after the load the guard is not at the saved place ($want_guard)"
echo "ok: $player at z $pz and $guard at ($gx, $gz), loaded back in a later run"
