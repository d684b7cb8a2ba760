#!/usr/bin/env bash
# Builds the wasm module and the browser client, then serves the game on http://127.0.0.1:8080/.
#   scripts/play.sh [--lan] [--host ADDR] [--port N]   serve (--lan: to phones on your network)
#   scripts/play.sh --headless [ranchsim arguments]     run the headless driver instead
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

if [[ ${1:-} == --headless ]]; then
  shift
  configure_native release
  build_native release --target ranchsim
  exec build/release/ranchsim "$@"
fi

host=${LASSO_HOST:-127.0.0.1}
port=${LASSO_PORT:-8080}
while (($#)); do
  case $1 in
    --lan) host=0.0.0.0 ;;
    --host) host=${2:?--host needs an address}; shift ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "play: unknown argument '$1' (expected --lan, --host ADDR, --port N or --headless)" >&2; exit 2 ;;
  esac
  shift
done

bash web/scripts/build.sh module
bash web/scripts/build.sh client
echo "==> play: serving build/web (stop with Ctrl+C)"
exec node web/scripts/serve.mjs --root build/web --host "$host" --port "$port"
