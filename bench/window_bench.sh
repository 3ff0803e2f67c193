#!/bin/bash
# The window on a large package in a real X server (Xvfb), side by side with tavlo-cli
# stat, each measured by an event and never by polling:
#   mapped       seconds from launching the program until its main window, captioned
#                "Tavlo 1.2-[...]", is mapped (the X server's map event);
#   first paint  seconds from launching the start-up probe build of the program until
#                it reports the first paint of the loaded tree (its own line on
#                standard output, read as it comes), on the same X server;
#   stat         seconds of one tavlo-cli stat of the same package.
# The three alternate, round after round, so that all meet the same state of a noisy
# machine; medians of 5 rounds after one warm-up round. The figure that counts is the
# first paint against stat: the person sees the tree then (goal 1.3x).
#
# usage: bench/window_bench.sh BUILD_DIR PACKAGE_DIR
#   BUILD_DIR    a Release build with the benchmarks (-DTAVLO_BENCH=ON) holding src/tavlo,
#                src/tavlo-cli and bench/tavlo_startup_probe
#   PACKAGE_DIR  a package, e.g. made by make_package.py 1000000 DIR; it is only read
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR PACKAGE_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
package=$(cd "$2" && pwd)
runs=5
for tool in "$build/src/tavlo" "$build/src/tavlo-cli" "$build/bench/tavlo_startup_probe" Xvfb xev \
    xwininfo stdbuf; do
    command -v "$tool" > /dev/null || { echo "$0: $tool not found" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2> /dev/null
    [ -n "${xev_reader:-}" ] && kill "$xev_reader" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/program_folder.sh"
make_program_folder "$build/src/tavlo" "$build" "$package" "$work"
mkdir "$work/probe"
make_program_folder "$build/bench/tavlo_startup_probe" "$build" "$package" "$work/probe"
start_xvfb "$work"

# Map events of top-level windows, read as they come: no polling competes with the
# program for the processors.
exec 4< <(exec stdbuf -oL xev -root -event substructure 2> /dev/null)
xev_reader=$!

now() { echo "${EPOCHREALTIME/./}"; }  # microseconds, without a process
seconds() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1e6 }'; }

# Seconds from launch until the window with the loaded package's caption is mapped; the
# program is then ended.
time_window() {
    local start end line id
    while read -r -t 0.01 -u 4 line; do :; done  # events of earlier rounds
    start=$(now)
    XDG_RUNTIME_DIR=$work/runtime HOME=$work "$work/program/tavlo" > /dev/null 2>&1 &
    program=$!
    end=
    while [ -z "$end" ]; do
        if ! read -r -t 0.5 -u 4 line; then
            kill -0 "$program" 2> /dev/null || { echo "$0: the program ended early" >&2; exit 1; }
            continue
        fi
        [[ $line == MapNotify* ]] || continue
        local mapped
        mapped=$(now)
        read -r -u 4 line
        id=${line##*window }
        id=${id%%,*}
        xwininfo -id "$id" 2> /dev/null | grep -q 'Window id: [^ ]* "Tavlo 1\.2-\[' && end=$mapped
    done
    kill "$program"
    wait "$program" 2> /dev/null || true
    program=
    seconds $((end - start))
}

# Seconds from launch until the probe build reports its first paint of the loaded tree; it
# ends by itself right after.
time_first_paint() {
    local start end line
    start=$(now)
    exec 5< <(XDG_RUNTIME_DIR=$work/probe/runtime HOME=$work/probe \
        exec "$work/probe/program/tavlo" 2> /dev/null)
    end=
    while read -r -u 5 line; do
        if [[ $line == "first paint"* ]]; then
            end=$(now)
            break
        fi
    done
    exec 5<&-
    [ -n "$end" ] || { echo "$0: the probe ended without a first paint" >&2; exit 1; }
    seconds $((end - start))
}

time_stat() {
    local start end
    start=$(now)
    "$build/src/tavlo-cli" stat "$package" > /dev/null
    end=$(now)
    seconds $((end - start))
}

: > "$work/window"
: > "$work/paint"
: > "$work/stat"
for i in $(seq 0 "$runs"); do
    w=$(time_window)
    p=$(time_first_paint)
    s=$(time_stat)
    if [ "$i" -gt 0 ]; then
        echo "$w" >> "$work/window"
        echo "$p" >> "$work/paint"
        echo "$s" >> "$work/stat"
    fi
done

median() { sort -n "$1" | sed -n "$(((runs + 1) / 2))p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
window=$(median "$work/window")
paint=$(median "$work/paint")
stat=$(median "$work/stat")
verdict=$(awk -v r="$(ratio "$paint" "$stat")" 'BEGIN { print (r <= 1.3) ? "ok" : "MISSED" }')
echo "package: $package"
echo "tavlo-cli stat ${stat}s; window mapped ${window}s ($(ratio "$window" "$stat")x)," \
    "first paint of the tree ${paint}s ($(ratio "$paint" "$stat")x, <= 1.3x $verdict)"
