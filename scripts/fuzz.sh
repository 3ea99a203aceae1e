#!/usr/bin/env bash
# Fuzzes the loaders and save records with libFuzzer (clang), in build/fuzz.
#   scripts/fuzz.sh TARGET SECONDS      fuzz one target for SECONDS on a copy of its corpus and
#                                       merge what found new coverage into fuzz/corpus/TARGET
#   scripts/fuzz.sh --ci [RUNS]         every target, RUNS inputs each (default 4000; the slow
#                                       save-record target half of it) from a fixed seed on a fresh
#                                       copy of the corpus: the same inputs on every machine, so a
#                                       failure here fails everywhere
#   scripts/fuzz.sh --list              the targets
# A crash, a hang (over 10 s on one input) or a sanitizer report fails, and the reproducer is
# printed (base64) with the command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/fuzz
jobs=${BUSDEFENSE_JOBS:-$(nproc)}
# Scratch files (the preference-store target syncs a database per input) go to memory when it can.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

targets=(scene_file_fuzz template_file_fuzz asset_file_fuzz input_script_fuzz build_list_fuzz evaluator_fuzz
         save_record_fuzz prefs_file_fuzz formula_fuzz cloud_values_fuzz)

# The repository's own files that seed each target, besides fuzz/corpus/TARGET.
seeds_of() {
  case "$1" in
    scene_file_fuzz) ls assets/scenes/*.scene.json tests/scenarios/*.scene.json 2>/dev/null;
                     find tests/corpus -name '*.scene.json' 2>/dev/null ;;
    template_file_fuzz) find assets/templates -name '*.prefab.json'; find tests/corpus -name '*.prefab.json' 2>/dev/null ;;
    asset_file_fuzz) find assets -name '*.asset.json'; find tests/corpus -name '*.asset.json' 2>/dev/null ;;
    input_script_fuzz) find tests -name '*.input.json' ;;
    build_list_fuzz) echo assets/build.json; find tests/corpus -name 'build*.json' 2>/dev/null ;;
    *) ;;
  esac
}

# The CI pass's inputs for TARGET out of RUNS: the save-record target starts a whole game host with
# a scene of every participant for each input (about 13 a second), so it runs half as many.
ci_runs_of() {
  case "$1" in
    save_record_fuzz) echo $(( $2 / 2 )) ;;
    *) echo "$2" ;;
  esac
}

configure() {
  if ! command -v clang++ > /dev/null; then echo "fuzz: clang++ is missing (scripts/deps.sh installs it)"; exit 1; fi
  local launcher=()
  command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # UBSan's function check breaks clang 14's code generation for coroutines under coverage.
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBUSDEFENSE_TESTS=OFF -DBUSDEFENSE_BENCH=OFF -DBUSDEFENSE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-O1 -g1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined" \
    -DCMAKE_C_FLAGS="-O1 -g1 -fsanitize=address,undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
  local start=$SECONDS
  echo "fuzz: building the targets in $build ..."
  if ! cmake --build "$build" -j "$jobs" > "$build.log" 2>&1; then
    grep -E "error|FAILED" "$build.log" | head -40; echo "fuzz: build failed (full log in $build.log)"; exit 1
  fi
  echo "fuzz: built in $((SECONDS - start)) s"
}

# A fresh corpus folder for TARGET: its committed corpus plus the seed files.
fresh_corpus() {
  local target=$1 dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/busdefense-corpus-$target.XXXXXX")
  [ -d "fuzz/corpus/$target" ] && cp -r "fuzz/corpus/$target/." "$dir/"
  local n=0
  while IFS= read -r f; do [ -n "$f" ] && cp "$f" "$dir/seed-$((n++))-$(basename "$f")"; done < <(seeds_of "$target")
  echo "$dir"
}

report_crash() {
  local target=$1 log=$2 artifacts=$3
  echo "fuzz: $target FAILED"; tail -60 "$log"
  for f in "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/leak-* "$artifacts"/oom-*; do
    [ -e "$f" ] || continue
    echo "fuzz: reproducer $(basename "$f") (base64; replay with: base64 -d > r && $build/fuzz/$target r):"
    base64 -w 0 "$f"; echo
  done
}

run_target() {  # target, libFuzzer arguments...
  local target=$1; shift
  local corpus artifacts log status=0
  corpus=$(fresh_corpus "$target")
  artifacts=$(mktemp -d "${TMPDIR:-/tmp}/busdefense-artifacts-$target.XXXXXX")
  log="$build/$target.log"
  local start=$SECONDS
  BUSDEFENSE_SOURCE_DIR="$root" ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    "$build/fuzz/$target" "$corpus" -dict=fuzz/json.dict -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" > "$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then report_crash "$target" "$log" "$artifacts"; return 1; fi
  local execs cov
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  echo "fuzz: $target ok: $execs inputs, coverage $cov edges, $((SECONDS - start)) s"
  LAST_CORPUS=$corpus
}

case "${1:-}" in
  --list) printf '%s\n' "${targets[@]}" ;;
  --ci)
    runs=${2:-4000}
    configure
    failed=0
    for t in "${targets[@]}"; do
      run_target "$t" -seed=1 -runs="$(ci_runs_of "$t" "$runs")" || failed=$((failed + 1))
    done
    echo "fuzz: $(( ${#targets[@]} - failed )) passed, $failed failed"
    [ $failed -eq 0 ] ;;
  ""|-h|--help) sed -n 2,12p "$0" ;;
  *)
    target=$1; seconds=${2:-60}
    configure
    run_target "$target" -max_total_time="$seconds"
    # Keep only what adds coverage, beside what the corpus already holds.
    mkdir -p "fuzz/corpus/$target"
    "$build/fuzz/$target" -merge=1 "fuzz/corpus/$target" "$LAST_CORPUS" -dict=fuzz/json.dict > "$build/$target.merge.log" 2>&1
    echo "fuzz: fuzz/corpus/$target holds $(ls "fuzz/corpus/$target" | wc -l) inputs" ;;
esac
