#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark in bench/; arguments go to each
# benchmark (e.g. --benchmark_filter=Pathfind).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

configure_native release
build_native release

list=build/release/benchmarks.txt
if [[ ! -s $list ]]; then
  echo "bench: no benchmarks in bench/ yet."
  exit 0
fi
mapfile -t benchmarks <"$list"
for benchmark in "${benchmarks[@]}"; do
  [[ -n $benchmark ]] || continue
  step "bench: $(basename "$benchmark")" "$benchmark" "$@"
done
