#!/usr/bin/env bash
# Checks the Debian packages the build needs; installs the missing ones when run as root,
# otherwise prints the command to run. Silent when everything is present.
set -euo pipefail

# chromium: the browser test drives Debian's build headless (it never downloads a browser).
# clang, libclang-rt-14-dev: the sanitizer build and the fuzz targets (libFuzzer).
# lld: the native builds link with it (test binaries link in a fifth of ld's time).
# librecast-dev, libbullet-dev: the reference side of the compare bench only; never linked into the game.
packages=(cmake g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
          nlohmann-json3-dev emscripten chromium clang libclang-rt-14-dev lld librecast-dev libbullet-dev)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: dpkg-query not found; this build expects Debian 12 (or a close relative)." >&2
  echo "install-deps: needed: ${packages[*]} nodejs npm" >&2
  exit 1
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
# node may come from somewhere other than Debian's nodejs package; the command is what counts.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
# npm installs the web client's packages (npm ci in web/, from its lock file).
command -v npm >/dev/null 2>&1 || missing+=(npm)

((${#missing[@]} == 0)) && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing Debian packages: ${missing[*]}" >&2
  echo "install-deps: run this, then try again:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
