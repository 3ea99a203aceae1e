#!/usr/bin/env bash
# The start screen's language chooser across runs of the program: a tap on Deutsch is kept in
# the data folder, and the next run in that folder starts in German, also a game started
# straight in Level 1; choosing English again is kept too.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; for f in "$data"/run*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }
run() {  # run NAME [ARGS...]
    local name=$1; shift
    "$bin" run assets/scenes/Start.scene.json --frames 20 --log-frames --data-dir "$data/device" --cloud-dir "$data/cloud" "$@" \
        > "$data/$name.txt" 2>&1 || fail "$name: the runner exited with $?"
    grep -q '\[\(error\|warning\)\]' "$data/$name.txt" && fail "$name logged warnings or errors"
    return 0
}
kept() { sqlite3 -batch -noheader "$data/device/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'settings:language'"; }

run run1-choose --input tests/level/start_german.input.json
[ "$(kept)" = 15 ] || fail "the choice of German (15) was not kept: '$(kept)'"
grep -q 'as chosen in an earlier run' "$data/run1-choose.txt" && fail "the first run had no earlier choice"

run run2-again
grep -q '^\[0 0.000\] \[info\] language: German, as chosen in an earlier run$' "$data/run2-again.txt" \
    || fail "the second run did not start in German"

"$bin" play --scene Level1 --headless --seconds 0.5 --data-dir "$data/device" --cloud-dir "$data/cloud" \
    > "$data/run2-level1.txt" 2>&1 || fail "run2-level1: the game exited with $?"
grep -q '\[\(error\|warning\)\]' "$data/run2-level1.txt" && fail "run2-level1 logged warnings or errors"
grep -q '^\[info\] language: German, as chosen in an earlier run$' "$data/run2-level1.txt" \
    || fail "a game started in Level 1 did not start in German"

sed 's/"click": \[1632, 450\], "comment": "Deutsch"/"click": [1632, 690], "comment": "English"/' tests/level/start_german.input.json > "$data/english.json"
run run3-english --input "$data/english.json"
[ "$(kept)" = 10 ] || fail "the choice of English (10) was not kept: '$(kept)'"
run run4-english
grep -q 'as chosen in an earlier run' "$data/run4-english.txt" && fail "English is the game's own language: nothing to change"
echo "ok: German kept across runs and in a game started in Level 1, then English"
