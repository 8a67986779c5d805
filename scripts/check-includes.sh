#!/usr/bin/env bash
# The include rule of src/: every folder is a layer, and a file includes only its own layer
# and those below it. From the bottom up:
#
#   platform   the machine the game's services stand on
#   state      the one game-state record G, which every game folder shares
#   sound < ui < world < assets < play < shell    the game
#   autopilot  the player that plays itself
#   hosts      the hosts (sdl/, web/, headless/) and what only they use, with the entries;
#              window/ holds the window's own pieces that need no SDL
#
# and besides:
#   - the record, the game's folders and the autopilot reach the machine only through the
#     headers of GAME_PLATFORM below (the autopilot also through AUTOPILOT_PLATFORM);
#   - in src/hosts/ the shared pieces include no folder of it, and no host folder another;
#     only the window (sdl/) and its room (window/) include window/;
#   - SDL is included only in src/hosts/sdl/, Emscripten only in src/hosts/web/;
#   - a keystroke reaches the keyboard buffer from the hosts only through HostKeys::Type.
# tests/, tools/, bench/ and fuzz/ may include anything.
#
#   scripts/check-includes.sh [ROOT]   prints each include that breaks the rule; exit 1 if any
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

LAYERS="platform state sound ui world assets play shell autopilot hosts"
GAME="state sound ui world assets play shell"
GAME_PLATFORM="Services.h Random.h KeyCodes.h Rounding.h Cp437.h Quoted.h"
AUTOPILOT_PLATFORM="KeyScript.h"
# The folders of src/hosts/ and the folders of it each may include besides its own.
hosts_reach() {
  case "$1" in
    sdl) echo window ;;
    *) echo "" ;;
  esac
}

rank() {
  local i=0 layer
  for layer in $LAYERS; do
    [ "$layer" = "$1" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo -1
}
in_list() {
  local word
  for word in $2; do [ "$word" = "$1" ] && return 0; done
  return 1
}

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

for dir in src/*/; do
  folder=$(basename "$dir")
  [ "$(rank "$folder")" -ge 0 ] || fault "src/$folder/: a folder of no layer; place it in scripts/check-includes.sh"
done

while IFS= read -r file; do
  folder=${file#src/}
  folder=${folder%%/*}
  own=$(rank "$folder")
  [ "$own" -ge 0 ] || continue
  sub=""
  if [ "$folder" = hosts ]; then
    rest=${file#src/hosts/}
    case "$rest" in */*) sub=${rest%%/*} ;; esac
  fi
  while IFS=: read -r line target; do
    where="$file:$line: includes \"$target\""
    case "$target" in */*) ;; *) continue ;; esac  # a generated file beside it (Glyphs.inc)
    to=${target%%/*}
    theirs=$(rank "$to")
    if [ "$theirs" -lt 0 ]; then
      fault "$where, which is no file of src/"
      continue
    fi
    if [ "$theirs" -gt "$own" ]; then
      fault "$where: $folder may not include $to, a layer above it"
      continue
    fi
    if [ "$to" = platform ] && in_list "$folder" "$GAME autopilot"; then
      header=${target#platform/}
      allowed=$GAME_PLATFORM
      [ "$folder" = autopilot ] && allowed="$allowed $AUTOPILOT_PLATFORM"
      in_list "$header" "$allowed" ||
        fault "$where: $folder reaches the machine only through $allowed"
    fi
    if [ "$to" = hosts ]; then
      rest=${target#hosts/}
      theirSub=""
      case "$rest" in */*) theirSub=${rest%%/*} ;; esac
      if [ -n "$theirSub" ] && [ "$theirSub" != "$sub" ] &&
        ! in_list "$theirSub" "$(hosts_reach "$sub")"; then
        if [ "$theirSub" = window ]; then
          fault "$where: ${sub:-the shared host code} may not include the window's room hosts/window/"
        else
          fault "$where: ${sub:-the shared host code} may not include the host in hosts/$theirSub/"
        fi
      fi
    fi
  done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]*)".*/\1:\2/')
  if grep -qE '^#include <SDL' "$file" && [ "$sub" != sdl ]; then
    fault "$file: includes SDL outside src/hosts/sdl/"
  fi
  if grep -qE '^#include <emscripten' "$file" && [ "$sub" != web ]; then
    fault "$file: includes Emscripten outside src/hosts/web/"
  fi
  if [ "$folder" = hosts ] && [ "$file" != src/hosts/HostKeys.cpp ] &&
    grep -qE '\bPushKeystroke\(' "$file"; then
    fault "$file: pushes a keystroke itself; a host types through HostKeys::Type"
  fi
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

if [ "$faults" -gt 0 ]; then
  echo "check-includes: $faults include(s) against the layers of src/ (see HACKING.md)" >&2
  exit 1
fi
echo "check-includes: src/ keeps its layers"
