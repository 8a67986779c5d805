#!/usr/bin/env bash
# Measures the processor time the game uses while it waits at a prompt.
#
# Starts the real game (the SDL build) on a virtual X display, lets it run until it waits
# for an answer, then reads its CPU time from /proc over a measuring window and reports it
# as a percentage of one core. Xvfb and xdotool are measuring tools only; they are installed
# here when missing and are no dependency of the game or its tests.
#
#   scripts/measure-idle-cpu.sh [SETTLE_SECONDS] [MEASURE_SECONDS]
#   ROUND=1 scripts/measure-idle-cpu.sh         answers the sound question ("n") and measures
#                                                a round with no key pressed instead
#   SHOT=file.png scripts/measure-idle-cpu.sh   also saves a screenshot of the window
#   BUILD_DIR=build-x                            build folder (default build)
#
# It reports the whole process and its main thread (the game and its presentation) apart:
# without a GPU the X server's software rasteriser runs in threads of the game's process.
set -euo pipefail
cd "$(dirname "$0")/.."
settle=${1:-30}
measure=${2:-20}
build=${BUILD_DIR:-build}

scripts/install-deps.sh xvfb xdotool
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target botlab >/dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

# The dummy audio driver keeps the sound thread running as it would with a sound card.
(cd "$build" && DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec ./botlab) \
  >/dev/null 2>&1 &
game=$!
if [ "${ROUND:-0}" = 1 ]; then
  sleep 22  # the robot show and the title, up to the sound question
  DISPLAY=$display xdotool key --window "$(DISPLAY=$display xdotool search --name . | head -1)" n
  settle=45  # the round opening
fi
sleep "$settle"
if ! kill -0 "$game" 2>/dev/null; then
  echo "the game ended before the measurement" >&2
  exit 1
fi
[ -n "${SHOT:-}" ] && command -v import >/dev/null && DISPLAY=$display import -window root "$SHOT"

cpu_ticks() { awk '{ print $14 + $15 }' "$1"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "/proc/$game/stat")
main_before=$(cpu_ticks "/proc/$game/task/$game/stat")
start=$(date +%s.%N)
sleep "$measure"
after=$(cpu_ticks "/proc/$game/stat")
main_after=$(cpu_ticks "/proc/$game/task/$game/stat")
end=$(date +%s.%N)
what="waiting at a prompt"
[ "${ROUND:-0}" = 1 ] && what="in a round with no key pressed"
awk -v t0="$before" -v t1="$after" -v m0="$main_before" -v m1="$main_after" \
    -v s0="$start" -v s1="$end" -v hz="$hz" -v what="$what" 'BEGIN {
  seconds = s1 - s0
  printf "idle CPU %s: whole process %.2f %% of one core, main thread %.2f %% (%.1f s)\n",
         what, 100 * (t1 - t0) / hz / seconds, 100 * (m1 - m0) / hz / seconds, seconds
}'
