#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Tavlo.
set -euo pipefail
packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6svg6 libgl-dev
          libsqlite3-dev sqlite3 libsodium-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
          python3 xvfb xauth imagemagick x11-utils xdotool fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
