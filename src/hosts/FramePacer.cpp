// The window's and the page's reckoning of presents and wake-ups.
#include "hosts/FramePacer.h"

#include <algorithm>

#include "platform/Ega.h"

double FramePacer::UntilWake(double now, bool changed, bool blinking, double longest) const {
  double wake = std::min(longest, kLongestSleepSeconds);
  if (changed) wake = std::min(wake, lastPresent_ + frameSeconds_ - now);
  if (blinking) wake = std::min(wake, Ega::UntilBlinkTurn(now));
  return std::max(wake, 0.0);
}
