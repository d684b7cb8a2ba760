#!/usr/bin/env bash
# Builds the browser side; scripts/test.sh and scripts/play.sh call it.
#   web/scripts/build.sh configure   configure build/wasm (the emcmake tree the wasm tests use too)
#   web/scripts/build.sh module      configure, then build only the module: build/wasm/web/lasso.{mjs,wasm}
#   web/scripts/build.sh client      npm ci when web/node_modules is missing or stale, type check,
#                                    vite build into build/web (needs the module)
#   web/scripts/build.sh test        the browser test on build/web (headless /usr/bin/chromium), then
#                                    each web/test/*.check.mjs (delivery, frame, layout, input…)
set -euo pipefail
# LASSO_ROOT, LASSO_JOBS, NODE_PATH and step() come from the shared build helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
cd "$LASSO_ROOT"
jobs=$LASSO_JOBS

need_node() {
  command -v node >/dev/null 2>&1 || { echo "FAILED: web: node not found (Debian package nodejs)" >&2; exit 1; }
}

configure() {
  need_node
  step "wasm: configure" emcmake cmake -S . -B build/wasm --log-level=NOTICE \
    -DCMAKE_BUILD_TYPE=Release -DLASSO_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
}

module() {
  configure
  step "wasm: build the module" cmake --build build/wasm --parallel "$jobs" --target lasso_web
}

client() {
  need_node
  [[ -f build/wasm/web/lasso.mjs && -f build/wasm/web/lasso.wasm ]] ||
    { echo "FAILED: web: build/wasm/web/lasso.mjs is missing; build the module first" >&2; exit 1; }
  # npm ci leaves node_modules/.package-lock.json; older than the lock file means stale.
  if [[ ! -f web/node_modules/.package-lock.json || web/package-lock.json -nt web/node_modules/.package-lock.json ]]; then
    command -v npm >/dev/null 2>&1 || { echo "FAILED: web: npm not found (Debian package npm)" >&2; exit 1; }
    step "web: npm ci" npm ci --prefix web --no-audit --no-fund
  fi
  step "web: type check" web/node_modules/.bin/tsc -p web/tsconfig.json --noEmit
  step "web: vite build" web/node_modules/.bin/vite build web --logLevel warn
}

browser_test() {
  need_node
  step "web: browser test" node web/test/browser.test.mjs
  local check
  for check in web/test/*.check.mjs; do
    [[ -e $check ]] || continue
    step "web: $(basename "$check" .check.mjs) checks" node "$check"
  done
}

case ${1:-} in
  configure) configure ;;
  module) module ;;
  client) client ;;
  test) browser_test ;;
  *) echo "usage: web/scripts/build.sh configure|module|client|test" >&2; exit 2 ;;
esac
