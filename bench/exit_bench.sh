#!/bin/bash
# How long the program takes to end after Exit, on a large package in a real X server
# (Xvfb). Two cases, each the median of 5 rounds after one warm-up round:
#   unchanged  nothing changed, so no save prompt: from the key that picks File > Exit
#              until the process has gone;
#   saved      a node renamed, Exit, Yes at the save prompt: from Yes until the window has
#              gone (the save), and from then until the process has gone (the goal: 0.5 s).
# Each saved round works on a fresh copy of the package, which is never written itself.
#
# usage: bench/exit_bench.sh BUILD_DIR PACKAGE_DIR [EXECUTABLE]
#   BUILD_DIR    a Release build holding src/tavlo (and its icons)
#   PACKAGE_DIR  a package, e.g. made by make_package.py 1000000 DIR
#   EXECUTABLE   another build of the program to time instead of BUILD_DIR's
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 BUILD_DIR PACKAGE_DIR [EXECUTABLE]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
source_package=$(cd "$2" && pwd)
executable=${3:-$build/src/tavlo}
runs=5
for tool in "$executable" Xvfb xdotool xwininfo; do
    command -v "$tool" > /dev/null || { echo "$0: $tool not found" >&2; exit 2; }
done

work=$(mktemp -d)
package=$work/package
xvfb=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/program_folder.sh"
make_program_folder "$executable" "$build" "$package" "$work"
start_xvfb "$work"

now() { echo "${EPOCHREALTIME/./}"; }  # microseconds, without a process
seconds() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1e6 }'; }

# Starts the program on a fresh copy of the package; sets window to its main window.
start_program() {
    rm -rf "$package"
    cp -r "$source_package" "$package"
    XDG_RUNTIME_DIR=$work/runtime HOME=$work "$work/program/tavlo" > /dev/null 2>&1 &
    program=$!
    window=$(xdotool search --sync --onlyvisible --name '^Tavlo 1\.2-\[' | head -n 1)
    xdotool windowfocus --sync "$window"
}

# Waits until a window of the program other than the main window shows (a menu, a box).
wait_for_another_window() {
    until xdotool search --onlyvisible --pid "$program" 2> /dev/null | grep -qv "^$window\$"; do
        sleep 0.02
    done
}

open_exit() {
    xdotool key --window "$window" alt+f
    wait_for_another_window
}

wait_for_end() {
    while kill -0 "$program" 2> /dev/null; do sleep 0.005; done
    wait "$program" 2> /dev/null || true
    program=
}

time_unchanged() {
    local start
    start_program
    open_exit
    start=$(now)
    xdotool key x
    wait_for_end
    seconds $(($(now) - start))
}

time_saved() {
    local start gone
    start_program
    xdotool key F2
    sleep 0.3
    xdotool type "renamed $RANDOM"
    xdotool key Return
    sleep 0.3
    open_exit
    xdotool key x
    sleep 0.3
    wait_for_another_window
    start=$(now)
    xdotool key alt+y
    while xwininfo -id "$window" 2> /dev/null | grep -q IsViewable; do sleep 0.005; done
    gone=$(now)
    wait_for_end
    echo "$(seconds $((gone - start))) $(seconds $(($(now) - gone)))"
}

: > "$work/unchanged"
: > "$work/save"
: > "$work/saved"
for i in $(seq 0 "$runs"); do
    u=$(time_unchanged)
    read -r s e < <(time_saved)
    if [ "$i" -gt 0 ]; then
        echo "$u" >> "$work/unchanged"
        echo "$s" >> "$work/save"
        echo "$e" >> "$work/saved"
    fi
done

median() { sort -n "$1" | sed -n "$(((runs + 1) / 2))p"; }
all() { sort -n "$1" | tr '\n' ' '; }
verdict=$(awk -v m="$(median "$work/saved")" 'BEGIN { print (m <= 0.5) ? "ok" : "MISSED" }')
echo "package: $source_package"
echo "unchanged: Exit to process gone $(all "$work/unchanged")s, median $(median "$work/unchanged")s"
echo "saved: Yes to window gone (the save) median $(median "$work/save")s;" \
    "window gone to process gone $(all "$work/saved")s, median $(median "$work/saved")s" \
    "(<= 0.5s $verdict)"
