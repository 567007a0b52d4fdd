#!/usr/bin/env bash
# Builds a release build of u235 and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. ./deps.sh
# shellcheck disable=SC2086
u235_install $u235_packages_build
cmake --preset release -DU235_BUILD_TESTS=OFF -DU235_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run it in a virtual one with  xvfb-run -a build/release/app/u235"
    exit 1
fi
exec build/release/app/u235
