#!/usr/bin/env bash
# Runs one end-to-end scene with `busdefense run` and compares its log with NAME.expect.
#
# NAME.expect starts with directives, then the expected output lines:
#   # frames: 100          frames to step (default 1)
#   # dt: 0.02             frame time (default 0.02)
#   # input: NAME.input.json   an input script next to the scene
#   # exit: 0              expected exit status (default 0)
#   # match: exact|ordered exact (default): the whole output; ordered: these lines, in order,
#                          with other lines allowed between them
#   # args: --log-frames   more arguments for the runner
set -u
bin=$1
scene=$2
dir=$(dirname "$scene")
name=$(basename "$scene" .scene.json)
expect="$dir/$name.expect"
[ -f "$expect" ] || { echo "missing $expect"; exit 2; }

directive() { sed -n "s/^# $1: *//p" "$expect" | head -n 1; }
frames=$(directive frames); frames=${frames:-1}
dt=$(directive dt); dt=${dt:-0.02}
input=$(directive input)
want_exit=$(directive exit); want_exit=${want_exit:-0}
match=$(directive match); match=${match:-exact}
extra=$(directive args)

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=(run "$scene" --frames "$frames" --dt "$dt" --data-dir "$data" --cloud-dir "$data/cloud")
[ -n "$input" ] && args+=(--input "$dir/$input")
# shellcheck disable=SC2206
[ -n "$extra" ] && args+=($extra)

actual="$data/actual.txt"
"$bin" "${args[@]}" > "$actual" 2> "$data/stderr.txt"
status=$?
grep -v '^# ' "$expect" > "$data/expected.txt"

ok=1
if [ "$status" != "$want_exit" ]; then
  echo "exit status $status, expected $want_exit"
  ok=0
fi
if [ "$match" = exact ]; then
  if ! diff -u "$data/expected.txt" "$actual"; then ok=0; fi
else
  # Every expected line must appear, in order.
  line_no=0
  while IFS= read -r want; do
    found=$(tail -n +$((line_no + 1)) "$actual" | grep -n -F -x -m 1 -- "$want" | cut -d: -f1)
    if [ -z "$found" ]; then
      echo "missing (in order): $want"
      ok=0
      break
    fi
    line_no=$((line_no + found))
  done < "$data/expected.txt"
fi
if [ $ok = 0 ]; then
  echo "--- output of busdefense ${args[*]}"
  cat "$actual"
  echo "--- standard error"
  cat "$data/stderr.txt"
  exit 1
fi
exit 0
