#!/bin/bash
# The window on a large package in a real X server (Xvfb), side by side with tavlo-cli
# stat: seconds from launching the program until its main window, captioned
# "Tavlo 1.2-[...]", is mapped, and seconds of one stat of the same package.
# The two alternate, round after round, so that both meet the same state of a noisy
# machine; medians of 5 rounds after one warm-up round.
#
# usage: bench/window_bench.sh BUILD_DIR PACKAGE_DIR
#   BUILD_DIR    a Release build holding src/tavlo and src/tavlo-cli
#   PACKAGE_DIR  a package, e.g. made by make_package.py 1000000 DIR; it is only read
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR PACKAGE_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
package=$(cd "$2" && pwd)
runs=5
for tool in "$build/src/tavlo" "$build/src/tavlo-cli" Xvfb xev xwininfo stdbuf; do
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

time_stat() {
    local start end
    start=$(now)
    "$build/src/tavlo-cli" stat "$package" > /dev/null
    end=$(now)
    seconds $((end - start))
}

: > "$work/window"
: > "$work/stat"
for i in $(seq 0 "$runs"); do
    w=$(time_window)
    s=$(time_stat)
    if [ "$i" -gt 0 ]; then
        echo "$w" >> "$work/window"
        echo "$s" >> "$work/stat"
    fi
done

median() { sort -n "$1" | sed -n "$(((runs + 1) / 2))p"; }
window=$(median "$work/window")
stat=$(median "$work/stat")
ratio=$(awk -v a="$window" -v b="$stat" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? "ok" : "MISSED" }')
echo "package: $package"
echo "window shown in Xvfb ${window}s, tavlo-cli stat ${stat}s: ratio $ratio (<= 1.5x $verdict)"
