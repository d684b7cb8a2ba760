#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*Fuzz.cpp) in the sanitizer build (the asan preset: clang with
# LASSO_FUZZ, the same build the sanitizer tests run in) and runs them for a while, side by side,
# each starting from its seed corpus in fuzz/corpus/<name>/ and what earlier runs found
# (build/fuzz/corpus/<name>/).
#   scripts/fuzz.sh [--seconds N] [<name>...]    default: 60 s for each target, every target
# A finding stops the script with status 1, naming the input it saved under build/fuzz/findings/
# (replay it with: build/asan/fuzz/<name> <that file>). Logs: build/fuzz/logs/<name>.log.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

seconds=60
names=()
while (($#)); do
  case $1 in
    --seconds) seconds=${2:?--seconds needs a number}; shift ;;
    -*) echo "fuzz: unknown option '$1' (expected --seconds N and target names)" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --seconds needs a whole number of seconds, not '$seconds'" >&2; exit 2; }

# The same settings as the sanitizer test stage, so the two share one build.
configure_native asan -DLASSO_WERROR=ON -DLASSO_BUILD_BENCH=OFF
build_native asan --target fuzzers

list=build/asan/fuzzers.txt
[[ -s $list ]] || { echo "fuzz: build/asan has no fuzz targets (configured with LASSO_FUZZ off?)" >&2; exit 1; }
mapfile -t targets < <(grep -v '^$' "$list")
if ((${#names[@]})); then
  chosen=()
  for name in "${names[@]}"; do
    found=
    for target in "${targets[@]}"; do [[ $(basename "$target") == "$name" ]] && found=$target; done
    [[ -n $found ]] || { echo "fuzz: no target named '$name' (there are: $(xargs -n1 basename <"$list" | xargs))" >&2; exit 2; }
    chosen+=("$found")
  done
  targets=("${chosen[@]}")
fi

mkdir -p build/fuzz/logs build/fuzz/findings
# The targets run side by side (each is one process on one core), so the stage takes one target's
# time; their results are read in order once all have stopped.
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1
           -artifact_prefix="build/fuzz/findings/$name-")
  [[ -f fuzz/$name.dict ]] && options+=(-dict="fuzz/$name.dict")
  echo "==> fuzz: $name for $seconds s"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$target" "${options[@]}" "$corpus" "fuzz/corpus/$name" >"build/fuzz/logs/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  log=build/fuzz/logs/$name.log
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if ((status != 0)); then
    echo "" >&2
    tail -n 40 "$log" >&2
    echo "FAILED: fuzz: $name found a problem (exit $status); the input: $(grep -o 'build/fuzz/findings/[^ ]*' "$log" | tail -n 1)" >&2
    echo "  replay: $target <that input>    log: $log" >&2
    failed=1
    continue
  fi
  echo "    $name: ${runs:-?} inputs (${rate:-?} a second), $(find "$corpus" -type f | wc -l) in build/fuzz/corpus/$name, nothing found"
done
exit "$failed"
