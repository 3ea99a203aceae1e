#!/usr/bin/env bash
# Pictures of the depot for docs/: plays tests/scenarios/depot_walk.input.json from the start screen
# in an off-screen 1280x720 window (the script's clicks scaled from 1920x1080) and keeps the last
# frame of runs of different lengths. Usage: tools/depot/screenshots.sh build/asan/app/busdefense
set -eu
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/walk.input.json" <<'PY'
import json, sys
d = json.load(open("tests/scenarios/depot_walk.input.json"))
d["screen"] = [1280, 720]
for f in d["frames"]:
    if "click" in f:
        f["click"] = [round(v * 2 / 3) for v in f["click"]]
    if "mouse" in f:
        f["mouse"] = [round(v * 2 / 3) for v in f["mouse"]]
json.dump(d, open(sys.argv[1], "w"))
PY
shot() {  # frames, picture
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} xvfb-run -a "$bin" run assets/scenes/Start.scene.json --frames "$1" --dt 0.02 --input "$tmp/walk.input.json" \
        --data-dir "$tmp/data$1" --screenshot "$2" > "$tmp/log$1.txt" 2>&1 || { cat "$tmp/log$1.txt"; exit 1; }
}
shot "${DEPOT_FRAMES_CHEST:-300}" docs/screenshot-depot-chest.png &
shot "${DEPOT_FRAMES_MECHANIC:-400}" docs/screenshot-depot.png &
shot "${DEPOT_FRAMES_SHOP:-530}" docs/screenshot-depot-shop.png &
shot "${DEPOT_FRAMES_INVENTORY:-565}" docs/screenshot-depot-inventory.png &
shot "${DEPOT_FRAMES_CUTSCENE:-110}" docs/screenshot-depot-cutscene.png &
shot "${DEPOT_FRAMES_RAGDOLL:-650}" docs/screenshot-depot-ragdoll.png &
wait
