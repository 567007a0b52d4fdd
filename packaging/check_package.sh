#!/usr/bin/env bash
# The packaging tests.
#   check_package.sh validate-desktop DESKTOP_FILE_VALIDATE FILE
#       the launcher passes desktop-file-validate without an error or a warning (hints are shown)
#   check_package.sh install CMAKE BUILD_DIR "ICON_SIZES" APP_ID
#       `cmake --install` into a scratch DESTDIR installs exactly the expected files, and they work
#       together: the launcher starts the installed program, its icon is there in every size
#   check_package.sh deb CPACK BUILD_DIR "ICON_SIZES" APP_ID OUT_DIR
#       `cpack -G DEB` builds a package of the same files that depends on the Qt 6 runtime and
#       whose changelog names its version; the package stays in OUT_DIR for lintian
#   check_package.sh lintian LINTIAN OUT_DIR
#       lintian finds no error and no warning in that package (info tags are shown)
#   check_package.sh reuse REUSE SOURCE_DIR
#       `reuse lint` finds a licence and a copyright for every file of the tree
#   check_package.sh reproducible SOURCE_DIR WORK_DIR PAGE_DIR
#       two releases (packaging/release.sh) of the tree, built in two folders of different names
#       and depths, hold the same files with the same bytes: one of the tree where it stands, with
#       the page that its build has made in PAGE_DIR, one of a copy of the tree, built whole
set -euo pipefail

fail() {
    echo "FAIL: $*"
    exit 1
}

mode=${1:-}
shift || true

# find_program leaves a name ending in -NOTFOUND-install-it-with-deps.sh for a missing tool.
need_tool() {
    [ -x "$1" ] || command -v "$1" >/dev/null ||
        fail "$2 is not installed ($1): install the Debian package $2, as deps.sh does"
}

if [ "$mode" = reuse ]; then
    [ $# -eq 2 ] || fail "usage: $0 reuse REUSE SOURCE_DIR"
    need_tool "$1" reuse
    "$1" --root "$2" lint || fail "reuse lint finds files without licence or copyright"
    exit 0
fi

if [ "$mode" = reproducible ]; then
    [ $# -eq 3 ] || fail "usage: $0 reproducible SOURCE_DIR WORK_DIR PAGE_DIR"
    source=$1 work=$2 page=$3
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct) || fail "$source is not a git checkout"
    export SOURCE_DATE_EPOCH
    rm -rf -- "$work"
    # The first release is of the tree where it stands. Its page is the one the tests' build has
    # already made from the tree (in PAGE_DIR, with the browser tests' page beside it), which spares
    # building the page, the longest part of a release, a third time; the program is built afresh
    # in WORK_DIR, as a release builds it.
    mkdir -p "$work/a"
    "$source/packaging/release.sh" "$work/a/dist" "$work/a/build" "$page" >"$work/a.log" 2>&1 &
    builds=($!)
    # The second is of a copy of the tree as it stands, uncommitted changes and new files
    # included, nothing it ignores, at another depth under another name: built whole, the page
    # included.
    files=()
    while IFS= read -r -d '' file; do
        [ -e "$source/$file" ] && files+=("$file")
    done < <(git -C "$source" ls-files -z --cached --others --exclude-standard)
    copy=$work/b/elsewhere/u235-copy
    mkdir -p "$copy"
    tar -C "$source" -cf - -- "${files[@]}" | tar -C "$copy" -xf -
    # Side by side with the first: each has steps that keep one core busy at most (configuring,
    # linking, the page's optimiser), which the other's compiling fills.
    "$copy/packaging/release.sh" "$copy/dist" "$copy/build/dist" >"$work/b.log" 2>&1 &
    builds+=($!)
    # Both are waited for, so that neither outlives a failure of the other.
    places=("$source" "$copy") logs=("$work/a.log" "$work/b.log")
    failed=()
    for i in "${!builds[@]}"; do
        if wait "${builds[i]}"; then
            echo "ok   a release built in ${places[i]}"
        else
            echo "the release in ${places[i]} failed:"
            tail -n 40 "${logs[i]}"
            failed+=("${places[i]}")
        fi
    done
    [ ${#failed[@]} -eq 0 ] || fail "a release failed: ${failed[*]}"
    first=$work/a/dist second=$copy/dist
    (cd "$first" && ls) >"$work/first" && (cd "$second" && ls) >"$work/second"
    diff -u "$work/first" "$work/second" || fail "the two releases hold different files"
    for pattern in '.*\.deb' u235.html SHA256SUMS; do
        grep -qx "$pattern" "$work/first" ||
            fail "a release lacks $pattern: it holds $(tr '\n' ' ' <"$work/first")"
    done
    (cd "$first" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
    differ=0
    while read -r name; do
        if ! cmp -s "$first/$name" "$second/$name"; then
            echo "differs: $name"
            differ=1
        fi
    done <"$work/first"
    [ $differ -eq 0 ] || fail "two builds of the same tree give different bytes"
    echo "ok   both releases hold the same bytes: $(tr '\n' ' ' <"$work/first")"
    rm -rf -- "$work"
    exit 0
fi

if [ "$mode" = lintian ]; then
    [ $# -eq 2 ] || fail "usage: $0 lintian LINTIAN OUT_DIR"
    need_tool "$1" lintian
    debs=("$2"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no single .deb in $2: ${debs[*]}"
    # The tests run as root in CI, and lintian will not unless told.
    as_root=()
    [ "$(id -u)" -eq 0 ] && as_root=(--allow-root)
    status=0
    out=$("$1" "${as_root[@]}" --display-info --fail-on error,warning "${debs[0]}" 2>&1) || status=$?
    [ -n "$out" ] && echo "$out"
    [ $status -eq 0 ] || fail "lintian rejects $(basename "${debs[0]}") (exit status $status)"
    if grep -Eq '^[EW]: ' <<<"$out"; then
        fail "lintian reports errors or warnings"
    fi
    echo "ok   lintian finds no error and no warning in $(basename "${debs[0]}")"
    exit 0
fi

if [ "$mode" = validate-desktop ]; then
    validate=$1 file=$2
    out=$("$validate" "$file" 2>&1) || fail "desktop-file-validate rejects $file:"$'\n'"$out"
    [ -n "$out" ] && echo "$out"
    if grep -Eq ': (error|warning):' <<<"$out"; then
        fail "desktop-file-validate warns about $file"
    fi
    echo "ok   $file is a valid desktop entry"
    exit 0
fi

[ $# -ge 4 ] || fail "usage: $0 install|deb TOOL BUILD_DIR ICON_SIZES APP_ID [OUT_DIR]"
tool=$1 build=$2 sizes=$3 app_id=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected() {
    echo usr/bin/u235
    echo usr/share/applications/u235.desktop
    echo "usr/share/metainfo/$app_id.metainfo.xml"
    echo usr/share/icons/hicolor/scalable/apps/u235.svg
    echo usr/share/doc/u235/copyright
    echo usr/share/doc/u235/changelog.gz
    echo usr/share/man/man1/u235.1.gz
    echo usr/share/man/de/man1/u235.1.gz
    for size in $sizes; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/u235.png"
    done
}

# Width and height from a PNG's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                                $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# The installed files as a whole, rooted at $1.
check_tree() {
    local root=$1
    (cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/found"
    expected | sort >"$work/expected"
    if ! diff -u "$work/expected" "$work/found"; then
        fail "the installed files differ from the expected ones (- missing, + unexpected)"
    fi
    echo "ok   exactly the $(wc -l <"$work/expected") expected files are installed"

    [ -x "$root/usr/bin/u235" ] || fail "usr/bin/u235 is not executable"
    file -b "$root/usr/bin/u235" | grep -q ELF || fail "usr/bin/u235 is not a program"

    local desktop="$root/usr/share/applications/u235.desktop"
    grep -qx 'Exec=u235' "$desktop" || fail "the launcher does not start u235"
    grep -qx 'Icon=u235' "$desktop" || fail "the launcher's icon is not u235"
    grep -qx 'Name=Die Grundlagen des Zerfalls' "$desktop" || fail "the launcher's name is wrong"
    grep -qx 'Categories=Education;Science;Physics;' "$desktop" || fail "wrong categories"
    grep -q '<launchable type="desktop-id">u235.desktop</launchable>' \
        "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
        fail "the metainfo does not point at u235.desktop"
    grep -q "<id>$app_id</id>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
        fail "the metainfo's file name and its ID differ"
    echo "ok   the launcher starts u235 with the icon u235, and the metainfo points at it"

    for size in $sizes; do
        local png="$root/usr/share/icons/hicolor/${size}x${size}/apps/u235.png"
        [ "$(png_size "$png")" = "${size}x${size}" ] ||
            fail "${size}x${size}/apps/u235.png is $(png_size "$png")"
    done
    echo "ok   every PNG icon has the size its folder names"
}

case "$mode" in
install)
    DESTDIR="$work/root" "$tool" --install "$build" --prefix /usr >"$work/log" 2>&1 ||
        fail "cmake --install failed:"$'\n'"$(cat "$work/log")"
    check_tree "$work/root"
    ;;
deb)
    [ $# -eq 5 ] || fail "usage: $0 deb CPACK BUILD_DIR ICON_SIZES APP_ID OUT_DIR"
    out=$5
    rm -rf -- "$out/_CPack_Packages" "$out"/*.deb
    (cd "$work" && "$tool" -G DEB --config "$build/CPackConfig.cmake" -B "$out") \
        >"$work/log" 2>&1 || fail "cpack failed:"$'\n'"$(cat "$work/log")"
    debs=("$out"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
    deb=${debs[0]}
    echo "ok   cpack made $(basename "$deb")"
    dpkg-deb --extract "$deb" "$work/root"
    check_tree "$work/root"
    depends=$(dpkg-deb --field "$deb" Depends)
    echo "     Depends: $depends"
    for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
        tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$package" ||
            fail "the package does not depend on $package"
    done
    echo "ok   it depends on the Qt 6 runtime and the C++ runtime"
    [ "$(dpkg-deb --field "$deb" Package)" = u235 ] || fail "the package is not called u235"
    version=$(dpkg-deb --field "$deb" Version)
    gzip -dc "$work/root/usr/share/doc/u235/changelog.gz" >"$work/changelog"
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$logged" = "$version" ] ||
        fail "the package is version $version, its changelog's latest entry $logged"
    echo "ok   the changelog's latest entry is version $version"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
