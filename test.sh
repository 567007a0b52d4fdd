#!/usr/bin/env bash
# Builds u235 with its tests and runs every test, the real-window ones, the browser edition's and
# the release's included, with ctest: once in the release build (preset release), then once more
# in the debug build under AddressSanitizer and UndefinedBehaviorSanitizer (preset debug).
set -euo pipefail
cd "$(dirname "$0")"
. ./deps.sh
u235_install "${u235_packages_build[@]}" "${u235_packages_test[@]}" "${u235_packages_web[@]}" \
    "${u235_packages_web_test[@]}" "${u235_packages_release[@]}"
u235_install_npm
# Most tests spend their time waiting on real time (the animation's, the browsers', the X
# servers') and use a fraction of a processor: twice as many tests as processors keep the machine
# busy. The two that keep every processor busy themselves, clang-tidy (four tests) and
# release_reproducible, take turns (tests/lint/CMakeLists.txt).
jobs=$((2 * $(nproc)))

# The benchmarks are run by hand and need no sanitizer build. The debug test preset turns off
# ASan's interception of __tls_get_addr: with glibc 2.36, GCC 12's sanitizer records a bogus
# dynamic-TLS range for a library that Qt loads, and LeakSanitizer crashes walking it at exit
# (which library that is depends on what else the machine has installed). Without the
# interception LeakSanitizer still scans dynamic TLS, through glibc's own thread vector, which is
# a heap block reachable from the thread's static TLS; no leak is hidden.
cmake --preset release >/dev/null
cmake --preset debug >/dev/null

# The debug build is made beside the release build and its tests, at the lowest priority (nice
# 19): they get the processors whenever they want them, the debug build the time they leave (the
# downloads of npm, the links, the tests waiting on real time). It runs in a process group of its
# own (set -m), which is stopped should this script end first; its output goes to
# build/debug/build.log and shows if it fails.
set -m
nice -n 19 cmake --build --preset debug -j"$(nproc)" >build/debug/build.log 2>&1 &
debug_build=$!
set +m
trap 'kill -- -"$debug_build" 2>/dev/null || true' EXIT

cmake --build --preset release -j"$(nproc)"
ctest --preset release -j"$jobs"

if ! wait "$debug_build"; then
    cat build/debug/build.log
    echo "test.sh: the debug build failed (its output above, also in build/debug/build.log)" >&2
    exit 1
fi
trap - EXIT
ctest --preset debug -j"$jobs"
