#!/usr/bin/env bash
# Builds u235 with its tests and runs every test, the real-window ones included, with ctest.
set -euo pipefail
cd "$(dirname "$0")"
. ./deps.sh
# shellcheck disable=SC2086
u235_install $u235_packages_build $u235_packages_test
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
ctest --preset release -j"$(nproc)"
