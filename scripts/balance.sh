#!/usr/bin/env bash
# The balance report: builds the release driver and report tool, lets the autopilot play a fresh
# game to the world exit for several seeds at once, then draws build/balance/report.html and
# report.json from their telemetry.
#   SEEDS="1 2 3" bash scripts/balance.sh     (default: six seeds, 1 to 6)
#   MOST=5400                                 (game seconds before a run gives up)
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$LASSO_ROOT"

SEEDS=${SEEDS:-"1 2 3 4 5 6"}
MOST=${MOST:-5400}
OUT=build/balance

configure_native release
build_native release --target ranchsim balance-report

rm -rf "$OUT/runs"
mkdir -p "$OUT/runs"
echo "==> autopilot: seeds $SEEDS (at most $MOST s of game time each)"
pids=()
for seed in $SEEDS; do
  build/release/ranchsim --memory --seed "$seed" --autopilot --most "$MOST" \
    --telemetry "$OUT/runs/seed$seed.json" >"$OUT/runs/seed$seed.out" 2>"$OUT/runs/seed$seed.err" &
  pids+=("$!:$seed")
done
telemetry=()
for entry in "${pids[@]}"; do
  pid=${entry%%:*} seed=${entry#*:}
  status=0
  wait "$pid" || status=$?
  # Status 6 is a run that gave up before the exit: its telemetry still goes in the report.
  if ((status != 0 && status != 6)); then
    echo "balance: the autopilot failed for seed $seed (exit $status); see $OUT/runs/seed$seed.err" >&2
    exit "$status"
  fi
  ((status == 6)) && echo "    seed $seed: did not reach the exit within $MOST s"
  telemetry+=("$OUT/runs/seed$seed.json")
done

step "balance-report" build/release/balance-report --out "$OUT" "${telemetry[@]}"
echo "balance: open $LASSO_ROOT/$OUT/report.html (figures in $OUT/report.json)"
