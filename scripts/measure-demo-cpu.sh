#!/usr/bin/env bash
# Measures the processor time of the window's demo (`botlab --demo`) phase by phase.
#
# Starts the SDL build on a virtual X display (Xvfb, Mesa's software renderer) with --demo
# and reads the whole process's CPU time from /proc in slices of SLICE seconds for SECONDS
# seconds, printing one line per slice (the seconds since the start, the percentage of one
# core, the resident memory): the start-up show and the title, the round set-up and
# opening and the rounds played all show in the timeline.
#
#   scripts/measure-demo-cpu.sh [SECONDS] [SLICE]     (defaults 150 and 5)
#   XDISPLAY=:N    the X display to use (default :99)
#   BUILD_DIR=dir  build folder (default build)
#   SHOT=file.png  a screenshot of the screen at the end
#   FULLSCREEN=1   starts the window in full screen
#   SEED=N         plays the random sequence N (0-99) instead of the clock's, so that runs
#                  play the same rounds and their slices compare
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-150}
slice=${2:-5}
build=${BUILD_DIR:-build}
display=${XDISPLAY:-:99}

scripts/install-deps.sh xvfb xdotool imagemagick libgl1-mesa-dri
cmake --build "$build" -j 4 --target botlab >/dev/null

config=$(mktemp -d)
xvfb="" game="" wm=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$config"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
args=(--demo)
if [ -n "${SEED:-}" ]; then args+=(--seed "$SEED"); fi
wm=""
if [ "${FULLSCREEN:-0}" = 1 ]; then
  # Full screen wants a window manager to give the window the whole screen.
  scripts/install-deps.sh openbox
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  args+=(--fullscreen)
fi
(cd "$build" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} XDG_CONFIG_HOME=$config exec ./botlab "${args[@]}") \
  >/dev/null 2>&1 &
game=$!
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
for ((t = 0; t < seconds; t += slice)); do
  before=$(ticks)
  t0=$(date +%s.%N)
  sleep "$slice"
  kill -0 "$game" 2>/dev/null || { echo "the game ended at $t s" >&2; exit 1; }
  after=$(ticks)
  t1=$(date +%s.%N)
  rss=$(awk '/^VmRSS/ { print $2 / 1024 }' "/proc/$game/status")
  awk -v t="$t" -v a="$before" -v b="$after" -v s0="$t0" -v s1="$t1" -v hz="$hz" -v rss="$rss" \
    'BEGIN { printf "%4d s  %6.2f %% of one core  %6.1f MiB\n", t, 100 * (b - a) / hz / (s1 - s0), rss }'
done
if [ -n "${SHOT:-}" ]; then import -window root "$SHOT"; fi
