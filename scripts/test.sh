#!/usr/bin/env bash
# Installs, builds and runs every test twice: a plain build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Both precompile the common headers,
# which takes a third off each build; a developer's build without them still finds a file
# that forgot an include.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLO_BENCH=OFF -DTAVLO_PRECOMPILED_HEADERS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAVLO_SANITIZE=ON -DTAVLO_BENCH=OFF \
    -DTAVLO_PRECOMPILED_HEADERS=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
