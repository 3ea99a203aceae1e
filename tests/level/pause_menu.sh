#!/usr/bin/env bash
# Level 1's pause and speed controls, tapped through an input script: Escape pauses and resumes,
# the speed button switches 1x and 2x, the pause button opens the menu and its Resume goes back
# to the speed chosen before. The game clock of each log line shows that the game stood still
# while paused and ran twice as fast at 2x.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/run.txt"
"$bin" run assets/scenes/Level1.scene.json --frames 170 --log-frames --input "$(dirname "$0")/pause_menu.input.json" \
    --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1 || { echo "FAIL: the run exited with $?"; cat "$out"; exit 1; }
expected='[30 0.600] [info] game paused
[60 0.600] [info] game resumed
[81 1.020] [info] game speed x2
[101 1.820] [info] game speed x1
[111 2.020] [info] game speed x2
[121 2.420] [info] game paused
[141 2.420] [info] game resumed
[160 3.180] [info] game paused'
got=$(grep 'game paused\|game resumed\|game speed' "$out")
if [ "$got" != "$expected" ]; then
    echo "FAIL: the pause and speed lines differ"; diff <(echo "$expected") <(echo "$got"); exit 1
fi
if grep -q '\[error\]\|\[warning\]' "$out"; then echo "FAIL: warnings or errors"; cat "$out"; exit 1; fi
echo "pause and speed: ok"
