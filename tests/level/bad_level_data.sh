#!/usr/bin/env bash
# A level whose enemy template is missing: loading it logs an error naming the file, and the game
# stays on a working start screen.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; echo "--- output"; cat "$out"; exit 1; }

cp -r assets "$data/assets"
rm "$data/assets/templates/game/walker.prefab.json"

# The scene runner refuses the level and says which file is missing.
out="$data/run.txt"
"$bin" run "$data/assets/scenes/Level1.scene.json" --assets "$data/assets" --frames 5 \
    --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" != 0 ] || fail "the runner accepted a level with a missing template"
grep -q '^\[error\] .*templates/game/walker\.prefab\.json' "$out" || fail "no error naming the missing template"

# The game: Play on the start screen asks for the broken level; the start screen stays and works.
out="$data/play.txt"
"$bin" play --autoplay --headless --assets "$data/assets" --seconds 20 \
    --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 2 ] || fail "autoplay exited with $status, expected 2 (no outcome)"
grep -q '^\[info\] start screen$' "$out" || fail "the start screen did not run"
grep -q '^\[autoplay\] start screen: new game$' "$out" || fail "the Play button could not be tapped"
grep -q '^\[info\] new game$' "$out" || fail "the Play button did not run its actions"
grep -q '^\[error\] .*templates/game/walker\.prefab\.json' "$out" || fail "no error naming the missing template"
grep -q '^\[autoplay\] scene Level1$' "$out" && fail "the broken level became the active scene"
grep -q '^\[autoplay\] outcome after .*: the level did not start; still on scene Start$' "$out" ||
    fail "the game did not stay on the start screen"
echo "ok: $(grep -m1 '^\[error\]' "$out")"
