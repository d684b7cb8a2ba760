#!/usr/bin/env bash
# Builds and runs the tests in every configuration CI checks, stopping at the first failure:
#   debug  native debug build, warnings as errors
#   asan   native build with AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors
#   wasm   emscripten build, tests run under node
# Usage: scripts/test.sh [debug] [asan] [wasm]   (default: all three, in that order)
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

stages=("$@")
((${#stages[@]})) || stages=(debug asan wasm)

test_native() {
  local preset=$1
  configure_native "$preset" -DLASSO_WERROR=ON
  build_native "$preset"
  step "$preset: test" ctest --preset "$preset" --parallel "$LASSO_JOBS"
}

test_wasm() {
  local node
  node=$(command -v node) || { echo "FAILED: wasm: node not found" >&2; exit 1; }
  step "wasm: configure" emcmake cmake -S . -B build/wasm --log-level=NOTICE \
    -DCMAKE_BUILD_TYPE=Release -DLASSO_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch"
  step "wasm: build" cmake --build build/wasm --parallel "$LASSO_JOBS"
  step "wasm: test" ctest --test-dir build/wasm --output-on-failure --no-tests=ignore --parallel "$LASSO_JOBS"
}

for stage in "${stages[@]}"; do
  case $stage in
    debug | asan) test_native "$stage" ;;
    wasm) test_wasm ;;
    *) echo "test.sh: unknown stage '$stage' (expected debug, asan or wasm)" >&2; exit 2 ;;
  esac
done
echo "==> all tests passed (${stages[*]})"
