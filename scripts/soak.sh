#!/usr/bin/env bash
# Long soak of the game headless: every level of the build list in turn, played by the autoplay bot
# at dt 0.02 and 0.05, round after round on one data folder, as a player who keeps playing would.
#   scripts/soak.sh [--rounds N] [--games N] [--bin PATH] [--keep DIR]
# After each game it samples the program's peak resident memory (polled from /proc), the saves'
# size on disk and the number of stored keys. It fails on any error line, on a game that ends
# without an outcome and on stored keys growing after the first round (a finished game adds
# nothing); the peaks are shown.
# Then one process plays --games levels in a row at each frame time (play --games; a lost level
# goes on to the next too): after the first game its resident memory and the objects alive may not
# grow past 10%.
set -euo pipefail
source "$(dirname "$0")/soak_common.sh"
cd "$soak_root"
rounds=3
games=20
bin=
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --games) games=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -h|--help) soak_help "$0" 11; exit 0 ;;
    *) soak_help "$0" 11; exit 2 ;;
  esac
done
bin=$(soak_program soak "$bin") || exit 2
command -v sqlite3 > /dev/null || { echo "soak: sqlite3 is missing (scripts/deps.sh installs it)"; exit 2; }

data=${keep:-$(mktemp -d)}
mkdir -p "$data"
[ -n "$keep" ] || trap 'rm -rf "$data"' EXIT
levels=$(python3 -c 'import json,sys; print(" ".join(e["name"] if isinstance(e,dict) else str(e).split("/")[-1].replace(".scene.json","") for e in json.load(open("assets/build.json"))["scenes"]))' 2>/dev/null || echo "Level1 Level2")
levels=$(tr ' ' '\n' <<< "$levels" | grep -i '^level' | tr '\n' ' ')

keys_after_first=""
failures=0
game_seconds=0
fail() { echo "soak: FAIL: $*"; failures=$((failures + 1)); }
keys() { sqlite3 "$data/device/prefs.sqlite3" 'select count(*) from prefs' 2>/dev/null || echo 0; }
bytes() { du -sb "$data" | cut -f1; }

printf '%-6s %-8s %-5s %-10s %-10s %-8s %-6s %s\n' round level dt game_s peak_kB store_B keys outcome
for ((round = 1; round <= rounds; round++)); do
  for level in $levels; do
    for dt in 0.02 0.05; do
      out="$data/last-$level-$dt.txt"
      "$bin" play --autoplay --headless --scene "$level" --dt "$dt" --data-dir "$data/device" --cloud-dir "$data/cloud" \
        > "$out" 2>&1 &
      pid=$!
      peak=0
      while kill -0 "$pid" 2> /dev/null; do
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0)
        [ -n "$rss" ] && [ "$rss" -gt "$peak" ] && peak=$rss
        sleep 0.2
      done
      status=0
      wait "$pid" || status=$?
      outcome=$(sed -n 's/^\[autoplay\] outcome after \([0-9.]*\) s: \([a-z]*\).*/\2 \1/p' "$out" | tail -1)
      secs=${outcome#* }
      [ -n "$outcome" ] || { outcome="none 0"; secs=0; }
      game_seconds=$(awk -v a="$game_seconds" -v b="$secs" 'BEGIN { print a + b }')
      k=$(keys)
      printf '%-6s %-8s %-5s %-10s %-10s %-8s %-6s %s\n' "$round" "$level" "$dt" "$secs" "$peak" "$(bytes)" "$k" "${outcome% *} (exit $status)"
      if grep -q '^\[error\]' "$out"; then fail "error lines in $level at dt $dt:"; grep '^\[error\]' "$out" | head -5; fi
      [ "${outcome% *}" = none ] && fail "$level at dt $dt ended without an outcome (exit $status)"
      # Separate processes' peaks are shown, not judged: polled a few times a game they vary from
      # run to run with the allocator; growth is judged within one long session below.
    done
  done
  if [ "$round" = 1 ]; then keys_after_first=$(keys);
  elif [ "$(keys)" -gt "$keys_after_first" ]; then fail "stored keys grew from $keys_after_first to $(keys) after round $round"; fi
done
echo "soak: $rounds rounds, $game_seconds s of game time; data in $data"

# One long session per frame time: every level in turn in one process.
for dt in 0.02 0.05; do
  out="$data/session-$dt.txt"
  status=0
  "$bin" play --autoplay --headless --games "$games" --dt "$dt" --data-dir "$data/session-$dt" > "$out" 2>&1 || status=$?
  played=$(grep -c '^\[autoplay\] outcome' "$out" || true)
  last=$(grep '^\[autoplay\] outcome' "$out" | tail -1 | sed -n 's/^\[autoplay\] outcome after \([0-9.]*\) s.*/\1/p')
  echo "soak: one session at dt $dt: $played games, ${last:-0} s of game time (exit $status)"
  grep '^\[soak\]' "$out" | sed 's/^/  /'
  # A lost game is an outcome too (exit 1 when the last one was lost); only an unfinished one fails.
  [ "$status" -le 1 ] && [ "$played" = "$games" ] || fail "the session at dt $dt ended after $played of $games games (exit $status)"
  if grep -q '^\[error\]' "$out"; then fail "error lines in the session at dt $dt:"; grep '^\[error\]' "$out" | head -5; fi
  first_kb=$(sed -n 's/^\[soak\] game 1: .* resident \([0-9]*\) kB/\1/p' "$out")
  first_objects=$(grep '^\[soak\] game [12]:' "$out" | sed -n 's/.*: \([0-9]*\) objects alive.*/\1/p' | sort -n | tail -1)
  while read -r n objects kb; do
    [ "$kb" -gt $(( first_kb * 110 / 100 )) ] && fail "dt $dt game $n: resident $kb kB, over 10% above the first game's $first_kb kB"
    [ "$objects" -gt $(( first_objects * 110 / 100 )) ] && fail "dt $dt game $n: $objects objects alive, over 10% above the first games' $first_objects"
  done < <(sed -n 's/^\[soak\] game \([0-9]*\): \([0-9]*\) objects alive, resident \([0-9]*\) kB/\1 \2 \3/p' "$out")
done
[ $failures -eq 0 ] && echo "soak: passed" || { echo "soak: FAILED ($failures)"; exit 1; }
