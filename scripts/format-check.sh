#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as the repository's .clang-format
# says. Run scripts/format-check.sh --fix to format them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
