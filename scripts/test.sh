#!/usr/bin/env bash
# Installs what is missing, builds BotLab and runs the whole test suite.
#   scripts/test.sh              normal build in build/
#   BOTLAB_SANITIZE=1 scripts/test.sh   AddressSanitizer + UBSan build in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
if [ "${BOTLAB_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DBOTLAB_SANITIZE=ON -DBOTLAB_BENCHMARKS=OFF
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
else
  dir=build
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
