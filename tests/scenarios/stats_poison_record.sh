#!/usr/bin/env bash
# The poison scene's save record, read from the preference store with the sqlite3 tool: the
# player's stats under "gamedata:01:stats:{gid}", health after the hit and three poison ticks,
# base values only (no modifiers), and the poison entry with no stack left. Then a later run
# loads the profile into the same player and reports the saved health.
. "$(dirname "$0")/scenario_common.sh"
out="$data/run.txt"

"$bin" run tests/scenarios/stats_poison_attack.scene.json --frames 250 --dt 0.02 --data-dir "$data" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"

key="gamedata:01:stats:b0a7c0de-1111-4222-8333-444455556666"
record() { sqlite3 "$data/prefs.sqlite3" "select json_extract(value, '$1') from prefs where key = '$key'"; }
[ -n "$(record '$')" ] || fail "no record under $key"
health=$(record '$.attrs[0].value')
[ "$health" = 73.0 ] || fail "saved health is '$health', expected 73.0 (100 - 12 - 3 x 5)"
[ "$(record '$.attrs[0].statUniqueID')" = 5e0c7a14-9b2d-4f63-8a1e-2d4c6b8f0a11 ] || fail "the attribute is not saved under its identifier"
[ "$(record '$.stats[0].baseValue')" = 100.0 ] || fail "maxHealth base is not 100"
[ "$(record '$.stats[2].baseValue')" = 12.0 ] || fail "attack saves its base value, not its formula's result"
[ "$(sqlite3 "$data/prefs.sqlite3" "select json_array_length(value, '\$.stats') from prefs where key = '$key'")" = 4 ] || fail "expected 4 stats"
[ "$(record '$.stefs[0].stefUniqueID')" = c3a9e1f0-7d25-4b84-96c1-0e2f4a6b8d21 ] || fail "the poison entry is missing"
[ "$(sqlite3 "$data/prefs.sqlite3" "select json_array_length(value, '\$.stefs[0].durationStack') from prefs where key = '$key'")" = 0 ] ||
    fail "the expired poison still has stacks"
# The enemy does not take part in saves.
[ -z "$(sqlite3 "$data/prefs.sqlite3" "select key from prefs where key like '%e0e0e0e0%'")" ] || fail "the enemy's stats were saved"

# A later run loads profile 1. (Its restore of the saved scene list names a scene that the runner
# loaded by file, which the build list does not hold: that error is expected here.)
out="$data/reload.txt"
"$bin" run tests/scenarios/stats/stats_poison_reload.scene.json --frames 20 --dt 0.02 --data-dir "$data" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the reload run exited with $status"
grep -q -x '\[info\] Attribute health: 73/100' "$out" || fail "the reload did not restore health 73"
echo "ok: $key holds health $health, and a later run loads it back"
