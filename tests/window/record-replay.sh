#!/usr/bin/env bash
# A window session played by keys and replayed by the simulator: the real window on a virtual
# X display (Xvfb, with openbox managing it) is driven by xdotool as a player would drive it
# (the sound question, walking, the lifts, the elevator, F1, Pause, F12 screenshots) and
# records the session; botlab-sim --replay then plays the recording and writes the
# screenshots it names, and every one must be the window's own file, byte for byte.
#
#   tests/window/record-replay.sh build/botlab build/botlab-sim [SECONDS]
#
# SECONDS (default 20) is how long the keys are played after the round's opening; KEEP=DIR
# keeps the recording and both sets of screenshots there. Prints the recording's size and the
# screenshots compared.
set -euo pipefail
botlab=$(realpath "$1")
sim=$(realpath "$2")
seconds=${3:-20}
here=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || "$here/scripts/install-deps.sh" xvfb openbox xdotool >/dev/null
done
work=${KEEP:-$(mktemp -d)}
mkdir -p "$work/config" "$work/state" "$work/pictures" "$work/replayed"
xvfb="" wm="" game=""
cleanup() {
  for pid in $game $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

display=:$((300 + RANDOM % 200))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
  XDG_PICTURES_DIR="$work/pictures" HOME="$work" \
  timeout $((seconds + 180)) "$botlab" --window 800x600 --record "$work/session.rec" \
  >"$work/botlab.out" 2>&1 &
game=$!
xdotool search --sync --name '^BotLab' windowactivate --sync >/dev/null 2>&1 || true
key() { xdotool key --clearmodifiers "$@"; }
sleep 2
key Return  # past the robot show
sleep 3
key y       # sound: yes
sleep 3
key F12     # the round being set up
sleep 30    # the opening
key F12
# The player's keys: walking, the lifts, the elevator, a box taken and put down, the
# Rover's pace; F1 and Pause now and then, a screenshot every few seconds.
# W fits a part at the workbench (and answers its prompt), Return answers " Build another"
# with yes when a round has ended.
moves=(Right Right Right Left a 3 Left Left b Up Down Tab Right 0 c Right Right Left 7
  shift+Tab d Left Up Right Down w e 5 Right Left f Return)
start=$SECONDS
i=0
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  move=${moves[$((i % ${#moves[@]}))]}
  if [ "$move" = Right ] && [ $((i % 7)) -eq 0 ]; then
    xdotool keydown Right
    sleep 1.2
    xdotool keyup Right
  else
    key "$move"
  fi
  i=$((i + 1))
  sleep 0.4
  if [ $((i % 10)) -eq 0 ]; then key F12; sleep 0.3; fi
  if [ $((i % 45)) -eq 0 ]; then key F1; sleep 1; key F12; sleep 0.5; key F1; fi
  if [ $((i % 60)) -eq 30 ]; then key Pause; sleep 1; key F12; sleep 0.5; key Pause; fi
done
key F12
sleep 1
key ctrl+q
sleep 0.5
key y
if ! wait "$game"; then
  echo "FAIL: the window did not end cleanly" >&2
  cat "$work/botlab.out" >&2
  exit 1
fi
game=""

shots=$(ls "$work/pictures" | grep -c '\.png$' || true)
named=$(grep -c '^s ' "$work/session.rec" || true)
if [ "$shots" -lt 3 ] || [ "$shots" != "$named" ]; then
  echo "FAIL: $shots screenshots saved, the recording names $named" >&2
  exit 1
fi
"$sim" --replay "$work/session.rec" --shot-dir "$work/replayed" --state "$work/state.json" \
  >"$work/sim.out" 2>&1 || { echo "FAIL: the replay:" >&2; cat "$work/sim.out" >&2; exit 1; }
same=0
for shot in "$work"/pictures/*.png; do
  name=$(basename "$shot")
  if ! cmp -s "$shot" "$work/replayed/$name"; then
    echo "FAIL: $name differs from the replay's" >&2
    exit 1
  fi
  same=$((same + 1))
done
bytes=$(stat -c %s "$work/session.rec")
played=$(awk '/^c / { s = $3 } END { print s }' "$work/session.rec")
keys=$(awk '/^k / { n += (NF - 1) / 2 } END { print n + 0 }' "$work/session.rec")
echo "recorded $keys keys and $played s of the game's clock in $bytes bytes;" \
  "$same screenshots the same in the replay"
echo "the replay's end: $(grep -o '"\(BatteryCharge\|PartsFitted\|Score\)": [0-9.]*' "$work/state.json" | tr '\n' ' ')"
