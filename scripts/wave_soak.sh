#!/usr/bin/env bash
# A long Level 1: its five waves repeated up to N waves (150 by default), played headless by the
# autoplay bot at frame time D, then the store is read: the game must reach its last wave and
# win, and the store must hold only the keys of live participants (a few dozen), the same number
# after a second identical game.
#
#   scripts/wave_soak.sh [--waves N] [--dt D] [BUSDEFENSE]
#
# BUSDEFENSE defaults to build/release/app/busdefense. By hand: it plays for a few minutes.
set -u
source "$(dirname "$0")/soak_common.sh"
waves=150
dt=0.05
bin=
while [ $# -gt 0 ]; do
    case $1 in
        --waves) waves=$2; shift 2 ;;
        --dt) dt=$2; shift 2 ;;
        -h|--help) soak_help "$0" 9; exit 0 ;;
        *) bin=$1; shift ;;
    esac
done
root=$soak_root
bin=$(soak_program wave_soak "$bin") || exit 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/assets" "$work/assets"
python3 - "$work/assets/scenes/Level1.scene.json" "$waves" <<'EOF'
import json, sys
path, count = sys.argv[1], int(sys.argv[2])
scene = json.load(open(path))
for obj in scene["objects"]:
    for component in obj.get("components", []):
        if component.get("type") == "WaveSpawner2":
            base = component["waves"]
            component["waves"] = [base[i % len(base)] for i in range(count)]
json.dump(scene, open(path, "w"), indent=1)
EOF

status=0
for game in 1 2; do
    out=$work/game$game.txt
    start=$(date +%s)
    "$bin" play --autoplay --headless --dt "$dt" --seconds 100000 --assets "$work/assets" --data-dir "$work/data" > "$out" 2>&1
    code=$?
    keys=$(sqlite3 -batch "$work/data/prefs.sqlite3" "select count(*) from prefs")
    last=$(grep -c '^\[autoplay\] wave [0-9]*/' "$out")
    echo "game $game: exit $code after $(($(date +%s) - start)) s; $last of $waves waves reported; $keys keys in the store"
    grep '^\[autoplay\] outcome' "$out"
    [ "$code" = 0 ] || status=1
    [ "$keys" -lt 100 ] || { echo "wave_soak: too many keys ($keys)"; status=1; }
    [ "$game" = 2 ] && [ "$keys" != "$first_keys" ] && { echo "wave_soak: the second game added keys"; status=1; }
    first_keys=$keys
done
exit $status
