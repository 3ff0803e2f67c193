#!/bin/bash
# Loading and saving a large package with tavlo-cli, side by side with the sqlite3 tool
# doing the least the same job needs. Median of 5 runs each, after one warm-up round.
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

# Times one run of a command and adds its seconds and peak RSS to the samples of a name.
sample() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/one" "$@" > /dev/null
    cat "$work/one" >> "$work/samples.$name"
}

# The median seconds and the median peak RSS in MB of a name's samples.
median() {
    local samples=$work/samples.$1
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

# Each tavlo command runs right next to its sqlite3 counterpart, round after round, so
# that both meet the same state of a noisy machine. The first round only warms up.
copy_sql="ATTACH '$data' AS src; CREATE TABLE Data AS SELECT * FROM src.Data ORDER BY NodeAbsoluteIndex,FileIndex"
for i in $(seq 0 "$runs"); do
    [ "$i" -eq 1 ] && rm -f "$work"/samples.*
    sample stat "$cli" stat "$package"
    sample dump sqlite3 "$data" "select * from Data order by NodeAbsoluteIndex,FileIndex"
    sample resave "$cli" resave "$work/package"
    rm -f "$work/copy.mdb"
    sample copy sqlite3 "$work/copy.mdb" "$copy_sql"
done
read -r stat_s stat_mb < <(median stat)
read -r dump_s _ < <(median dump)
read -r resave_s _ < <(median resave)
read -r copy_s _ < <(median copy)

stat_ratio=$(ratio "$stat_s" "$dump_s")
resave_ratio=$(ratio "$resave_s" "$copy_s")
printf '%-34s %8s %8s %8s %s\n' "measure" "tavlo" "sqlite3" "ratio" "target"
printf '%-34s %7ss %7ss %8s <= 0.8x %s\n' "stat vs sorted dump" "$stat_s" "$dump_s" \
    "$stat_ratio" "$(verdict "$stat_ratio" 0.8)"
printf '%-34s %7ss %7ss %8s <= 1.5x %s\n' "resave vs sorted table copy" "$resave_s" "$copy_s" \
    "$resave_ratio" "$(verdict "$resave_ratio" 1.5)"
printf '%-34s %7sMB %17s < 300MB %s\n' "stat peak RSS" "$stat_mb" "" \
    "$(verdict "$stat_mb" 299)"
