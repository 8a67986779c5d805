#!/usr/bin/env bash
# Installs what is missing, builds the browser build into build-web/ and serves it at
# http://127.0.0.1:8080/ (Ctrl+C stops the server).
#   scripts/web.sh               build and serve
#   scripts/web.sh --build-only  build only
# The native build in build/ comes first: its tools make the glyphs and the data files the
# page embeds. The browser test (tests/web) runs on the result: npm --prefix tests/web test.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
case "${1:-}" in
  "") ;;
  --build-only) serve=0 ;;
  *) echo "usage: scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

extra=(emscripten python3)
command -v npm >/dev/null || extra+=(npm)  # a Node.js from elsewhere brings its own npm
scripts/install-deps.sh "${extra[@]}"
# Emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

jobs=$(nproc)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target botlab-sim
emcmake cmake -S src/hosts/web -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DBOTLAB_NATIVE_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j "$jobs"
ls -l build-web/index.html build-web/botlab.js build-web/botlab.wasm

if [ "$serve" = 1 ]; then
  echo "BotLab at http://127.0.0.1:8080/"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web
fi
