#!/usr/bin/env bash
# Fails when game or engine code calls the C library's transcendental functions directly: they
# differ in the last bit between the native and the WebAssembly builds, which breaks replays.
# Use engine::PortableMath (or Mathf) instead. Tests and benchmarks may compare against libm, and
# the native balance report (app/balance) only draws charts.
set -euo pipefail
root="${1:?usage: NoLibmCalls.sh <source root>}"
cd "$root"
folders=()
for f in engine core player hunting animals ranch progression tutorial content app web/bindings; do
  [[ -d "$f" ]] && folders+=("$f")
done
pattern='(std::|[^A-Za-z0-9_:.>])(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt)[fl]?[[:space:]]*\('
found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${folders[@]}" \
  | grep -v '^engine/math/PortableMath\.' \
  | grep -v '^app/balance/' \
  | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' \
  | grep -vE '//.*\b(sin|cos|log|pow|exp)' || true)
if [[ -n "$found" ]]; then
  echo "Direct C library math calls (use engine::PortableMath):"
  echo "$found"
  exit 1
fi
echo "no direct C library math calls"
