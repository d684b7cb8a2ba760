#!/usr/bin/env bash
# Builds and runs the tests in every configuration CI checks, stopping at the first failure:
#   debug  native debug build, warnings as errors
#   asan   native build with AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors
#   wasm   emscripten build, tests run under node (this also builds the browser's wasm module)
#   web    the browser client: npm ci when needed, type check, vite build into build/web, then
#          its browser test in headless Chromium (screenshots and figures in build/web-test/)
# Usage: scripts/test.sh [debug] [asan] [wasm] [web]   (default: all four, in that order)
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

stages=("$@")
((${#stages[@]})) || stages=(debug asan wasm web)

# test_native <preset> [<cmake arg>...]
test_native() {
  local preset=$1
  shift
  configure_native "$preset" -DLASSO_WERROR=ON "$@"
  build_native "$preset"
  step "$preset: test" ctest --preset "$preset" --parallel "$LASSO_JOBS"
}

test_wasm() {
  bash web/scripts/build.sh configure
  step "wasm: build" cmake --build build/wasm --parallel "$LASSO_JOBS"
  step "wasm: test" ctest --test-dir build/wasm --output-on-failure --no-tests=ignore --parallel "$LASSO_JOBS"
}

test_web() {
  # The wasm stage builds the module with everything else; alone, this stage builds just it.
  [[ " ${stages[*]} " == *" wasm "* ]] || bash web/scripts/build.sh module
  bash web/scripts/build.sh client
  bash web/scripts/build.sh test
}

for stage in "${stages[@]}"; do
  case $stage in
    debug) test_native debug ;;
    # The benchmarks are built (and kept warning-free) by the debug stage; the sanitizers only
    # need what the tests run.
    asan) test_native asan -DLASSO_BUILD_BENCH=OFF ;;
    wasm) test_wasm ;;
    web) test_web ;;
    *) echo "test.sh: unknown stage '$stage' (expected debug, asan, wasm or web)" >&2; exit 2 ;;
  esac
done
echo "==> all tests passed (${stages[*]})"
