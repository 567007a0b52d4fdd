#!/usr/bin/env bash
# Renders the icon's PNG sizes for the hicolor theme from icons/u235.svg. Run it after changing the
# SVG and commit the PNGs: building and installing need no renderer.
#   packaging/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/icons"
if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert is missing: install the Debian package librsvg2-bin"
    exit 1
fi
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width="$size" --height="$size" --output="${size}x${size}/u235.png" u235.svg
    echo "icons/${size}x${size}/u235.png"
done
