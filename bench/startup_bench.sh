#!/bin/bash
# Start-up of the window on a large package: milliseconds from the start of main to the
# first paint of the loaded tree, and from launching the process until it has ended right
# after that paint; medians of 5 runs after one warm-up run. The program's start-up probe
# build (bench/tavlo_startup_probe, which reports that paint and ends there) runs
# offscreen from a copy of the program folder whose options name the package as default.
#
# usage: bench/startup_bench.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR PACKAGE_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
package=$(cd "$2" && pwd)
probe=$build/bench/tavlo_startup_probe
[ -x "$probe" ] || { echo "$0: no $probe (configure with -DTAVLO_BENCH=ON)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/program_folder.sh"
make_program_folder "$probe" "$build" "$package" "$work"

samples=$work/samples
walls=$work/walls
: > "$samples"
: > "$walls"
for i in 0 1 2 3 4 5; do
    start=$(date +%s%N)
    line=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime HOME=$work \
        timeout 120 "$work/program/tavlo" 2>/dev/null | grep '^first paint')
    end=$(date +%s%N)
    if [ "$i" -gt 0 ]; then
        echo "$line" | awk '{ print $3 }' >> "$samples"
        echo $(((end - start) / 1000000)) >> "$walls"
    fi
done
median() { sort -n "$1" | sed -n 3p; }
echo "first paint of the loaded window: median $(median "$samples") ms from main," \
    "$(median "$walls") ms from process start to exit after it (target < 2500 ms)"
