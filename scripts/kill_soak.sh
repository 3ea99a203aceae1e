#!/usr/bin/env bash
# Kills the game at random moments while the autoplay bot plays Level 1 over and over on one data
# folder (new game, win, continue, ...), and after every kill checks what a player would find:
#   - the preference store and the cloud save pass SQLite's integrity_check;
#   - the profile list and every key that a profile's key references name exist and parse;
#   - the device profile and the cloud save agree on the progress (Money, kills), or else the
#     next start continues from the newer of the two.
#
#   scripts/kill_soak.sh [--kills N] [--dt D] [--seed S] [--keep] [--churn] [BUSDEFENSE]
#
# With --churn the program runs tests/level/save_churn.scene.json instead, which saves without
# pause: every participant kind (globals, local and list variables, remembered objects, inventory,
# equipment, stats, volume, language, scenes), a profile deleted and saved again, and the cloud
# save merged and written; the kills land anywhere in that, and the stores' checks are the same.
#
# BUSDEFENSE defaults to build/release/app/busdefense. The test suite runs a short soak
# (--kills 12); a long one by hand: scripts/kill_soak.sh --kills 300. Ends with
# "N passed, N failed" and a non-zero status when a check failed; --keep keeps the data folder.
set -u
source "$(dirname "$0")/soak_common.sh"

kills=40
dt=0.05
seed=$RANDOM
keep=0
churn=0
bin=
while [ $# -gt 0 ]; do
    case $1 in
        --kills) kills=$2; shift 2 ;;
        --dt) dt=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        --churn) churn=1; shift ;;
        -h|--help) soak_help "$0" 20; exit 0 ;;
        *) bin=$1; shift ;;
    esac
done
bin=$(soak_program kill_soak "$bin") || exit 2
command -v sqlite3 > /dev/null || { echo "kill_soak: the sqlite3 tool is needed (scripts/deps.sh installs it)"; exit 2; }

work=$(mktemp -d)
[ "$keep" = 1 ] && echo "kill_soak: data in $work" || trap 'rm -rf "$work"' EXIT
data=$work/device
prefs=$data/prefs.sqlite3
cloud=$data/cloud/cloud.sqlite3
RANDOM=$seed

passed=0
failed=0
fail() { failed=$((failed + 1)); echo "FAIL (kill $kill): $*"; }

play() {  # play OUTPUT [more arguments]: one autoplay run on the data folder
    local out=$1
    shift
    "$bin" play --autoplay --headless --dt "$dt" --data-dir "$data" "$@" > "$out" 2>&1
}

churn_scene=$soak_root/tests/level/save_churn.scene.json
# The program in the background: a whole game, or the saving churn until it is killed.
launch() {
    if [ "$churn" = 1 ]; then
        "$bin" run "$churn_scene" --frames 100000000 --dt 0.02 --data-dir "$data" > "$1" 2>&1 &
    else
        "$bin" play --autoplay --headless --dt "$dt" --data-dir "$data" > "$1" 2>&1 &
    fi
    pid=$!
}

if [ "$churn" = 1 ]; then
    # Long enough for the stores to exist and a few hundred saves to pass.
    game_ms=3000
    echo "kill_soak: the saving churn; $kills kills, seed $seed"
else
    # How long a whole game lasts here: the kills are spread over it, the win frame included.
    start=$(date +%s%N)
    play "$work/first.txt"
    game_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    grep -q 'won Level1' "$work/first.txt" || { echo "kill_soak: the first, unkilled game was not won:"; cat "$work/first.txt"; exit 1; }
    echo "kill_soak: a game takes about ${game_ms} ms; $kills kills, seed $seed, dt $dt"
fi

pref() { sqlite3 -batch "$prefs" "$1" 2> /dev/null; }
cloud_value() { sqlite3 -batch "$cloud" "select value from variables where key = '$1'" 2> /dev/null; }
device_global() {
    pref "select cast(json_extract(j.value, '\$.varNum.value') as integer) from prefs, json_each(prefs.value, '\$.variables') j
          where prefs.key = 'gamedata:01:variables:global' and json_extract(j.value, '\$.name') = '$1'"
}

for kill in $(seq 1 "$kills"); do
    # Anywhere in a game, and now and then just after it (the win frame and the saves).
    delay=$(( RANDOM % (game_ms + game_ms / 10 + 1) ))
    # The program itself in the background (launch sets pid in this shell, so the kill reaches
    # the game and not a subshell).
    launch "$work/run.txt"
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null

    ok=1
    if [ -f "$prefs" ]; then
        verdict=$(sqlite3 -batch "$prefs" "pragma integrity_check" 2>&1)
        [ "$verdict" = ok ] || { fail "prefs.sqlite3 integrity_check: $verdict"; ok=0; }
        if [ -n "$(pref "select 1 from prefs where key = 'gamedata:profiles'")" ]; then
            [ "$(pref "select json_valid(value) from prefs where key = 'gamedata:profiles'")" = 1 ] ||
                { fail "gamedata:profiles does not parse"; ok=0; }
        fi
        # Every key that a profile's key references name is there and holds JSON.
        bad=$(pref "select k.value from prefs r, json_each(r.value, '\$.keys') k
                    where r.key like 'gamedata:%:key-references'
                    and not exists (select 1 from prefs p where p.key = k.value and json_valid(p.value))")
        [ -z "$bad" ] || { fail "referenced keys missing or not JSON: $bad"; ok=0; }
        [ -z "$(pref "select key from prefs where key like 'gamedata:%:key-references' and not json_valid(value)")" ] ||
            { fail "a key-references value does not parse"; ok=0; }
    fi
    # A store set aside as damaged is a save lost.
    aside=$(find "$data" -name '*.damaged-*' 2> /dev/null | head -3)
    [ -z "$aside" ] || { fail "a store was set aside as damaged: $aside"; ok=0; }
    if [ -f "$cloud" ]; then
        verdict=$(sqlite3 -batch "$cloud" "pragma integrity_check" 2>&1)
        [ "$verdict" = ok ] || { fail "cloud.sqlite3 integrity_check: $verdict"; ok=0; }
    fi

    if [ "$churn" = 1 ]; then
        grep -q '^\[error\]' "$work/run.txt" && { fail "the churn logged errors: $(grep -m 3 '^\[error\]' "$work/run.txt")"; ok=0; }
        [ "$ok" = 1 ] && passed=$((passed + 1))
        continue
    fi
    # The progress: the same on both sides, or the newer side is the one continued.
    device_money=$(device_global Money)
    device_kills=$(device_global Total-Kill)
    cloud_money=$(cloud_value Money)
    cloud_kills=$(cloud_value TotalKill)
    if [ -n "$device_kills" ] && { [ "$device_money" != "$cloud_money" ] || [ "$device_kills" != "$cloud_kills" ]; }; then
        device_ms=$(pref "select cast((julianday(substr(json_extract(value, '\$.values[0].date'), 1, 23), 'utc') - 2440587.5)
                           * 86400000 as integer) from prefs where key = 'gamedata:profiles'")
        cloud_ms=$(sqlite3 -batch "$cloud" "select value from meta where key = 'saved'" 2> /dev/null)
        if [ "${device_ms:-0}" -gt "${cloud_ms:-0}" ]; then newer=device want=$device_kills; else newer=cloud want=$cloud_kills; fi
        # A start on a copy of the data: Continue must bring the newer progress back.
        rm -rf "$work/check" && cp -r "$data" "$work/check"
        "$bin" play --autoplay --headless --dt "$dt" --seconds 8 --data-dir "$work/check" > "$work/check.txt" 2>&1
        level=$(grep '^\[autoplay\] level Level1' "$work/check.txt")
        got=$(sed -n 's/.* kills \([0-9]*\).*/\1/p' <<< "$level")
        if [ "$got" != "$want" ]; then
            fail "device (Money $device_money, kills $device_kills) and cloud (Money $cloud_money, kills $cloud_kills)" \
                 "differ; the $newer save is newer, but the next start continued with kills '${got}': $level"
            ok=0
        elif [ "$newer" = device ] && ! grep -q 'continuing from the device save' "$work/check.txt"; then
            fail "the device save is newer, but the next start did not continue from it"
            ok=0
        else
            echo "kill $kill: device (Money $device_money, kills $device_kills) and cloud (Money $cloud_money, kills $cloud_kills) differ; the next start continued from the newer ($newer) save"
        fi
    fi
    [ "$ok" = 1 ] && passed=$((passed + 1))
done

echo "kill_soak: $passed passed, $failed failed"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
