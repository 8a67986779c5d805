#!/usr/bin/env bash
# Lets the autopilot play ROUNDS rounds (answering " Build another" with yes in between) on
# every seed of SEEDS, one botlab-sim run per seed, and prints one line per round (seed,
# round, outcome, virtual seconds from the round's first key, score, batteries taken) and a
# summary: wins per round, the median of the won rounds, the longest round, and the wall
# time of the runs.
#
#   scripts/autoplay-sweep.sh [SEEDS] [ROUNDS] [LEAD]
#     SEEDS   a range "FIRST-LAST" or a single seed, 0 to 4294967295 (default 0-99)
#     ROUNDS  rounds per seed (default 3)
#     LEAD    a key script typed before the autopilot takes over (e.g. "n +2" and ten Tab
#             presses, to play at the Rover's fastest pace); none by default
#   JOBS=N    runs N seeds at a time (default 1: the wall time is then that of one core)
#   BUILD=DIR the build directory holding botlab-sim (default build)
#   REFEREE=RULES  the rulebook the referee holds every round to (default the tests'
#             tests/support/Rulebook.txt; REFEREE= without one, to time the autopilot alone);
#             the summary says how many rounds it watched and every seed it objected to
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-0-99}
rounds=${2:-3}
jobs=${JOBS:-1}
build=${BUILD:-build}
lead=${3:-}
sim=$build/botlab-sim
if [ ! -x "$sim" ]; then
  echo "autoplay-sweep: no $sim; build first (scripts/test.sh)" >&2
  exit 2
fi
case "$seeds" in
  *-*) first=${seeds%-*} last=${seeds#*-} ;;
  *) first=$seeds last=$seeds ;;
esac
if ! [[ $first =~ ^[0-9]+$ && $last =~ ^[0-9]+$ ]] || ((first > last || last > 4294967295)); then
  echo "autoplay-sweep: SEEDS wants FIRST-LAST or one seed, 0 to 4294967295, not \"$seeds\"" >&2
  exit 2
fi
referee=${REFEREE-tests/support/Rulebook.txt}
refereeArgs=()
if [ -n "$referee" ]; then
  if [ ! -r "$referee" ]; then
    echo "autoplay-sweep: cannot read the rulebook \"$referee\"" >&2
    exit 2
  fi
  refereeArgs=(--referee "$referee")
fi
leadArgs=()
if [ -n "$lead" ]; then
  if [ ! -r "$lead" ]; then
    echo "autoplay-sweep: cannot read the lead-in key script \"$lead\"" >&2
    exit 2
  fi
  leadArgs=(--keys "$lead")
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A round lasts at most 1800 virtual seconds; give each run room for all of them.
until=$((rounds * 1900 + 600))
start=$(date +%s.%N)
seq -f %.0f "$first" "$last" | xargs -P "$jobs" -I{} sh -c \
  'seed=$1; shift; out=$1; shift; "$@" --seed "$seed" > "$out/$seed.txt" 2>&1 || echo "exit $?" >> "$out/$seed.txt"' \
  sh {} "$out" "$sim" --data "$build" --autoplay-rounds "$rounds" --until "$until" "${leadArgs[@]}" \
  "${refereeArgs[@]}"
end=$(date +%s.%N)

printf '%-5s %-5s %-17s %8s %6s %9s  %s\n' seed round outcome seconds score batteries reason
for seed in $(seq -f %.0f "$first" "$last"); do
  lines=$(grep -c '^round ' "$out/$seed.txt" || true)
  { grep '^round ' "$out/$seed.txt" || true; } | sed -E \
    's/^round ([0-9]+): ([a-z ]+), ([0-9.]+) s, score (-?[0-9]+), batteries ([0-9]+)(: (.*))?$/\1|\2|\3|\4|\5|\7/' |
    while IFS='|' read -r round outcome secs score batteries reason; do
      printf '%-5s %-5s %-17s %8s %6s %9s  %s\n' "$seed" "$round" "$outcome" "$secs" "$score" \
        "$batteries" "$reason"
      # The same row with its fields apart, for the summary: outcomes hold blanks.
      printf '%s|%s|%s|%s\n' "$seed" "$round" "$outcome" "$secs" >>"$out/rows"
    done
  for ((r = lines + 1; r <= rounds; r++)); do
    printf '%-5s %-5s %-17s %8s %6s %9s  %s\n' "$seed" "$r" "not played" - - - \
      "$(grep -v '^round \|^referee: ' "$out/$seed.txt" | tail -1)"
    printf '%s|%s|%s|%s\n' "$seed" "$r" "not played" - >>"$out/rows"
  done
done >"$out/table"
cat "$out/table"

touch "$out/rows"
awk -F'|' -v rounds="$rounds" -v wall="$(echo "$end - $start" | bc)" '
  {
    played[$2]++
    if ($3 == "won") { won[$2]++; secs[++n] = $4 }
    if ($4 != "-" && $4 + 0 > longest) longest = $4 + 0
  }
  END {
    print ""
    for (r = 1; r <= rounds; r++)
      printf "round %d: %d of %d won\n", r, won[r], played[r]
    if (n > 0) {
      # Median of the won rounds.
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (secs[j] < secs[i]) { t = secs[i]; secs[i] = secs[j]; secs[j] = t }
      median = n % 2 ? secs[(n + 1) / 2] : (secs[n / 2] + secs[n / 2 + 1]) / 2
      printf "won rounds: %d, median %.1f virtual s\n", n, median
    }
    printf "longest round: %.1f virtual s\n", longest
    printf "wall time: %.2f s\n", wall
  }' "$out/rows"
if [ -n "$referee" ]; then
  # The referee's line of every run: the rounds it watched, or the first rule broken.
  watched=0
  objections=()
  for seed in $(seq -f %.0f "$first" "$last"); do
    line=$(grep '^referee: ' "$out/$seed.txt" || true)
    if [[ $line =~ ^referee:\ ([0-9]+)\ rounds\ watched ]]; then
      watched=$((watched + BASH_REMATCH[1]))
    else
      objections+=("seed $seed: ${line:-no referee line}")
    fi
  done
  echo "referee: $watched rounds watched, ${#objections[@]} runs objected to"
  for o in "${objections[@]}"; do echo "  $o"; done
  [ ${#objections[@]} -eq 0 ] || exit 1
fi
