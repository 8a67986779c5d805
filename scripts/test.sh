#!/usr/bin/env bash
# Installs what is missing, builds BotLab and runs the whole test suite.
#   scripts/test.sh                      normal build in build/
#   BOTLAB_SANITIZE=1 scripts/test.sh    AddressSanitizer + UBSan build in build-sanitize/
#   BOTLAB_COMPILER=clang scripts/test.sh   either with clang, in build-clang/ or
#                                        build-sanitize-clang/ (the default: the system's C++
#                                        compiler, GCC on Debian)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
case "${BOTLAB_COMPILER:-gcc}" in
  gcc) compilers=() suffix="" ;;
  clang) compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) suffix="-clang" ;;
  *) echo "BOTLAB_COMPILER is gcc or clang, not ${BOTLAB_COMPILER}" >&2; exit 2 ;;
esac
if [ "${BOTLAB_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize$suffix
  cmake -S . -B "$dir" "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug -DBOTLAB_SANITIZE=ON \
    -DBOTLAB_BENCHMARKS=OFF
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
else
  dir=build$suffix
  cmake -S . -B "$dir" "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
