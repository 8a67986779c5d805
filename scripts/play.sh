#!/usr/bin/env bash
# Installs what is missing, builds BotLab and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target botlab
cd build && exec ./botlab
