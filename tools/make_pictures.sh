#!/usr/bin/env bash
# Regenerates the README's pictures from the program itself: the moments of a run that
# docs/pictures/moments.json lists, as PNG (docs/pictures/*.png), and the whole run as an animated
# GIF, half size (docs/pictures/run.gif).
# Needs a build with the tools (cmake --preset release && cmake --build --preset release) and
# ImageMagick for the GIF.
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-build/release/tools/render_frames/render_frames}
[ -x "$render" ] || { echo "no $render: build the release preset first"; exit 1; }
out=docs/pictures
mkdir -p "$out"
"$render" "$out" --shots
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$render" "$frames" --fps 10
convert -delay 10 -loop 0 "$frames"/frame_*.png -resize 50% -layers Optimize "$out/run.gif"
ls -l "$out"
