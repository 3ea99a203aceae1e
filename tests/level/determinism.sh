#!/usr/bin/env bash
# Level 1 played by the autoplay bot at a fixed frame time and seed repeats itself exactly: the
# hash of every transform and every variable after the run is the same for two new games, and
# for two continues from the same saved game (a won run's profile and cloud save, copied).
set -u
bin=$1
dt=0.05
seconds=60
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; echo "--- output of the last run"; cat "$out"; exit 1; }

# play NAME [more arguments]: one headless autoplay run on folder $data/NAME; sets $out and $hash.
play() {
    local name=$1
    shift
    out="$data/$name.txt"
    "$bin" play --autoplay --headless --dt "$dt" --seed 7 --data-dir "$data/$name/device" \
        --cloud-dir "$data/$name/cloud" "$@" > "$out" 2>&1
    status=$?
    hash=$(sed -n 's/^\[info\] state hash \([0-9a-f]*\) after [0-9]* frames$/\1/p' "$out")
}

play new1 --seconds "$seconds" --state-hash
grep -q '^\[autoplay\] start screen: new game$' "$out" || fail "the first run did not start a new game"
[ -n "$hash" ] || fail "the run printed no state hash"
new1=$hash
play new2 --seconds "$seconds" --state-hash
[ "$hash" = "$new1" ] || fail "two new games differ: $new1 and $hash"
play other --seconds "$seconds" --state-hash --dt 0.04
[ "$hash" != "$new1" ] || fail "a run at another frame time has the same hash $hash"

# A won game saves the profile and the cloud progress; both copies continue from it.
play saved
[ "$status" = 0 ] || fail "the game to continue from was not won (exit $status)"
cp -r "$data/saved" "$data/copy"
for run in saved copy; do
    play "$run" --seconds "$seconds" --state-hash
    grep -q '^\[autoplay\] start screen: continue (a saved game exists)$' "$out" || fail "run $run did not continue"
    [ -n "$hash" ] || fail "run $run printed no state hash"
    eval "continued_$run=$hash"
done
[ "$continued_saved" = "$continued_copy" ] || fail "two continues from one save differ: $continued_saved and $continued_copy"
[ "$continued_saved" != "$new1" ] || fail "the continued game has the hash of a new game"
echo "ok: new games $new1 twice; continued games $continued_saved twice"
