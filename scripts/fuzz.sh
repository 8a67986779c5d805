#!/usr/bin/env bash
# Fuzzes the game's parsers and a whole headless run for a bounded time:
#   scripts/fuzz.sh SECONDS [TARGET...]
# Targets (all of them when none is named):
#   MusicFuzz     the music-language parser and the tone queue
#   DataFileFuzz  the BOTLAB.DAT parser and the map rules
#   PictureFuzz   the BOTLAB.DWG parser, the picture put on the card and the sprites captured
#   RoundFuzz     a whole run on a mutated BOTLAB.DAT: start-up, a short round, the end
#   RecordingFuzz the reader of session recordings, and a replay of what it accepts
# Builds them with clang, libFuzzer, AddressSanitizer and UBSan in build-fuzz/ and runs each
# for SECONDS seconds, one after another, on a corpus in build-fuzz/corpus/TARGET seeded from
# the shipped data files (kept between runs). Exits non-zero on the first finding (a crash, a
# sanitizer report, a broken check or invariant, a hang or a run out of memory); the input
# is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(MusicFuzz DataFileFuzz PictureFuzz RoundFuzz RecordingFuzz)
dir=build-fuzz
scripts/install-deps.sh
cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOTLAB_SANITIZE=ON -DBOTLAB_FUZZ=ON \
  -DBOTLAB_TESTS=OFF -DBOTLAB_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "${BOTLAB_JOBS:-$(nproc)}" --target "${targets[@]}" botlab_data botlab-sim

seed_corpus() {
  local target="$1" corpus="$dir/corpus/$1"
  mkdir -p "$corpus"
  case "$target" in
    MusicFuzz)
      # The game's own music strings and a few awkward ones.
      local seeds=(
        "MB ML T220"
        "o1 L25 BFGo2 L7 G"
        "o1 L25 N0o2 L7 N0<A"
        "MFMLT220o3L4EL2AMNL4EL8EL1AP4"
        "MBT200 MN L32N0T200L32N12L4N24L1N27"
        "T255L64C#D-E+F.G..A...B O6>>>C O0<<<C N84 N0 P64 MS ML MN"
        "L0 T20 O9 N85 P0 C99 X= M;"
      )
      local i=0
      for s in "${seeds[@]}"; do
        printf '%s' "$s" >"$corpus/seed$i"
        i=$((i + 1))
      done
      ;;
    DataFileFuzz | RoundFuzz) cp "$dir/BOTLAB.DAT" "$corpus/shipped.dat" ;;
    PictureFuzz) cp "$dir/BOTLAB.DWG" "$corpus/shipped.dwg" ;;
    RecordingFuzz)
      # A short recorded run: a key script with waits, and a round the autopilot plays.
      printf '+4 Enter +3 y +2 Right Right +1 A 3 +5 Esc n' >"$dir/fuzz-keys.txt"
      "$dir/botlab-sim" --data "$dir" --seed 29 --until 60 --keys "$dir/fuzz-keys.txt" \
        --record "$corpus/keys.rec"
      "$dir/botlab-sim" --data "$dir" --seed 5 --until 120 --autoplay --record "$corpus/autoplay.rec"
      ;;
    *) echo "fuzz.sh: no target $target" >&2; exit 2 ;;
  esac
}

max_len() {
  case "$1" in
    MusicFuzz) echo 4096 ;;
    PictureFuzz) echo 8192 ;;  # the game reads 4007 bytes of it
    RecordingFuzz) echo 16384 ;;  # two minutes of play are about 5 KB
    *) echo 6144 ;;            # a data file is about 2 KB
  esac
}

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
  seed_corpus "$target"
  echo "== $target for $seconds s"
  "$dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" -artifact_prefix="$dir/findings/$target-" \
    -print_final_stats=1 "$dir/corpus/$target"
done
