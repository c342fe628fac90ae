#!/bin/sh
# Peak memory (VmHWM) of pyrelle-local after ten seconds in its window on the X display of
# $DISPLAY, beside a bare SDL window of the same size shown for as long, in the same run.
# Usage: bench/d3d8/peak_memory.sh [build directory, default build/release]
set -eu
build=$(cd "${1:-build/release}" && pwd)

peak() {
    (cd "$build/run" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$@" >/dev/null 2>&1) &
    pid=$!
    sleep 10
    awk '/^VmHWM/ { printf "%.1f MiB\n", $2 / 1024 }' "/proc/$pid/status"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

echo "pyrelle-local: $(peak ./pyrelle-local)"
echo "bare SDL window: $(peak "$build/bench/d3d8/bare_window")"
