#!/usr/bin/env bash
# Fuzzes the music-language parser and the tone queue for a bounded time:
#   scripts/fuzz.sh SECONDS
# Builds fuzz/MusicFuzz.cpp with clang++ and libFuzzer under AddressSanitizer and UBSan into
# build-fuzz/, then runs it for SECONDS seconds. Exits non-zero on a finding (a crash, a
# sanitizer report, a broken invariant, a hang or a run out of memory).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
dir=build-fuzz
mkdir -p "$dir/corpus" "$dir/findings"
cxx="${CXX_FUZZ:-clang++}"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isrc fuzz/MusicFuzz.cpp src/platform/MusicParser.cpp src/platform/ToneQueue.cpp \
  src/platform/Host.cpp -o "$dir/music_fuzz"
# Seeds: the game's own music strings and a few awkward ones.
seeds=(
  "MB ML T220"
  "o1 L25 BFGo2 L7 G"
  "o1 L25 N0o2 L7 N0<A"
  "MFMLT220o3L4EL2AMNL4EL8EL1AP4"
  "MBT200 MN L32N0T200L32N12L4N24L1N27"
  "T255L64C#D-E+F.G..A...B O6>>>C O0<<<C N84 N0 P64 MS ML MN"
  "L0 T20 O9 N85 P0 C99 X= M;"
)
i=0
for s in "${seeds[@]}"; do
  printf '%s' "$s" >"$dir/corpus/seed$i"
  i=$((i + 1))
done
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$dir/music_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$dir/findings/" -print_final_stats=1 "$dir/corpus"
