#!/usr/bin/env bash
# Measures the real window on a private Xvfb and prints one table: the length of each phase and
# the spread of the tick intervals, CPU over a whole run and at rest, start-up to the first
# painted frame and peak memory against a bare Qt window with two push buttons, and the paint
# time of one frame. Takes about two minutes; options: --rounds N (start-ups, default 11) and
# --runs N (timed runs, default 3). Run on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./deps.sh
u235_install "${u235_packages_build[@]}" "${u235_packages_test[@]}" >&2
cmake --preset release -DU235_BUILD_TESTS=ON -DU235_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)" --target window_bench >&2
exec build/release/bench/window_bench "$@"
