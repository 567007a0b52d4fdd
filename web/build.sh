#!/usr/bin/env bash
# Builds the browser edition with emscripten into one self-contained file, DIR/u235.html
# (build/web/u235.html unless a folder is given), and the same page served from a folder of its
# own, DIR/site/, with its manifest, icons and service worker (web/served.py): the folder to put on
# a web server for tablets. Further arguments go to CMake's configure step,
# e.g. -DU235_WEB_FAULT_PAGE=ON for the test page; they hold for that build only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}
[ $# -gt 0 ] && shift
# Debian's emscripten runs its JavaScript optimizer with the machine's node and takes acorn from
# Debian's node modules, which a node from elsewhere (such as the nodesource package) does not
# search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$out"

# CMake keeps every -D it was given in its cache, so a build with other options than the last one
# starts from a fresh cache: the test page of -DU235_WEB_FAULT_PAGE=ON must not linger into the
# next plain build. So does one whose cache was configured since by other hands. (A fresh cache
# every time would compile the front end and link the module again at every build.)
options=$out/u235-options
fresh=()
if [ -f "$out/CMakeCache.txt" ]; then
    if ! printf '%s\n' "$@" | cmp -s - "$options" || [ "$out/CMakeCache.txt" -nt "$options" ]; then
        fresh=(--fresh)
    fi
fi
# The configure step speaks only when it fails or warns.
log=$out/u235-configure.log
if ! emcmake cmake "${fresh[@]}" -S "$root/web" -B "$out" -DCMAKE_RULE_MESSAGES=OFF "$@" \
    >"$log" 2>&1; then
    cat "$log" >&2
    echo "web/build.sh: configuring the browser edition failed (log above, also in $log)" >&2
    exit 1
fi
if grep -q '^CMake Warning' "$log"; then
    cat "$log" >&2
fi
printf '%s\n' "$@" >"$options"

# The compiler's warnings and errors show; the progress lines do not (CMAKE_RULE_MESSAGES). This is
# a make of its own with its own jobs, also where a make runs this script (the tests' build does):
# it neither takes over the jobs of that make nor prints its directories.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build "$out" -j"$(nproc)"
