#!/usr/bin/env bash
# What a new user sees: `play` headless without the bot says what it does and how to play, and
# where the saves went; one --data-dir holds everything (the cloud save inside it).
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/run.txt"
fail() { echo "FAIL: $*"; echo "--- output"; cat "$out"; exit 1; }

"$bin" play --headless --seconds 1 --data-dir "$data/device" > "$out" 2>&1
status=$?
[ "$status" = 0 ] || fail "exit status $status"
grep -q 'runs headless for 1 s with no one at the controls' "$out" || fail "it did not say what it does"
grep -q 'add --autoplay' "$out" || fail "it did not say how to watch the bot"
grep -q "saves are in $data/device" "$out" || fail "it did not say where the saves are"

# A game played to its end keeps its device and cloud saves in the one data folder.
"$bin" play --autoplay --headless --dt 0.05 --data-dir "$data/fresh" > "$out" 2>&1 || fail "the bot did not win"
[ -f "$data/fresh/prefs.sqlite3" ] && [ -f "$data/fresh/cloud/cloud.sqlite3" ] || fail "the saves are not in the data folder"
[ ! -e "$data/fresh-cloud" ] || fail "a cloud folder was made beside the data folder"
echo "ok: the headless start explains itself; a fresh data folder holds both saves"
