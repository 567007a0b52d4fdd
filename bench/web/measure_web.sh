#!/usr/bin/env bash
# Builds the browser edition and measures it in headless Chromium beside a page that does the same
# frames by hand and a bare page with a canvas and two buttons, in turns: file size, loading to the
# first painted scene, CPU over a run and at rest, each as the median of the rounds with its range
# and as a ratio to the hand-written page; then the load step by step and a run's CPU by process
# and by what the renderer ran. Takes about five minutes. Options go to web_bench.mjs (--rounds N
# for the loads, default 11; --runs N for the runs, default 3). With --slow first, it measures the
# page with Chromium's CPU slowed down instead (slow_bench.mjs: --runs N, --rates 1,4,6); with
# --served first, the served folder's first visit and the next ones from its service worker, slowed
# down alike (served_bench.mjs: the same options); with --trace, it records Chromium's trace of
# runs at six times slower beside the hand-written page and splits the long waits and the load by
# what each thread did (trace_bench.mjs: --runs N, default 5; --rate R; --keep FOLDER); with
# --lighthouse, it audits the served folder with Lighthouse for a phone, served plain and served
# compressed (lighthouse_bench.mjs: --runs N, default 3), Lighthouse installed from
# bench/web/package.json.
set -euo pipefail
cd "$(dirname "$0")/../.."
. ./deps.sh
u235_install "${u235_packages_web[@]}" "${u235_packages_web_test[@]}" >&2
u235_install_npm >&2
web/build.sh build/web >&2
[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund >&2
bench=web_bench.mjs
target=build/web/u235.html
if [ "${1:-}" = "--slow" ]; then
    bench=slow_bench.mjs
    shift
elif [ "${1:-}" = "--trace" ]; then
    bench=trace_bench.mjs
    shift
elif [ "${1:-}" = "--lighthouse" ]; then
    [ -d bench/web/node_modules/lighthouse ] || npm ci --prefix bench/web --no-audit --no-fund >&2
    bench=lighthouse_bench.mjs
    target=build/web/site
    shift
elif [ "${1:-}" = "--served" ]; then
    bench=served_bench.mjs
    target=build/web/site
    shift
fi
exec node "bench/web/$bench" "$@" "$target"
