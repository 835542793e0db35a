#!/bin/sh
# Renders every page of the widget gallery to PNG files in a light and a dark
# palette under a virtual X server. Builds nothing: build widget_gallery first
# (cmake --build --preset asan --target widget_gallery).
# Usage: scripts/widget-screenshots.sh [outdir]   (default build/screenshots)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
outdir=${1:-"$root/build/screenshots"}
gallery=${WIDGET_GALLERY:-}
if [ -z "$gallery" ]; then
    for candidate in "$root/build/asan/tests/widget_gallery" "$root/build/dev/tests/widget_gallery" \
        "$root/build/release/tests/widget_gallery"; do
        if [ -x "$candidate" ]; then
            gallery=$candidate
            break
        fi
    done
fi
if [ -z "$gallery" ] || [ ! -x "$gallery" ]; then
    echo "widget-screenshots: widget_gallery is not built (or set WIDGET_GALLERY)" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "widget-screenshots: xvfb-run is missing (Debian: xvfb)" >&2
    exit 1
fi
mkdir -p "$outdir"
# The sanitizers of a debug build find leaks in the X libraries, not in ours.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$gallery" "$outdir"
