#!/usr/bin/env bash
# The tree's own checkers, run as tests (label lint):
#   lint.sh format CLANG_FORMAT SOURCE_DIR            every C++ file is as .clang-format has it
#   lint.sh tidy RUN_CLANG_TIDY SOURCE_DIR BUILD_DIR   every compiled file passes .clang-tidy
#   lint.sh tidy-web CLANG_TIDY SOURCE_DIR EMXX        so does the browser's front end, compiled
#                                                      for emscripten's sysroot
#   lint.sh shell SHELLCHECK SOURCE_DIR                every shell script passes shellcheck
#   lint.sh python PYFLAKES SOURCE_DIR                 every Python script passes pyflakes
#   lint.sh eslint ESLINT SOURCE_DIR CONFIG            every JavaScript file passes ESLint
#   lint.sh html HTML_VALIDATE SOURCE_DIR CONFIG [PAGE...]
#                                                      every HTML file passes html-validate, and so
#                                                      do the pages the build assembles
# Each fails when its tool is missing: a check that cannot run has not passed.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[ $# -ge 3 ] || fail "usage: $0 CHECK TOOL SOURCE_DIR [...]"
mode=$1 tool=$2 src=$3
command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is missing: install what deps.sh lists for the tests (npm among them), then build"
cd "$src"

# The files git tracks that match the patterns (all of them without a pattern): a build folder
# inside the tree (cmake -B b) holds generated files that are not ours to check. Where there is
# no git, every such file outside build/.
tracked() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- "$@"
        return
    fi
    local names=() pattern
    for pattern in "${@:-*}"; do
        names+=(${names[0]+-o} -path "./$pattern")
    done
    find . -path ./build -prune -o -type f \( "${names[@]}" \) -print | sed 's|^\./||'
}

# The tracked scripts of a language, by their extension or by the interpreter that their first
# line names (.ci/run has no .sh).
scripts() {
    local extension=$1 interpreter=$2 file
    while IFS= read -r file; do
        if [[ $file == *."$extension" ]] ||
            head -n 1 -- "$file" | grep -aqE "^#!.*[/ ]($interpreter)( |\$)"; then
            echo "$file"
        fi
    done < <(tracked)
}

case $mode in
format)
    mapfile -t files < <(tracked '*.cpp' '*.h')
    [ ${#files[@]} -gt 0 ] || fail "no C++ files found in $src"
    "$tool" --dry-run --Werror "${files[@]}" ||
        fail "the files above differ from .clang-format: run clang-format -i on them"
    echo "${#files[@]} files formatted as .clang-format has it"
    ;;
tidy)
    [ $# -eq 5 ] || fail "tidy needs the build folder with compile_commands.json and the folders"
    build=$4 folders=$5
    [ -f "$build/compile_commands.json" ] || fail "no compile_commands.json in $build"
    # The project's own sources in the folders named (a regular expression of paths from the top
    # of the tree); what moc and the resource compiler generate is Qt's.
    "$tool" -p "$build" -quiet -j "$(nproc)" "^$(pwd)/($folders)/" ||
        fail "clang-tidy found the problems above"
    ;;
tidy-web)
    [ $# -eq 4 ] || fail "tidy-web needs emscripten's em++"
    emxx=$4
    command -v "$emxx" >/dev/null 2>&1 || fail "$emxx is missing: install emscripten, as deps.sh does"
    mapfile -t files < <(tracked 'web/*.cpp')
    [ ${#files[@]} -gt 0 ] || fail "no C++ files found in $src/web"
    # em++ names the target, the sysroot (its libc++ and emscripten.h) and the defines it compiles
    # with; web/CMakeLists.txt adds the standard, exceptions and the core's include folders.
    read -ra cflags <<<"$("$emxx" --cflags)"
    [ ${#cflags[@]} -gt 0 ] || fail "$emxx --cflags gave no flags"
    # What the build writes: the catalogues' table, for the core's headers, and the page's calls
    # (web/page_calls.h), for the front end.
    generated=$(mktemp -d)
    trap 'rm -rf "$generated"' EXIT
    python3 core/language/catalogue.py --template po/u235.pot --cxx "$generated/language" \
        po/*.po || fail "the catalogues do not compile"
    python3 web/page_calls.py web/page_calls.txt --header "$generated/web/page_calls.h" ||
        fail "the page's calls do not compile"
    "$tool" -quiet "${files[@]}" -- "${cflags[@]}" -std=c++20 -fexceptions \
        -Icore -I"$generated" -I. || fail "clang-tidy found the problems above"
    echo "the browser's front end passes clang-tidy (${#files[@]} files)"
    ;;
shell)
    mapfile -t files < <(scripts sh '(ba|da)?sh')
    [ ${#files[@]} -gt 0 ] || fail "no shell scripts found in $src"
    # -x follows what a script sources (deps.sh), from the top of the tree as the scripts do.
    "$tool" -x -- "${files[@]}" || fail "shellcheck found the problems above"
    echo "${#files[@]} shell scripts pass shellcheck"
    ;;
python)
    mapfile -t files < <(scripts py 'python3?')
    [ ${#files[@]} -gt 0 ] || fail "no Python scripts found in $src"
    "$tool" "${files[@]}" || fail "pyflakes found the problems above"
    echo "${#files[@]} Python scripts pass pyflakes"
    ;;
eslint)
    [ $# -eq 4 ] || fail "eslint needs its configuration"
    mapfile -t files < <(tracked '*.js' '*.mjs' '*.cjs')
    [ ${#files[@]} -gt 0 ] || fail "no JavaScript files found in $src"
    # The configuration lies beside the packages it imports; its file patterns hold from here.
    "$tool" --config "$4" --max-warnings 0 -- "${files[@]}" || fail "ESLint found the problems above"
    echo "${#files[@]} JavaScript files pass ESLint"
    ;;
html)
    [ $# -ge 4 ] || fail "html needs its configuration"
    pages=("${@:5}")
    for page in "${pages[@]}"; do
        [ -f "$page" ] || fail "$page is missing: build first"
    done
    mapfile -t files < <(tracked '*.html')
    [ ${#files[@]} -gt 0 ] || fail "no HTML files found in $src"
    "$tool" --config "$4" --max-warnings 0 -- "${files[@]}" "${pages[@]}" ||
        fail "html-validate found the problems above"
    echo "$((${#files[@]} + ${#pages[@]})) HTML files pass html-validate"
    ;;
*)
    fail "unknown check $mode"
    ;;
esac
