#!/usr/bin/env bash
# Measures the real window on a private Xvfb and prints one table: the length of each phase and
# the spread of the tick intervals, CPU over a whole run (in turns with a bare Qt window doing the
# same frames by hand) and at rest, start-up to the first painted frame and peak memory against a
# bare Qt window with two push buttons, the paint time of one frame and the core's work for a
# tick; then, where perf is installed, the CPU of start-up and of a run by library
# (bench/window_profile.sh). Takes about five minutes; options: --rounds N (start-ups, default
# 11) and --runs N (timed runs, default 3). Run on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./deps.sh
u235_install "${u235_packages_build[@]}" "${u235_packages_test[@]}" "${u235_packages_bench[@]}" >&2
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target window_bench >&2
build/release/bench/window_bench "$@"
bench/window_profile.sh build/release
