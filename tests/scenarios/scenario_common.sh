# What the scenario scripts share, sourced with the program as their first argument: a scratch
# folder ($data, removed on exit), the run's output file ($out), `fail MESSAGE` (prints the
# output and exits 1) and `value KEY` (a key's value in the device store, through sqlite3).
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/out.txt"
fail() { echo "FAIL: $*"; echo "--- output of the run"; cat "$out"; exit 1; }
value() { sqlite3 "$data/device/prefs.sqlite3" "select value from prefs where key = '$1'"; }
