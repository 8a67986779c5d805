#!/usr/bin/env bash
# Idle load of the windowed game: starts botlab on a private virtual X display, answers the
# sound question, waits for the round to open, then samples the process's CPU time for a
# while with no key pressed. Prints the share of one core for the main thread (the game and
# its presentation) and for the whole process (which includes the X server's software GL
# threads when there is no GPU).
#
# usage: bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: bench/idle_cpu.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
display=:$((50 + RANDOM % 40))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1
cd "$build"
DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./botlab >/dev/null 2>&1 &
game=$!
sleep 22  # the title up to its question
window=$(DISPLAY=$display xdotool search --name . | head -1)
DISPLAY=$display xdotool key --window "$window" n
sleep 45  # the round opening
hz=$(getconf CLK_TCK)
main() { awk '{print $14 + $15}' "/proc/$game/task/$game/stat"; }
all() { awk '{print $14 + $15}' "/proc/$game/stat"; }
m0=$(main); a0=$(all)
sleep "$seconds"
m1=$(main); a1=$(all)
awk -v m=$((m1 - m0)) -v a=$((a1 - a0)) -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "main thread: %.2f %% of a core\nwhole process: %.2f %% of a core\n",
         100 * m / hz / s, 100 * a / hz / s }'
