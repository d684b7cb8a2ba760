# Shared helpers for the build scripts; sourced, not run.

LASSO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LASSO_JOBS=$(nproc 2>/dev/null || echo 4)
# The scripts pick their own parallelism; a calling make's job server is not ours.
unset MAKEFLAGS MFLAGS MAKELEVEL
# emcc's JS optimiser needs Debian's node modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# When the first step began, for the elapsed time each step's line shows.
LASSO_STARTED=${LASSO_STARTED:-$EPOCHSECONDS}
export LASSO_STARTED

# step <label> <command>...: runs a command; on failure names the step and stops the script.
step() {
  local label=$1
  shift
  local elapsed=$((EPOCHSECONDS - LASSO_STARTED))
  printf '==> %s  [%d:%02d]\n' "$label" $((elapsed / 60)) $((elapsed % 60))
  local status=0
  "$@" || status=$?
  if ((status != 0)); then
    echo "" >&2
    echo "FAILED: $label (exit $status)" >&2
    echo "  command: $*" >&2
    exit "$status"
  fi
}

# configure_native <preset> [<cmake arg>...]
configure_native() {
  local preset=$1
  shift
  step "$preset: configure" cmake --preset "$preset" --log-level=NOTICE "$@"
}

# build_native <preset> [<cmake --build arg>...]
build_native() {
  local preset=$1
  shift
  step "$preset: build" cmake --build --preset "$preset" --parallel "$LASSO_JOBS" "$@"
}
