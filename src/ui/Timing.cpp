// Timing and pacing against the time-of-day clock.
//
// Both waits compare the absolute difference of two clock readings with the interval, so a
// wait that spans midnight (the clock runs back from 86400 to 0) ends at the wrap instead of
// hanging. Between two looks at the clock the machine rests in WaitForTickOrKey(): nothing
// the waits can see changes before the next tick, so they end on the same tick as a spin.
#include <cstdlib>

#include "ui/Ui.h"

namespace {

// Clock reading when the previous PaceTick returned; 0 (midnight) when the program starts.
Decimal LastTick = 0;
// Clock reading at the start of the current WaitSeconds.
Decimal WaitStart = 0;

Decimal Distance(Decimal a, Decimal b) { return a > b ? a - b : b - a; }

}  // namespace

Decimal ClockNow() {
  // The clock is a single-precision count of seconds; take it to the nearest 0.0001 s.
  return static_cast<Decimal>(RoundHalfEven(static_cast<double>(ReadClock()) * 10000.0));
}

void WaitSeconds(const Decimal& Seconds) {
  WaitStart = ClockNow();
  while (Distance(ClockNow(), WaitStart) < Seconds) WaitForTickOrKey();
}

void PaceTick(const Decimal& Interval) {
  while (Distance(ClockNow(), LastTick) < Interval) WaitForTickOrKey();
  LastTick = ClockNow();
}

void ResetPaceClock() {
  LastTick = 0;
  WaitStart = 0;
}
