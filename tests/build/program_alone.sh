#!/usr/bin/env bash
# The program alone configures on a machine without the tools of the tests, the browser edition
# and the benchmarks.
#   program_alone.sh CMAKE SOURCE_DIR FULL_CACHE
# configures SOURCE_DIR with the default options in a scratch folder, with a PATH that holds
# every program of this one but emscripten's, node's, npm's, the browsers' and pdftoppm; then
# reads its cache. find_program, find_path, find_library and find_package leave an entry there
# for each lookup, found or not, and a lookup that finds nothing is the only way a missing tool or
# library can stop a configure (a program run by its bare name would already have failed with the
# PATH above). So no entry for one of them means its absence could not have mattered: libxdamage-
# dev and GoogleTest are proven absent-proof the same way, without having to uninstall them.
# FULL_CACHE, the cache of a build with every part on, must have an entry for each of them: it
# shows that the names looked for are the ones those lookups leave.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 CMAKE SOURCE_DIR FULL_CACHE"; exit 1; }
cmake=$1 source=$2 full=$3

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hidden='^(emcc|em\+\+|emcmake|emconfigure|emmake|emar|emranlib|emrun|node|nodejs|npm|npx|chromium|firefox|firefox-esr|pdftoppm)$'
mkdir "$work/bin"
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
    [ -d "$folder" ] || continue
    for program in "$folder"/*; do
        name=${program##*/}
        [[ -x $program && ! -d $program && ! $name =~ $hidden && ! -e $work/bin/$name ]] || continue
        ln -s "$program" "$work/bin/$name"
    done
done

if ! PATH=$work/bin "$cmake" -S "$source" -B "$work/build" >"$work/log" 2>&1; then
    cat "$work/log"
    fail "the program alone does not configure without the tools of the tests"
fi
echo "ok   the program alone configures with a PATH without emscripten, node, npm, the browsers and pdftoppm"

# What each missing part's lookup leaves in the cache: its entry's name or the path it found.
lookups=(emcmake 'em\+\+' node npm chromium firefox pdftoppm Xdamage benchmark GTest)
entries() {
    grep -Ev '^(//|#|$)' "$1" | grep -Ei "$2" || true
}
for lookup in "${lookups[@]}"; do
    [ -n "$(entries "$full" "$lookup")" ] ||
        fail "the cache of a build with every part, $full, has no entry matching $lookup"
    found=$(entries "$work/build/CMakeCache.txt" "$lookup")
    [ -z "$found" ] || fail "the program alone looks for $lookup:"$'\n'"$found"
done
echo "ok   its configure looks for none of: ${lookups[*]//\\/}"
