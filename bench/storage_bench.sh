#!/bin/bash
# Loading and saving a large package with tavlo-cli, side by side with the sqlite3 tool
# doing the least the same job needs. Median of 5 runs each, after one warm-up run.
#
# usage: bench/storage_bench.sh BUILD_DIR PACKAGE_DIR
#   BUILD_DIR    a Release build holding src/tavlo-cli
#   PACKAGE_DIR  a package, e.g. made by make_package.py 1000000 DIR; it is only read:
#                the save runs on a copy
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR PACKAGE_DIR" >&2
    exit 2
fi
cli=$1/src/tavlo-cli
package=$(cd "$2" && pwd)
data=$package/Tavlo/Data.mdb
runs=5
for tool in "$cli" /usr/bin/time sqlite3; do
    command -v "$tool" > /dev/null || { echo "$0: $tool not found" >&2; exit 2; }
done
[ -f "$data" ] || { echo "$0: no package in $package" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$package" "$work/package"

# Runs a command (after an optional preparing command, not timed) once to warm up and
# then $runs times; prints the median seconds and the median peak RSS in MB.
measure() {
    local prepare=$1
    shift
    local samples=$work/samples
    : > "$samples"
    for i in $(seq 0 "$runs"); do
        eval "$prepare"
        /usr/bin/time -f "%e %M" -o "$work/one" "$@" > /dev/null
        [ "$i" -gt 0 ] && cat "$work/one" >> "$samples"
    done
    local middle=$(((runs + 1) / 2))
    local seconds rss
    seconds=$(cut -d' ' -f1 "$samples" | sort -n | sed -n "${middle}p")
    rss=$(cut -d' ' -f2 "$samples" | sort -n | sed -n "${middle}p")
    echo "$seconds $((rss / 1024))"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v != "n/a" && v <= limit) ? "ok" : "MISSED" }'; }

echo "package: $package ($(sqlite3 "$data" 'select count(*) from Data') rows," \
    "$(wc -l < "$package/Tavlo/TData.fam") nodes)"

read -r stat_s stat_mb < <(measure : "$cli" stat "$package")
read -r dump_s _ < <(measure : sqlite3 "$data" \
    "select * from Data order by NodeAbsoluteIndex,FileIndex")
read -r resave_s _ < <(measure : "$cli" resave "$work/package")
read -r copy_s _ < <(measure "rm -f '$work/copy.mdb'" sqlite3 "$work/copy.mdb" \
    "ATTACH '$data' AS src; CREATE TABLE Data AS SELECT * FROM src.Data ORDER BY NodeAbsoluteIndex,FileIndex")

stat_ratio=$(ratio "$stat_s" "$dump_s")
resave_ratio=$(ratio "$resave_s" "$copy_s")
printf '%-34s %8s %8s %8s %s\n' "measure" "tavlo" "sqlite3" "ratio" "target"
printf '%-34s %7ss %7ss %8s <= 0.8x %s\n' "stat vs sorted dump" "$stat_s" "$dump_s" \
    "$stat_ratio" "$(verdict "$stat_ratio" 0.8)"
printf '%-34s %7ss %7ss %8s <= 1.5x %s\n' "resave vs sorted table copy" "$resave_s" "$copy_s" \
    "$resave_ratio" "$(verdict "$resave_ratio" 1.5)"
printf '%-34s %7sMB %17s < 300MB %s\n' "stat peak RSS" "$stat_mb" "" \
    "$(verdict "$stat_mb" 299)"
