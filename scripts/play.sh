#!/usr/bin/env bash
# Builds the release configuration and starts the game; arguments go to the game.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

configure_native release
if ! compgen -G "app/ranchsim/*.cpp" >/dev/null; then
  echo "play: the headless driver app/ranchsim has no sources yet; nothing to run." >&2
  exit 1
fi
build_native release --target ranchsim
echo "The browser client is not ready yet: running the headless driver build/release/ranchsim."
exec build/release/ranchsim "$@"
