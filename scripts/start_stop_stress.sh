#!/bin/bash
# Starts and ends the program many times in a row on one package under Xvfb, ending it
# each round another way: Exit from the File menu, closing the window, SIGTERM at a random
# moment (often during the load), and a second start during the first one's load. Meant
# for a sanitizer build (build-sanitize); a round fails on a signal, a sanitizer report or
# a hang, and its output is kept in a folder under /tmp.
#
# usage: scripts/start_stop_stress.sh BUILD_DIR PACKAGE_DIR [ROUNDS]
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR PACKAGE_DIR [ROUNDS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
package=$(cd "$2" && pwd)
rounds=${3:-100}
here=$(cd "$(dirname "$0")" && pwd)
for tool in "$build/src/tavlo" Xvfb xdotool xwininfo python3; do
    command -v "$tool" > /dev/null || { echo "$0: $tool not found" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
    pkill -KILL -f "$work/program/tavlo" 2> /dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$here/program_folder.sh"
make_program_folder "$build/src/tavlo" "$build" "$package" "$work"
kept=$(mktemp -d /tmp/tavlo-stress.XXXXXX)  # the output of failed rounds
start_xvfb "$work"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}

# The id of the main window once it shows the loaded package; empty after the timeout.
main_window() {
    local waited=0
    while [ "$waited" -lt 1200 ]; do
        local id
        id=$(xwininfo -root -children 2> /dev/null | awk '/"Tavlo 1\.2-\[/ { print $1; exit }')
        if [ -n "$id" ] && xwininfo -id "$id" 2> /dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Waits up to two minutes for a process to end; sets status to its status, or "hang".
wait_for_end() {
    local pid=$1
    for _ in $(seq 1200); do
        if ! kill -0 "$pid" 2> /dev/null; then
            wait "$pid"
            status=$?
            return
        fi
        sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    status=hang
}

exit_by_menu() {
    local id=$1
    xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key x
}

failures=0
for round in $(seq 1 "$rounds"); do
    mode=$(((round - 1) % 4))
    log=$work/round.log
    "$work/program/tavlo" > "$log" 2>&1 &
    pid=$!
    case $mode in
        0) how="Exit"
           id=$(main_window)
           [ -n "$id" ] && exit_by_menu "$id" ;;
        1) how="close"
           id=$(main_window)
           [ -n "$id" ] && python3 "$here/close_window.py" "$id"
           # Closing may only hide the window in the notification area.
           sleep 2
           kill -0 "$pid" 2> /dev/null && kill -TERM "$pid" ;;
        2) delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", r % 400 / 100 }')
           how="SIGTERM after ${delay}s"
           sleep "$delay"
           kill -TERM "$pid" ;;
        3) delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 0.2 + r % 200 / 100 }')
           how="second start after ${delay}s"
           sleep "$delay"
           "$work/program/tavlo" >> "$log" 2>&1
           second=$?
           [ "$second" -eq 0 ] || how="$how (the second ended with $second)"
           id=$(main_window)
           [ -n "$id" ] && exit_by_menu "$id" ;;
    esac
    wait_for_end "$pid"
    # SIGTERM's own status is expected where it was sent; other signals and reports fail.
    bad=
    case $status in
        0) ;;
        143) [ "$mode" -eq 1 ] || [ "$mode" -eq 2 ] || bad="ended by SIGTERM" ;;
        hang) bad="did not end" ;;
        *) bad="ended with status $status" ;;
    esac
    grep -q "Sanitizer\|runtime error" "$log" && bad="${bad:+$bad, }sanitizer report"
    if [ -n "$bad" ]; then
        failures=$((failures + 1))
        cp "$log" "$kept/round-$round.log"
        echo "round $round ($how): $bad"
    else
        echo "round $round ($how): ok"
    fi
done
echo "$failures of $rounds rounds failed"
if [ "$failures" -gt 0 ]; then
    echo "their output: $kept"
else
    rmdir "$kept"
fi
[ "$failures" -eq 0 ]
