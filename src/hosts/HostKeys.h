// The one way in for keys: whatever a host receives (the player's keys, the typematic
// repeat, a key script or key source played through its KeyFeed) becomes a keystroke of the
// PC through Type(), which puts it into the keyboard buffer and counts its arrival. A wait
// that wakes on a key watches that count; routing a key (the window's own keys, a paused
// game) only decides whether it goes to Type() at all.
//
// The headless host and the window play their feed through the same three steps: Poll at
// every poll of the keyboard, TypePending and WakeAt in every wait that wakes on a key; the
// same feed therefore types the same keys at the same times of their clocks on both.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "hosts/KeyFeed.h"

class HostKeys {
 public:
  KeyFeed& feed() { return feed_; }
  const KeyFeed& feed() const { return feed_; }

  // Puts `keystroke` into the keyboard buffer (a full buffer drops it, as the PC's does) and
  // counts it as arrived either way. Nothing for "".
  void Type(const std::string& keystroke);
  // Keystrokes typed so far.
  std::uint64_t Arrived() const { return arrived_; }
  // Told every keystroke Type() puts in (a session's recording listens here); null for none.
  void SetTypedHook(std::function<void(const std::string&)> hook) { typed_ = std::move(hook); }

  // At a poll of the keyboard at `now`: types the feed's key taken at the last poll, and on
  // an empty buffer lets the feed take the next one that is due.
  void Poll(double now, bool bufferEmpty) { Type(feed_.Poll(now, bufferEmpty)); }
  // In a wait that wakes on a key: types the feed's key taken at the last poll; true when
  // there was one (the wait is over).
  bool TypePending();
  // Where a wait that wakes on a key, begun at `now`, ends at the latest: at the moment the
  // feed's next key falls due before `deadline` (the next poll types it), else at `deadline`.
  double WakeAt(double now, double deadline) const;

 private:
  KeyFeed feed_;
  std::uint64_t arrived_ = 0;
  std::function<void(const std::string&)> typed_;
};
