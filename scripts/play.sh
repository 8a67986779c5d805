#!/usr/bin/env bash
# Installs what building and playing BotLab needs (nothing of the tests), builds the game in
# build-play/ and starts it in a window. The arguments are the game's own
# (scripts/play.sh --demo, scripts/play.sh --seed 7 --mute); a relative path among them is
# read from the folder the script was started in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --build-only
cmake -S "$root" -B "$root/build-play" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOTLAB_TESTS=OFF \
  -DBOTLAB_BENCHMARKS=OFF
cmake --build "$root/build-play" -j "$(nproc)" --target botlab
# The data files are found beside the program.
exec "$root/build-play/botlab" "$@"
