// The typematic repeat of the key held down, for the window and the page alike: the
// keystroke the key typed comes again after kTypematicDelaySeconds, then every
// kTypematicIntervalSeconds until the key is released. `Key` names the key as the host
// knows it (a scancode, a DOM code), so that only its own release ends the repeat.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "hosts/Keystrokes.h"

template <typename Key>
class Typematic {
 public:
  // `key` went down at `now` and typed `keystroke`.
  void Press(Key key, std::string keystroke, double now) {
    key_ = std::move(key);
    keystroke_ = std::move(keystroke);
    next_ = now + kTypematicDelaySeconds;
    held_ = true;
  }

  // Ends the repeat, whichever key is held.
  void Release() { held_ = false; }
  // Ends the repeat if `key` is the key held.
  void Release(const Key& key) {
    if (held_ && key == key_) held_ = false;
  }

  // The keystroke due by `now`, or empty. After a long stall (a dragged window) it repeats
  // once rather than in a burst, and the next repeat is a whole interval later.
  std::string Due(double now) {
    if (!held_ || now < next_) return {};
    next_ += kTypematicIntervalSeconds;
    if (next_ <= now) next_ = now + kTypematicIntervalSeconds;
    return keystroke_;
  }

  // Seconds from `now` until the next repeat, or `longest` when none is sooner.
  double Until(double now, double longest) const {
    return held_ ? std::min(longest, next_ - now) : longest;
  }

 private:
  Key key_{};
  std::string keystroke_;
  double next_ = 0;
  bool held_ = false;
};
