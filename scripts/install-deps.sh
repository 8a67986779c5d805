#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and play BotLab.
# Run as root (or with sudo available). Does nothing when everything is already there.
# Extra Debian package names given as arguments are installed the same way (the measuring
# scripts use this for their own tools).
set -euo pipefail
packages=(build-essential cmake pkg-config clang libclang-rt-14-dev clang-format
          libsdl2-dev libfreetype-dev libpng-dev fonts-pc
          libgtest-dev libgmock-dev googletest libbenchmark-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
