#!/usr/bin/env bash
# The window's sound switch heard through SDL's disk audio driver, which writes what the
# audio device would play to a file: the demo (its yes to the sound question) plays the title
# tune and the round aloud, and plays nothing at all when a mute is remembered from an earlier
# run, which it keeps. The window runs on SDL's dummy video driver, so no display is needed;
# SIGTERM ends it as closing the window does.
#
#   tests/window/sound-through-disk.sh build/botlab
set -euo pipefail
botlab=$1
seconds=${BOTLAB_SOUND_SECONDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME MUTE: a run with settings.ini saying mute = MUTE; prints the non-zero bytes heard.
run() {
  local config="$work/$1/config"
  mkdir -p "$config/botlab"
  printf '[sound]\nmute = %s\n' "$2" >"$config/botlab/settings.ini"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
    XDG_CONFIG_HOME="$config" HOME="$work/$1" "$botlab" --demo --seed 3 \
    >"$work/$1.out" 2>&1 &
  local pid=$!
  sleep "$seconds"
  kill -TERM "$pid"
  if ! wait "$pid"; then
    echo "FAIL: $1: botlab did not end cleanly" >&2
    cat "$work/$1.out" >&2
    exit 1
  fi
  local total heard
  total=$(wc -c <"$work/$1.raw")
  heard=$(tr -d '\0' <"$work/$1.raw" | wc -c)
  echo "$1: $heard of $total bytes non-zero" >&2
  if [ "$total" -eq 0 ]; then
    echo "FAIL: $1: the disk driver wrote nothing" >&2
    exit 1
  fi
  echo "$heard"
}

heard=$(run sound no)
if [ "$heard" -eq 0 ]; then
  echo "FAIL: nothing heard without a mute" >&2
  exit 1
fi
if grep -q 'mute = yes' "$work/sound/config/botlab/settings.ini"; then
  echo "FAIL: a mute remembered that nobody asked for" >&2
  exit 1
fi

heard=$(run muted yes)
if [ "$heard" -ne 0 ]; then
  echo "FAIL: a remembered mute still let $heard bytes through" >&2
  exit 1
fi
# The demo's yes is not the player's: the mute is still remembered.
if ! grep -qx 'mute = yes' "$work/muted/config/botlab/settings.ini"; then
  echo "FAIL: the demo's yes cleared the player's mute" >&2
  exit 1
fi
echo "ok"
