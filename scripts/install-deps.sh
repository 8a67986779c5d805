#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and play BotLab.
# Run as root (or with sudo available). Does nothing when everything is already there.
# Extra Debian package names given as arguments are installed the same way (the measuring
# scripts use this for their own tools).
set -euo pipefail
packages=(build-essential cmake pkg-config clang clang-format
          libsdl2-dev libfreetype-dev libpng-dev fonts-pc
          libgtest-dev libgmock-dev googletest libbenchmark-dev "$@")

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
    $sudo_cmd apt-get update -qq
    updated=1
  fi
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"

# The fuzzer and sanitizer runtimes of the clang that is installed: libclang-rt-N-dev where
# the runtimes have a package of their own, else the libclang-common-N-dev that holds them.
clang_major=$(clang -dumpversion | cut -d. -f1)
runtime="libclang-rt-${clang_major}-dev"
if ! installed "$runtime" && ! apt-cache show "$runtime" >/dev/null 2>&1; then
  if [ "$updated" = 0 ]; then
    $sudo_cmd apt-get update -qq
    updated=1
  fi
  apt-cache show "$runtime" >/dev/null 2>&1 || runtime="libclang-common-${clang_major}-dev"
fi
install_missing "$runtime"
