#!/usr/bin/env bash
# Builds u235 with its tests and runs every test, the real-window ones included, with ctest: once
# in the release build, then once more in the debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. ./deps.sh
# shellcheck disable=SC2086
u235_install $u235_packages_build $u235_packages_test
cmake --preset release -DU235_BUILD_TESTS=ON -DU235_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)"
ctest --preset release -j"$(nproc)"

# The benchmarks are run by hand and need no sanitizer build.
cmake --preset debug -DU235_BUILD_TESTS=ON -DU235_BUILD_BENCH=OFF >/dev/null
cmake --build --preset debug -j"$(nproc)"
ctest --preset debug -j"$(nproc)"
