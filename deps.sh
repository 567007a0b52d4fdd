#!/usr/bin/env bash
# The Debian packages that building, running and testing u235 need. Sourced by run.sh and test.sh:
# installs what is missing when run as root, and otherwise prints the apt-get line and stops.
# The package lists are read by the scripts that source this file, which shellcheck cannot see
# from here (placed before the first command, this holds for the whole file):
# shellcheck disable=SC2034
# python3 compiles the catalogues of texts; fonttools cuts the embedded faces (Liberation Sans, and
# Noto Sans Arabic from fonts-noto-core for the Arabic letters) to the characters the window shows.
u235_packages_build=(cmake g++ make python3 pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation2
                     fonts-noto-core fonttools)
u235_packages_test=(clang-format clang-tidy libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
                    x11-apps x11-utils imagemagick dbus-daemon at-spi2-core python3-pyatspi
                    desktop-file-utils appstream dpkg-dev file libx11-dev libxdamage-dev valgrind reuse
                    lintian shellcheck pyflakes3 libglib2.0-bin)
# libglib2.0-bin compiles the GNOME setting the window test reads (glib-compile-schemas).
# bench/measure_run.sh splits the window's CPU by library with perf.
u235_packages_bench=(linux-perf)

u235_install() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# The browser edition: emscripten compiles the core, fonttools (with brotli for WOFF2) cuts the
# faces, libjpeg-turbo-progs re-encodes the picture and librsvg2-bin renders the served edition's
# icons; its tests drive Debian's Chromium, Firefox ESR and WebKitGTK (webkit2gtk-driver:
# WebKitWebDriver and MiniBrowser, in Xvfb), and poppler-utils rasterises the page printed to PDF.
u235_packages_web=(cmake make emscripten fonttools python3-brotli libjpeg-turbo-progs fonts-liberation2
                   fonts-noto-core librsvg2-bin)
u235_packages_web_test=(chromium firefox-esr webkit2gtk-driver xvfb poppler-utils)

# A release (packaging/release.sh): dpkg-shlibdeps names the package's dependencies, and the
# commit's time is git's.
u235_packages_release=(dpkg-dev git)

# npm for the browser edition's tests. A nodejs from outside Debian (nodesource's) brings its own
# npm and conflicts with Debian's, which would replace that nodejs by an older one: Debian's npm
# is installed only where no npm is found.
u235_install_npm() {
    command -v npm >/dev/null 2>&1 || u235_install npm
}
