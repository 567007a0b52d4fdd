#!/usr/bin/env bash
# Builds the browser edition and measures it in headless Chromium beside a page that does the same
# frames by hand and a bare page with a canvas and two buttons: file size, loading to the first
# painted scene, CPU over a run and at rest.
# Prints one table; takes about two minutes. Options go to web_bench.mjs (--rounds N).
set -euo pipefail
cd "$(dirname "$0")/../.."
. ./deps.sh
u235_install "${u235_packages_web[@]}" "${u235_packages_web_test[@]}" >&2
u235_install_npm >&2
web/build.sh build/web >&2
[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund >&2
exec node bench/web/web_bench.mjs "$@" build/web/u235.html
