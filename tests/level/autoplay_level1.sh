#!/usr/bin/env bash
# Level 1 played headless by the autoplay bot, then Continue, on one data folder: the first run
# starts a new game and wins it, saving the profile and the cloud progress and unlocking Level 2;
# the second run continues from that progress at the furthest level reached, Level 2. The saves
# are checked in the data folder with the sqlite3 tool.
set -u
bin=$1
dt=${2:-0.05}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; echo "--- output of the last run"; cat "$out"; exit 1; }

play() {
    out="$data/run$1.txt"
    "$bin" play --autoplay --headless --dt "$dt" --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
    status=$?
}
# The number after a label on a bot line: field "money" of "...; money 200, kills 54, bus 10/10".
field() { sed -n "s/.*[ ;]$2 \([0-9.-]*\).*/\1/p" <<< "$1"; }
pref() { sqlite3 "$data/device/prefs.sqlite3" "$1"; }
global_saved() {
    pref "select json_extract(j.value, '\$.varNum.value') from prefs, json_each(prefs.value, '\$.variables') j
          where prefs.key = 'gamedata:01:variables:global' and json_extract(j.value, '\$.name') = '$1'"
}
cloud() { sqlite3 "$data/cloud/cloud.sqlite3" "select value from variables where key = '$1'"; }

# ---- first run: a new game, won --------------------------------------------------------------
play 1
[ "$status" = 0 ] || fail "first run exited with $status, expected 0 (a win)"
grep -q '^\[autoplay\] start screen: new game$' "$out" || fail "the first run did not start a new game"
grep -q '^\[info\] cannon built$' "$out" || fail "no cannon was built by tapping a node"
grep -q '^\[error\]\|^\[warning\]' "$out" && fail "the run logged warnings or errors"

waves=$(grep -c '^\[autoplay\] wave [0-9]*/5: ' "$out")
[ "$waves" = 5 ] || fail "expected a line for each of the 5 waves, found $waves"
prev_kills=0
low_money=999999
for n in 1 2 3 4 5; do
    line=$(grep "^\[autoplay\] wave $n/5: " "$out")
    spawned=$(sed -n 's/.*spawned \([0-9]*\),.*/\1/p' <<< "$line")
    killed=$(sed -n 's/.*killed \([0-9]*\);.*/\1/p' <<< "$line")
    kills=$(field "$line" kills)
    money=$(field "$line" money)
    [ "$spawned" -gt 0 ] || fail "wave $n spawned no enemy: $line"
    # Every enemy of a wave is shot down by the turrets: none reaches the bus.
    [ "$killed" = "$spawned" ] || fail "wave $n: $killed of $spawned enemies killed: $line"
    [ "$kills" -gt "$prev_kills" ] || fail "kills did not grow in wave $n: $line"
    prev_kills=$kills
    [ "${money%.*}" -lt "$low_money" ] && low_money=${money%.*}
done
outcome=$(grep '^\[autoplay\] outcome' "$out")
grep -q 'won Level1: all 5 waves sent' <<< "$outcome" || fail "unexpected outcome: $outcome"
final_money=$(field "$outcome" money)
[ "${final_money%.*}" -gt "$low_money" ] || fail "money did not grow from the kills: $outcome"
grep -q '^\[autoplay\] the win panel shows$' "$out" || fail "the win panel did not show"
grep -q '^\[info\] game saved to profile 1$' "$out" || fail "the win panel did not save the profile"
grep -q '^\[info\] saved$' "$out" || fail "the win panel did not upload to the cloud"

# The profile, under the stored keys.
[ "$(pref "select json_extract(value, '\$.keys') from prefs where key = 'gamedata:profiles'")" = "[1]" ] ||
    fail "gamedata:profiles does not list profile 1"
[ "$(pref "select json_extract(value, '\$.mainScene') from prefs where key = 'gamedata:01:scenes-data'")" = Level1 ] ||
    fail "gamedata:01:scenes-data does not name Level1"
pref "select k.value from prefs, json_each(prefs.value, '\$.keys') k where prefs.key = 'gamedata:01:key-references'
      and k.value = 'gamedata:01:variables:global'" | grep -q . || fail "the key references do not list the global variables"
saved_money=$(global_saved Money)
saved_kills=$(global_saved Total-Kill)
[ -n "$saved_money" ] && [ -n "$saved_kills" ] || fail "gamedata:01:variables:global holds no Money or Total-Kill"
[ "${saved_kills%.*}" -gt 0 ] || fail "the saved Total-Kill is $saved_kills"
# The win waits for the last wave to be off the road, so its save holds every kill of the game.
[ "${saved_kills%.*}" = "$prev_kills" ] || fail "the win saved $saved_kills kills; the last wave ended with $prev_kills"
[ "$(global_saved Unlock-Map2)" = 1.0 ] || fail "the win did not unlock map 2 in the profile"

# The cloud holds the same progress, and the mark that a game was saved.
[ "$(cloud SaveOK)" = 1 ] || fail "cloud SaveOK is '$(cloud SaveOK)', expected 1"
[ "$(cloud Money)" = "${saved_money%.*}" ] || fail "cloud Money $(cloud Money), profile Money $saved_money"
[ "$(cloud TotalKill)" = "${saved_kills%.*}" ] || fail "cloud TotalKill $(cloud TotalKill), profile Total-Kill $saved_kills"
[ "$(cloud UnlockMap2)" = 1 ] || fail "cloud UnlockMap2 is '$(cloud UnlockMap2)'"
cloud_money=$(cloud Money)
cloud_kills=$(cloud TotalKill)
# Only the live participants' keys: enemies and bullets leave nothing behind.
keys_after_one=$(pref "select count(*) from prefs")
[ "$keys_after_one" -lt 50 ] || fail "the store holds $keys_after_one keys after one game"

# ---- second run: continue goes to the furthest level, and the progress carries over -----------
play 2
grep -q '^\[autoplay\] start screen: continue (a saved game exists)$' "$out" || fail "the continue button did not show"
grep -q '^\[info\] continuing with the saved progress$' "$out" || fail "continue was not pressed"
grep -q '^\[info\] level select: Level2$' "$out" || fail "continue did not go to the unlocked Level 2"
start=$(grep '^\[autoplay\] level Level2' "$out")
[ -n "$start" ] || fail "the second run did not play Level 2"
# The level adds its starting budget (MoneyBase, 100) to the money brought back from the cloud.
[ "$(field "$start" money)" = $((cloud_money + 100)) ] || fail "money not carried over (cloud $cloud_money): $start"
[ "$(field "$start" kills)" = "$cloud_kills" ] || fail "kills not carried over (cloud $cloud_kills): $start"
[ "$status" = 0 ] || fail "second run exited with $status, expected 0"
keys_after_two=$(pref "select count(*) from prefs")
[ "$keys_after_two" = "$keys_after_one" ] || fail "a second game added keys: $keys_after_one, then $keys_after_two"
grep -q 'won Level2' "$out" || fail "the second run did not win Level 2"
echo "ok: won Level 1, then Level 2 by continuing; profile Money $saved_money, Total-Kill $saved_kills; the second run started with $start"
