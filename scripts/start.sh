#!/usr/bin/env bash
# Installs, builds and starts tavlo on its default package (the program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLO_BENCH=OFF -DTAVLO_TESTS=OFF
cmake --build build -j"$(nproc)" --target tavlo tavlo-cli
# The program folder is the default package; give a new build an empty one.
[ -e build/src/Tavlo/TData.fam ] || ./build/src/tavlo-cli new build/src
exec ./build/src/tavlo
