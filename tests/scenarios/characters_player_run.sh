#!/usr/bin/env bash
# The player template mid-run (characters_player_run.scene.json, frame 75), drawn off screen and
# compared with tests/scenarios/golden/characters_player_run.png. BUSDEFENSE_UPDATE_GOLDEN=1
# writes the golden image instead.
. "$(dirname "$0")/scenario_common.sh"
golden=tests/scenarios/golden/characters_player_run.png

# The off-screen GL driver keeps a few allocations to the end; they are not ours.
ASAN_OPTIONS=detect_leaks=0 "$bin" run tests/scenarios/characters_player_run.scene.json \
    --input tests/scenarios/characters_player_run.input.json --frames 75 --screenshot "$data/shot.png" \
    --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run exited with $status"
grep -q '^\[error\]\|^\[warning\]' "$out" && fail "the run logged warnings or errors"
grep -q '^\[info\] player placed$' "$out" || fail "the player template was not placed"
if [ "${BUSDEFENSE_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$data/shot.png" "$golden"
    echo "wrote $golden"
    exit 0
fi
/usr/bin/python3 tests/scenarios/compare_png.py "$data/shot.png" "$golden" ||
    { cp "$data/shot.png" "${TMPDIR:-/tmp}/characters_player_run.actual.png"; fail "the frame differs from $golden (kept in ${TMPDIR:-/tmp}/characters_player_run.actual.png)"; }
