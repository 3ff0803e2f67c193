#!/usr/bin/env bash
# Shows a data package in tavlo on a virtual screen and saves a picture of the screen.
#
#   scripts/screenshot.sh [--dark] PACKAGE_FOLDER OUT.png [SCALE]
#
# SCALE (for example 2) enlarges the program as on a high-density screen.
# --dark shows it as a desktop with a dark colour scheme does: the colours come from the
# desktop's settings (KDE's kdeglobals), drawn by the Fusion style.
# Environment:
#   TAVLO_BIN                 the executable (default: build/src/tavlo)
#   TAVLO_SCREENSHOT_TIMEOUT  seconds to wait for the main window (default: 60)
#   TAVLO_SCREENSHOT_SETTLE   seconds to let the window paint before the picture (default: 1)
#   TAVLO_WINDOW_TITLE        extended regular expression for the main window's caption
#                             (default: the caption "Tavlo 1.2-[folder]")
#   TAVLO_SCREENSHOT_KEYS     keys typed into the window before the picture, as xdotool
#                             names them (for example "Down Down Right")
# The program runs from a temporary program folder whose options name the package as the
# default package, with a temporary configuration folder, so the user's own settings (the
# window's placement among them) are neither read nor changed.
set -euo pipefail

usage() {
    echo "usage: $0 [--dark] PACKAGE_FOLDER OUT.png [SCALE]" >&2
    exit 2
}
dark=
if [[ ${1:-} == --dark ]]; then
    dark=1
    shift
fi
(($# == 2 || $# == 3)) || usage

repo=$(cd "$(dirname "$0")/.." && pwd)
package=$(realpath -e -- "$1") || { echo "No such package folder: $1" >&2; exit 1; }
[[ -d $package ]] || { echo "Not a folder: $package" >&2; exit 1; }
out_dir=$(realpath -e -- "$(dirname -- "$2")") || { echo "No folder for $2" >&2; exit 1; }
out="$out_dir/$(basename -- "$2")"
scale=${3:-}
if [[ -n $scale && ! $scale =~ ^[0-9]+([.][0-9]+)?$ ]]; then
    echo "SCALE must be a positive number: $scale" >&2
    exit 1
fi

bin=${TAVLO_BIN:-$repo/build/src/tavlo}
[[ -x $bin ]] || { echo "No executable at $bin (build it, or set TAVLO_BIN)" >&2; exit 1; }
keys=${TAVLO_SCREENSHOT_KEYS:-}
tools=(xvfb-run xwininfo import)
[[ -z $keys ]] || tools+=(xdotool)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

timeout_s=${TAVLO_SCREENSHOT_TIMEOUT:-60}
settle_s=${TAVLO_SCREENSHOT_SETTLE:-1}
[[ $timeout_s =~ ^[0-9]+$ ]] || { echo "TAVLO_SCREENSHOT_TIMEOUT must be whole seconds" >&2; exit 1; }
[[ $settle_s =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "TAVLO_SCREENSHOT_SETTLE must be seconds" >&2; exit 1; }
title=${TAVLO_WINDOW_TITLE:-'^Tavlo 1\.2-\['}

# The program folder: the executable with its icons and manual beside it, and the options
# file named after the executable.
program=$(mktemp -d "${TMPDIR:-/tmp}/tavlo-screenshot.XXXXXX")
trap 'rm -rf -- "$program"' EXIT
mkdir -p "$program/config"
bin_dir=$(dirname -- "$bin")
cp -- "$bin" "$program/tavlo"
if [[ -d $bin_dir/ico ]]; then cp -r -- "$bin_dir/ico" "$program/ico"; else cp -r -- "$repo/ico" "$program/ico"; fi
if [[ -d $bin_dir/manual ]]; then cp -r -- "$bin_dir/manual" "$program/manual"; fi
printf '[SYSTEM]\nsPathOfOpenDataBase=%s\nIMPORT_MODE=0\n' "$package" >"$program/tavlo.INI"

width=1280
height=800
if [[ -n $scale ]]; then
    width=$(awk -v w="$width" -v s="$scale" 'BEGIN { printf "%d", w * s }')
    height=$(awk -v h="$height" -v s="$scale" 'BEGIN { printf "%d", h * s }')
fi

# A dark colour scheme as KDE Plasma writes it; Qt reads it on a KDE desktop.
if [[ -n $dark ]]; then
    cat >"$program/config/kdeglobals" <<'EOF'
[General]
ColorScheme=BreezeDark

[KDE]
widgetStyle=Fusion

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177
ForegroundLink=29,153,243
ForegroundVisited=155,89,182

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177
EOF
fi

# Runs on the virtual display: start the program, wait for its main window to be mapped,
# type the keys, take the picture, and end the program whichever way this script ends.
inside_display() {
    local program=$1 out=$2 timeout_s=$3 settle_s=$4 title=$5 keys=$6
    # The program's own output is shown only when something goes wrong.
    "$program/tavlo" 2>"$program/tavlo.log" &
    local pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    local deadline=$((SECONDS + timeout_s)) id
    while :; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "tavlo ended before its main window appeared:" >&2
            cat "$program/tavlo.log" >&2
            return 1
        fi
        id=$(xwininfo -root -tree | grep -E "^ *0x[0-9a-f]+ \"" |
            sed -E 's/^ *(0x[0-9a-f]+) "(.*)": .*/\1 \2/' |
            while read -r wid name; do
                if [[ $name =~ $title ]]; then echo "$wid"; break; fi
            done)
        if [[ -n $id ]] && xwininfo -id "$id" | grep -q "Map State: IsViewable"; then break; fi
        if ((SECONDS >= deadline)); then
            import -window root "$out"
            echo "The main window did not appear within ${timeout_s}s; the screen as it was is in $out" >&2
            cat "$program/tavlo.log" >&2
            return 1
        fi
        sleep 0.2
    done
    if [[ -n $keys ]]; then
        sleep "$settle_s"
        # shellcheck disable=SC2086 # one word a key
        xdotool windowfocus --sync "$id" key --delay 100 $keys
    fi
    sleep "$settle_s"
    import -window root "$out"
}

export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME=$program/config
unset QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME
if [[ -n $dark ]]; then
    export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
else
    unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION
fi
if [[ -n $scale ]]; then export QT_SCALE_FACTOR=$scale; else unset QT_SCALE_FACTOR; fi
# The outer limit ends everything, the virtual display included, should the inner one hang.
timeout --kill-after=10 $((timeout_s + 90)) \
    xvfb-run -a -s "-screen 0 ${width}x${height}x24" \
    bash -c "$(declare -f inside_display)"'; inside_display "$@"' inside_display \
    "$program" "$out" "$timeout_s" "$settle_s" "$title" "$keys"
echo "Saved $out"
