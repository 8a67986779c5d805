#!/usr/bin/env bash
# Measures the processor time and peak memory of the windowed game.
#
# Starts the real game (the SDL build) on a virtual X display drawn by Mesa's software
# renderer (as on a machine without a GPU), brings it to the scene asked for, then reads its
# CPU time from /proc over a measuring window and reports it as a percentage of one core,
# with the process's peak resident memory. Xvfb, xdotool and ImageMagick are measuring tools
# only; they are installed here when missing and are no dependency of the game or its tests.
#
#   scripts/measure-idle-cpu.sh [SETTLE_SECONDS] [MEASURE_SECONDS]
#   SCENE=prompt   (default) waiting at the sound question
#   SCENE=idle     answers the sound question ("n") and measures a round with no key pressed
#   SCENE=walk     the same round with the arrows held down, left and right by turns
#   SCENE=lifts    the same round with the lift keys A - I pressed one after another
#   ROUND=1        the same as SCENE=idle
#   RUNS=5         repeats the measurement and reports every run and the medians
#   SHOT=file.png  also saves a screenshot of the screen at the end of the (last) run
#   RECORD=on      (default) the session recorded, as always; off: --no-record;
#                  both: each run measured recorded and not recorded, side by side
#   BUILD_DIR=build-x                            build folder (default build)
#   DISPLAY_NUM=N  the X display :N to start Xvfb on (default a random one from :90 to :189)
#
# It reports the whole process and its main thread (the game and its presentation) apart:
# without a GPU the software rasteriser may run in threads of the game's process.
set -euo pipefail
cd "$(dirname "$0")/.."
scene=${SCENE:-prompt}
[ "${ROUND:-0}" = 1 ] && scene=idle
case "$scene" in prompt | idle | walk | lifts) ;; *)
  echo "unknown SCENE $scene (prompt, idle, walk, lifts)" >&2
  exit 2
  ;;
esac
record=${RECORD:-on}
case "$record" in on | off | both) ;; *)
  echo "unknown RECORD $record (on, off, both)" >&2
  exit 2
  ;;
esac
settle=${1:-}
measure=${2:-20}
runs=${RUNS:-1}
build=${BUILD_DIR:-build}

scripts/install-deps.sh xvfb xdotool imagemagick libgl1-mesa-dri
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 6 --target botlab >/dev/null

xvfb=""
game=""
driver=""
cleanup() {
  [ -n "$driver" ] && kill "$driver" 2>/dev/null || true
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  xvfb="" game="" driver=""
}
trap cleanup EXIT

# Presses keys for the scene until killed; the window has the focus (no window manager, the
# pointer rests on it), so xdotool's keys go to it as a player's would.
drive() {
  case "$scene" in
    walk)
      while :; do
        for arrow in Right Left; do
          xdotool keydown "$arrow"
          sleep 1.5
          xdotool keyup "$arrow"
        done
      done
      ;;
    lifts)
      while :; do
        for lift in a b c d e f g h i; do
          xdotool key "$lift"
          sleep 0.4
        done
      done
      ;;
  esac
}

# One run: prints "<whole %> <main thread %> <peak MiB>".
measure_once() {
  display=:${DISPLAY_NUM:-$((90 + RANDOM % 100))}
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY=$display
  # The dummy audio driver keeps the sound thread running as it would with a sound card.
  # The session's recording goes to the run's own folder (or nowhere, with --no-record).
  local recording=(--record "$config/session.rec")
  [ "$1" = off ] && recording=(--no-record)
  (cd "$build" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} XDG_CONFIG_HOME=$config \
    exec ./botlab "${recording[@]}") >/dev/null 2>&1 &
  game=$!
  local wait=${settle:-30}
  if [ "$scene" != prompt ]; then
    sleep 22  # the robot show and the title, up to the sound question
    xdotool mousemove 640 512
    xdotool key n
    wait=${settle:-35}  # the round set-up and opening
  fi
  sleep "$wait"
  if ! kill -0 "$game" 2>/dev/null; then
    echo "the game ended before the measurement" >&2
    exit 1
  fi
  if [ "$scene" = walk ] || [ "$scene" = lifts ]; then
    drive &
    driver=$!
    sleep 2  # into the swing of it
  fi
  cpu_ticks() { awk '{ print $14 + $15 }' "$1"; }
  local hz before main_before start after main_after end peak
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "/proc/$game/stat")
  main_before=$(cpu_ticks "/proc/$game/task/$game/stat")
  start=$(date +%s.%N)
  sleep "$measure"
  after=$(cpu_ticks "/proc/$game/stat")
  main_after=$(cpu_ticks "/proc/$game/task/$game/stat")
  end=$(date +%s.%N)
  peak=$(awk '/^VmHWM/ { print $2 / 1024 }' "/proc/$game/status")
  if [ -n "${SHOT:-}" ]; then import -window root "$SHOT"; fi
  awk -v t0="$before" -v t1="$after" -v m0="$main_before" -v m1="$main_after" \
      -v s0="$start" -v s1="$end" -v hz="$hz" -v peak="$peak" 'BEGIN {
    seconds = s1 - s0
    printf "%.2f %.2f %.1f\n", 100 * (t1 - t0) / hz / seconds, 100 * (m1 - m0) / hz / seconds, peak
  }'
  cleanup
}

config=$(mktemp -d)  # remembered settings start afresh for every run
modes=("$record")
[ "$record" = both ] && modes=(on off)
declare -A results
for ((run = 1; run <= runs; ++run)); do
  for mode in "${modes[@]}"; do
    rm -rf "${config:?}"/*
    line=$(measure_once "$mode")
    results[$mode]+="$line"$'\n'
    read -r whole main peak <<<"$line"
    echo "run $run, $scene, recording $mode: whole process $whole % of one core, main thread $main %, peak $peak MiB"
  done
done
rm -rf "$config"
if [ "$runs" -gt 1 ]; then
  median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  for mode in "${modes[@]}"; do
    lines=$(printf '%s' "${results[$mode]}")
    whole=$(awk '{ print $1 }' <<<"$lines" | median)
    main=$(awk '{ print $2 }' <<<"$lines" | median)
    peak=$(awk '{ print $3 }' <<<"$lines" | median)
    echo "median of $runs, $scene, recording $mode: whole process $whole % of one core, main thread $main %, peak $peak MiB"
  done
fi
