#!/usr/bin/env bash
# Installs what is missing, builds the browser build into build-web/ (the site alone in
# build-web/site/) and serves the site at http://127.0.0.1:8080/ (Ctrl+C stops the server).
#   scripts/web.sh               build and serve
#   scripts/web.sh --port N      build and serve on port N
#   scripts/web.sh --build-only  build only
# Every answer says Cache-Control: no-cache, so the browser asks again (a cheap 304 when
# nothing changed) and a rebuild reaches it at the next load.
# The native build in build/ comes first: its tools make the glyphs and the data files the
# page embeds. The browser test (tests/web) runs on the result: npm --prefix tests/web test.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8080
usage() { echo "usage: scripts/web.sh [--build-only | --port N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port)
      [ $# -ge 2 ] || usage
      port=$2
      shift
      ;;
    --port=*) port=${1#--port=} ;;
    *) usage ;;
  esac
  shift
done
case "$port" in '' | *[!0-9]*) usage ;; esac
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then usage; fi

extra=(emscripten python3)
command -v npm >/dev/null || extra+=(npm)  # a Node.js from elsewhere brings its own npm
scripts/install-deps.sh "${extra[@]}"
# Emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

jobs=${BOTLAB_JOBS:-$(nproc)}
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target botlab-sim
emcmake cmake -S src/hosts/web -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DBOTLAB_NATIVE_BUILD="$PWD/build" >/dev/null
cmake --build build-web -j "$jobs"
# Files of an earlier build that this one no longer makes do not stay in the site.
wanted="index.html botlab.js botlab.wasm speaker.wasm speaker-worklet.js sw.js manifest.webmanifest
icon-64.png icon-192.png icon-512.png"
for file in build-web/site/* build-web/site/.[!.]*; do
  [ -e "$file" ] || continue
  case " $(echo $wanted) " in *" $(basename "$file") "*) ;; *) rm -rf "$file" ;; esac
done
ls -l build-web/site
echo "the site: $(cat build-web/site/* | wc -c) bytes in all"

if [ "$serve" = 1 ]; then exec python3 scripts/serve-site.py "$port" build-web/site; fi
