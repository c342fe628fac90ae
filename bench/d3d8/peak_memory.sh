#!/bin/sh
# Peak memory (VmHWM) of pyrelle-local after ten seconds in its window on the X display of
# $DISPLAY, beside a bare SDL window of the same size shown for as long, in the same run.
# Usage: bench/d3d8/peak_memory.sh [build directory, default build/release]
set -eu
build=$(cd "${1:-build/release}" && pwd)

# Both programs, before anything is measured: the build of ./play leaves the benchmarks out.
for program in "$build/run/pyrelle-local" "$build/bench/d3d8/bare_window"; do
    if [ ! -x "$program" ]; then
        echo "peak_memory.sh: $program is missing. The build of ./play leaves the benchmarks" \
             "out; build them with: cmake -S . -B $build -DPYRELLE_BENCH=ON &&" \
             "cmake --build $build --target pyrelle-local bare_window (Google Benchmark comes" \
             "with scripts/install-deps test), or measure the build of ./test:" \
             "bench/d3d8/peak_memory.sh build/test" >&2
        exit 1
    fi
done

# The figure of a program that still runs after ten seconds; a program that ended before has
# nothing to measure, and what it said is shown.
peak() {
    errors=$(mktemp)
    (cd "$build/run" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$@" >/dev/null 2>"$errors") &
    pid=$!
    sleep 10
    if ! figure=$(awk '/^VmHWM/ { printf "%.1f MiB\n", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null) ||
        [ -z "$figure" ]; then
        echo "peak_memory.sh: $1 ended within ten seconds; it said:" >&2
        cat "$errors" >&2
        rm -f "$errors"
        return 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -f "$errors"
    echo "$figure"
}

local_peak=$(peak ./pyrelle-local)
bare_peak=$(peak "$build/bench/d3d8/bare_window")
echo "pyrelle-local: $local_peak"
echo "bare SDL window: $bare_peak"
