#!/usr/bin/env bash
# Builds a release of u235 into DIST (dist/ unless given), in WORK (build/dist unless given):
#   u235_VERSION_ARCH.deb   the program, as a Debian package (what packaging/CMakeLists.txt makes)
#   u235.html               the browser edition, one self-contained page (web/build.sh)
#   u235-site.zip           the page's folder to serve, when web/build.sh makes one (site/)
#   SHA256SUMS              the checksums of the files above
# The same commit gives the same bytes wherever it is built: the time stamps are the commit's
# (SOURCE_DATE_EPOCH, unless already set), and no path of the source or the build stays in a file.
# A third argument, PAGE, names a folder where web/build.sh has already built this tree's page (the
# browser tests' build has, with their test page beside it): the release takes the page and its
# served folder from there instead of building them once more (the reproducibility test does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath -m "${1:-$root/dist}")
work=$(realpath -m "${2:-$root/build/dist}")
built_page=${3:+$(realpath -m "$3")}
# The presets are read from the folder cmake runs in.
cd "$root"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
        echo "release.sh: $root is not a git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
# zip and the Debian package's tar keep local times; one zone for every machine.
export TZ=UTC LC_ALL=C.UTF-8

# The program alone, in a cache of its own: no option of an earlier build lingers into a release.
# The source and the build folder are named by fixed names in what the compiler writes (file
# names in asserts, debug info before it is stripped); install does not build the tools and tests
# that the package does not carry.
program=$work/program
mkdir -p "$program"
map="-ffile-prefix-map=$root=/usr/src/u235 -ffile-prefix-map=$program=/usr/src/u235/build"
cmake --preset app --fresh -B "$program" -DCMAKE_CXX_FLAGS="$map" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$program/configure.log" 2>&1 || {
    cat "$program/configure.log" >&2
    exit 1
}
cmake --build "$program" -j"$(nproc)" --target u235 package_docs
rm -rf "$dist"
mkdir -p "$dist"
(cd "$program" && cpack -G DEB -B "$program/deb" >"$program/cpack.log") || {
    cat "$program/cpack.log" >&2
    exit 1
}
cp "$program"/deb/*.deb "$dist/"

# The browser edition, and its served folder where the page's build makes one.
if [ -n "$built_page" ]; then
    [ -f "$built_page/u235.html" ] || {
        echo "release.sh: no page in $built_page: build it with web/build.sh first" >&2
        exit 1
    }
    page=$built_page
else
    page=$work/web
    "$root/web/build.sh" "$page"
fi
cp "$page/u235.html" "$dist/u235.html"
if [ -d "$page/site" ]; then
    # Sorted names, the commit's time on every entry and fixed permissions.
    python3 - "$page/site" "$dist/u235-site.zip" <<'EOF'
import os, sys, time, zipfile

folder, target = sys.argv[1], sys.argv[2]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
names = sorted(os.path.relpath(os.path.join(top, name), folder)
               for top, _, files in os.walk(folder) for name in files)
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for name in names:
        entry = zipfile.ZipInfo("site/" + name, date_time=stamp)
        entry.external_attr = 0o644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(folder, name), "rb") as source:
            archive.writestr(entry, source.read())
EOF
fi

(
    cd "$dist"
    shopt -s nullglob
    sha256sum -- *.deb *.html *.zip >SHA256SUMS
)
echo "The release is in $dist:"
ls -l "$dist"
