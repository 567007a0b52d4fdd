#!/usr/bin/env bash
# Builds a release build of u235 and starts it. With --web, builds the browser edition instead
# (with --web --try, a page that shows what a catalogue lacks in German); with --release, writes
# a release into dist/ (packaging/release.sh says what it holds).
set -euo pipefail
cd "$(dirname "$0")"
. ./deps.sh
case "${1:-}" in
--web)
    # The browser edition: one self-contained page to open in any browser, and the same page in
    # a folder to serve (site/); nothing is started. With --try, a catalogue not yet whole shows
    # what it lacks in German (build/web-try), which a plain build refuses.
    u235_install "${u235_packages_web[@]}"
    if [ "${2:-}" = --try ]; then
        web/build.sh build/web-try -DU235_PARTIAL_CATALOGUES=ON
        echo "$PWD/build/web-try/u235.html"
        exit 0
    fi
    web/build.sh build/web
    echo "$PWD/build/web/u235.html"
    echo "$PWD/build/web/site/"
    exit 0
    ;;
--release)
    u235_install "${u235_packages_build[@]}" "${u235_packages_web[@]}" "${u235_packages_release[@]}"
    exec packaging/release.sh dist
    ;;
esac
u235_install "${u235_packages_build[@]}"
cmake --preset app >/dev/null
cmake --build --preset app -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run it in a virtual one with  xvfb-run -a build/app/desktop/u235"
    exit 1
fi
exec build/app/desktop/u235
