#!/usr/bin/env bash
# The start screen's volume sliders across runs, on one data folder: the first run sets the music
# to 30 %, the second (a new process) sets the sound to 60 %. The stored "volume" record of
# profile 1, read with the sqlite3 tool, must keep the first run's music after the second run:
# the second run read it back before saving again. Both runs also start the start theme.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
here=$(dirname "$0")
fail() { echo "FAIL: $*"; echo "--- output of the last run"; cat "$out"; exit 1; }

run() {
    out="$data/run$1.txt"
    "$bin" run assets/scenes/Start.scene.json --frames 20 --input "$here/$2" --data-dir "$data/device" \
        --cloud-dir "$data/cloud" > "$out" 2>&1 || fail "run $1 exited with $?"
    grep -q '^\[error\]\|^\[warning\]' "$out" && fail "run $1 logged warnings or errors"
}
volume() {
    sqlite3 "$data/device/prefs.sqlite3" \
        "select round(json_extract(value, '\$.$1'), 3) from prefs where key = 'gamedata:01:volume'"
}

run 1 volume_music.input.json
[ "$(volume music)" = 0.3 ] || fail "after the first run the stored music volume is '$(volume music)', expected 0.3"
[ "$(volume sound)" = 1.0 ] || fail "after the first run the stored sound volume is '$(volume sound)', expected 1.0"

run 2 volume_sound.input.json
[ "$(volume music)" = 0.3 ] || fail "the second run lost the music volume: '$(volume music)', expected 0.3"
[ "$(volume sound)" = 0.6 ] || fail "after the second run the stored sound volume is '$(volume sound)', expected 0.6"
refs=$(sqlite3 "$data/device/prefs.sqlite3" "select value from prefs where key = 'gamedata:01:key-references'")
[ "$refs" = '{"keys":["gamedata:01:volume"]}' ] || fail "the profile's key references are '$refs'"
echo "volume setting kept across runs: music 0.3, sound 0.6"
