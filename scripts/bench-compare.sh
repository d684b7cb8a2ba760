#!/usr/bin/env bash
# Builds the release configuration and runs the compare bench: the same navigation and physics
# queries on our engine and on Recast/Detour and Bullet, in one process. Writes
# build/bench/compare.json and prints the table (ours, reference, ratio, target met). Arguments go
# to the benchmark (e.g. --benchmark_filter=path_).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

configure_native release
build_native release --target bench_CompareBench

if [[ ! -x build/release/bench/CompareBench ]]; then
  echo "bench-compare: the compare bench was not built (Recast/Detour or Bullet missing:" >&2
  echo "bench-compare: install librecast-dev libbullet-dev, e.g. with make deps)." >&2
  exit 1
fi
mkdir -p build/bench
step "bench: CompareBench" build/release/bench/CompareBench --compare_json=build/bench/compare.json "$@"
