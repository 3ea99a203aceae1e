#!/usr/bin/env bash
# `play` with a build list it cannot use (an unknown field, no scenes at all) stops with the reason
# and a non-zero exit instead of running nothing and reporting success.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for case in "build_unknown_field:unknown field 'scene'" "build_empty:the build list is empty"; do
  root=${case%%:*}
  reason=${case#*:}
  out="$data/$root.txt"
  "$bin" play --headless --assets "tests/corpus/roots/$root" --seconds 0.1 \
      --data-dir "$data/device" --cloud-dir "$data/cloud" > "$out" 2>&1
  status=$?
  if [ "$status" = 0 ] || ! grep -q -F "[error] " "$out" || ! grep -q -F "$reason" "$out"; then
    echo "FAIL: $root: exit $status, expected non-zero and an error saying \"$reason\""
    cat "$out"
    exit 1
  fi
done
exit 0
