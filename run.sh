#!/usr/bin/env bash
# Builds a release build of u235 and starts it; with --web, builds the browser edition instead.
set -euo pipefail
cd "$(dirname "$0")"
. ./deps.sh
if [ "${1:-}" = "--web" ]; then
    # The browser edition: one self-contained page to open in any browser; nothing is started.
    u235_install "${u235_packages_web[@]}"
    web/build.sh build/web
    echo "$PWD/build/web/u235.html"
    exit 0
fi
u235_install "${u235_packages_build[@]}"
cmake --preset release -DU235_BUILD_TESTS=OFF -DU235_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run it in a virtual one with  xvfb-run -a build/release/app/u235"
    exit 1
fi
exec build/release/app/u235
