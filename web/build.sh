#!/usr/bin/env bash
# Builds the browser edition with emscripten into one self-contained file, DIR/u235.html
# (build/web/u235.html unless a folder is given). Further arguments go to CMake's configure step,
# e.g. -DU235_WEB_FAULT_PAGE=ON for the test page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}
[ $# -gt 0 ] && shift
# Debian's emscripten runs its JavaScript optimizer with the machine's node and takes acorn from
# Debian's node modules, which a node from elsewhere (such as the nodesource package) does not
# search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root/web" -B "$out" "$@" >/dev/null 2>&1 || emcmake cmake -S "$root/web" -B "$out" "$@"
cmake --build "$out" -j"$(nproc)" >/dev/null
