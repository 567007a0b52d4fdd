#!/usr/bin/env bash
# The tree's own checkers, run as tests:
#   lint.sh format CLANG_FORMAT SOURCE_DIR            every C++ file is as .clang-format has it
#   lint.sh tidy RUN_CLANG_TIDY SOURCE_DIR BUILD_DIR   every compiled file passes .clang-tidy
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[ $# -ge 3 ] || fail "usage: $0 format|tidy TOOL SOURCE_DIR [BUILD_DIR]"
mode=$1 tool=$2 src=$3
command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: install clang-format and clang-tidy, as deps.sh does"
cd "$src"
case $mode in
format)
    # The files git tracks: a build folder inside the tree (cmake -B b) holds generated C++ that
    # is not ours to format. Where there is no git, every C++ file outside build/.
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git ls-files '*.cpp' '*.h')
    else
        mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
    fi
    [ ${#files[@]} -gt 0 ] || fail "no C++ files found in $src"
    "$tool" --dry-run --Werror "${files[@]}" ||
        fail "the files above differ from .clang-format: run clang-format -i on them"
    echo "${#files[@]} files formatted as .clang-format has it"
    ;;
tidy)
    [ $# -eq 4 ] || fail "tidy needs the build folder with compile_commands.json"
    build=$4
    [ -f "$build/compile_commands.json" ] || fail "no compile_commands.json in $build"
    # The project's own sources only; what moc and the resource compiler generate is Qt's.
    "$tool" -p "$build" -quiet -j "$(nproc)" \
        "^$(pwd)/(scene|runtime|animation|app|assets|tools|tests|bench)/" ||
        fail "clang-tidy found the problems above"
    ;;
*)
    fail "unknown check $mode"
    ;;
esac
