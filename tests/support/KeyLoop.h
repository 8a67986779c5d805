// A loop that reads keys in the play loop's manner, for the tests of the hosts' key paths:
// each pass reads every waiting key and keeps the newest, then either acts on it for a while
// (a walk that does not wake on keys) or rests until the next clock tick or key.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Host.h"
#include "platform/Services.h"

// Each key read, with the virtual second it was read at, counted from `start`.
using KeysRead = std::vector<std::pair<std::string, double>>;

inline KeysRead ReadKeysLikeThePlayLoop(Host& host, int passes, double start) {
  KeysRead seen;
  for (int pass = 0; pass < passes; ++pass) {
    std::string newest;
    for (std::string k = PollKey(); !k.empty(); k = PollKey()) newest = k;
    if (newest.empty()) {
      WaitForTickOrKey();
    } else {
      seen.emplace_back(newest, host.Now() - start);
      Pause(0.19);
    }
  }
  return seen;
}
