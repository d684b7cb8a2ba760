#!/usr/bin/env bash
# Builds and runs the tests in every configuration CI checks, stopping at the first failure:
#   debug  native debug build, warnings as errors
#   crash  kill -9 trials on the debug build's driver writing its save (a short run)
#   asan   native clang build with AddressSanitizer + UndefinedBehaviorSanitizer, warnings as
#          errors; it builds the fuzz targets too
#   fuzz   each fuzz target of the asan build for a short while
#   wasm   emscripten build, tests run under node (this also builds the browser's wasm module)
#   release  release build of the driver alone; the autopilot plays three seeds to the world exit
#   web    the browser client: npm ci when needed, type check, vite build into build/web, then
#          its browser test in headless Chromium (screenshots and figures in build/web-test/)
# Usage: scripts/test.sh [debug] [release] [crash] [asan] [fuzz] [wasm] [web]   (default: all, in that order)
# FUZZ_SECONDS (default 20) and CRASH_TRIALS (default 30) set the length of the short runs.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

stages=("$@")
((${#stages[@]})) || stages=(debug release crash asan fuzz wasm web)

# The test builds keep line tables only (-g1): enough for sanitizer reports and backtraces, and the
# build takes about a third less time than with full debug information.
# test_native <preset> [<cmake arg>...]
test_native() {
  local preset=$1
  shift
  configure_native "$preset" -DLASSO_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 "$@"
  build_native "$preset"
  step "$preset: test" ctest --preset "$preset" --parallel "$LASSO_JOBS"
}

test_crash() {
  # The debug stage has built the driver; alone, this stage builds just it.
  [[ " ${stages[*]} " == *" debug "* ]] || { configure_native debug -DLASSO_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1; build_native debug --target ranchsim; }
  step "crash: kill -9 trials" bash scripts/crash-trials.sh --trials "${CRASH_TRIALS:-30}" --ranchsim build/debug/ranchsim
}

# The autopilot's whole games need a fast driver: only ranchsim is built, and its three seeds run at once.
test_release() {
  configure_native release -DLASSO_BUILD_TESTS=ON
  build_native release --target ranchsim
  step "release: autopilot to the world exit" ctest --test-dir build/release -L autopilot --output-on-failure --parallel 3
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

# A build folder configured for another compiler (build/asan was a GCC build before it moved to
# clang) cannot be reconfigured in place: start it afresh.
drop_stale_build() {
  local dir=$1 compiler=$2
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$compiler" "$dir/CMakeCache.txt"; then
    echo "==> $dir was configured for another compiler; starting it afresh"
    rm -rf "$dir"
  fi
}

for stage in "${stages[@]}"; do
  case $stage in
    debug) test_native debug ;;
    # The benchmarks are built (and kept warning-free) by the debug stage; the sanitizers only
    # need what the tests run.
    asan) drop_stale_build build/asan clang && test_native asan -DLASSO_BUILD_BENCH=OFF ;;
    release) test_release ;;
    crash) test_crash ;;
    # The asan stage has built the fuzz targets (scripts/fuzz.sh only checks they are up to date).
    fuzz) step "fuzz: every target" bash scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-20}" ;;
    wasm) test_wasm ;;
    web) test_web ;;
    *) echo "test.sh: unknown stage '$stage' (expected debug, release, crash, asan, fuzz, wasm or web)" >&2; exit 2 ;;
  esac
done
echo "==> all tests passed (${stages[*]})"
