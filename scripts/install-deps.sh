#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and play BotLab.
# Run as root (or with sudo available). Does nothing when everything is already there.
#   scripts/install-deps.sh                  building, the tests, the benchmarks, the fuzzers
#                                            and the other scripts (scripts/test.sh)
#   scripts/install-deps.sh --build-only     only building and playing the game (scripts/play.sh)
# Extra Debian package names given as arguments are installed the same way (the measuring
# and packaging scripts use this for their own tools).
set -euo pipefail
build_only=0
if [ "${1:-}" = "--build-only" ]; then
  build_only=1
  shift
fi
# The game: a compiler, CMake, SDL2, FreeType and libpng, and the pixel fonts its glyphs are
# made from.
packages=(build-essential cmake pkg-config libsdl2-dev libfreetype-dev libpng-dev fonts-pc)
# The tests and benchmarks, the second compiler and the format check of CI, the fuzzers'
# compiler, and bc for scripts/autoplay-sweep.sh.
[ "$build_only" = 1 ] ||
  packages+=(clang clang-format libgtest-dev libgmock-dev googletest libbenchmark-dev bc)
packages+=("$@")

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=0

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Installs whichever of the named packages are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -gt 0 ] || return 0
  if [ "$updated" = 0 ]; then
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
    updated=1
  fi
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"

[ "$build_only" = 0 ] || exit 0

# The fuzzer and sanitizer runtimes of the clang that is installed: libclang-rt-N-dev where
# the runtimes have a package of their own, else the libclang-common-N-dev that holds them.
clang_major=$(clang -dumpversion | cut -d. -f1)
runtime="libclang-rt-${clang_major}-dev"
if ! installed "$runtime" && ! apt-cache show "$runtime" >/dev/null 2>&1; then
  if [ "$updated" = 0 ]; then
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
    updated=1
  fi
  apt-cache show "$runtime" >/dev/null 2>&1 || runtime="libclang-common-${clang_major}-dev"
fi
install_missing "$runtime"
