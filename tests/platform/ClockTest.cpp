// ReadClock counts whole ticks of the PC timer (1193182 / 65536 per second) and wraps to 0
// after the 0x1800B0 ticks of a day, a little before 86400 s on the continuous clock.
#include <cmath>
#include <vector>

#include "platform/Services.h"
#include "support/CaseNames.h"
#include "support/Headless.h"

namespace {

struct ClockCase {
  double now;          // host clock, seconds after midnight
  long expectedTicks;  // whole ticks ReadClock must show
};

// Ticks worked out by hand: floor(now * 18.2064819...) modulo 1573040.
const std::vector<ClockCase> kClockCases = {
    {0.0, 0},           {0.054, 0},   {0.055, 1},   {10.0, 182},   {3600.0, 65543},
    {86399.8, 1573039}, {86399.9, 0}, {86400.0, 2}, {86401.0, 20}, {172800.0, 5},
};

class ClockAt : public HeadlessTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockAt, ShowsWholeTicksAndWrapsAtMidnight) {
  Restart({.startSeconds = GetParam().now});
  const double ticks = static_cast<double>(ReadClock()) * kTicksPerSecond;
  // Single precision near 86400 s is good to about 0.008 s, a seventh of a tick.
  EXPECT_NEAR(ticks, static_cast<double>(GetParam().expectedTicks), 0.15);
}

INSTANTIATE_TEST_SUITE_P(Times, ClockAt, ::testing::ValuesIn(kClockCases), [](const auto& info) {
  const auto& p = info.param;
  return "At" + casenames::Number(p.now);
});

const HeadlessConfig kAcrossMidnight{.startSeconds = 86398.0, .untilSeconds = 10.0};
using ClockTest = HeadlessWith<kAcrossMidnight>;

// Waiting tick by tick across midnight: every wait ends at the start of the next tick, the
// reading grows by exactly one tick, and runs back to 0 once, at the day's last tick.
TEST_F(ClockTest, WaitForTickStepsOneTickAndWrapsOnce) {
  double previous = ReadClock();
  int wraps = 0;
  for (int i = 0; i < 60; ++i) {
    WaitForTickOrKey();
    const double now = host().Now();
    const double reading = ReadClock();
    // The host stands on the first moment of a tick, not a hair before or after.
    const double t = now * kTicksPerSecond;
    EXPECT_EQ(std::floor(t), std::floor(std::nextafter(now, INFINITY) * kTicksPerSecond));
    EXPECT_LT(t - std::floor(t), 1e-6);
    if (reading < previous) {
      ++wraps;
      EXPECT_EQ(reading, 0.0f);
      EXPECT_NEAR(std::floor(t), 0x1800B0, 0.5);
    } else {
      EXPECT_NEAR((reading - previous) * kTicksPerSecond, 1.0, 0.15) << "at " << now;
    }
    previous = reading;
  }
  EXPECT_EQ(wraps, 1);
}

TEST_F(ClockTest, PauseMovesTheVirtualClockByItsLength) {
  struct Step {
    double seconds;
    double expectedElapsed;
  };
  const std::vector<Step> steps = {{0.25, 0.25}, {0.0, 0.25}, {-1.0, 0.25}, {1.5, 1.75}};
  for (const Step& s : steps) {
    Pause(s.seconds);
    EXPECT_DOUBLE_EQ(host().Elapsed(), s.expectedElapsed) << "after Pause(" << s.seconds << ")";
  }
}

// Early in the day many tick boundaries, divided out and multiplied back, fall a hair short
// of their tick (tick 77 is the first); a wait must still land inside the tick it wants.
const HeadlessConfig kEarlyClock{.startSeconds = 4.0};
using EarlyClockTest = HeadlessWith<kEarlyClock>;

TEST_F(EarlyClockTest, EveryWaitAdvancesExactlyOneTick) {
  long previous = std::lround(ReadClock() * kTicksPerSecond);
  for (int i = 0; i < 60; ++i) {
    WaitForTickOrKey();
    const long now = std::lround(ReadClock() * kTicksPerSecond);
    EXPECT_EQ(now, previous + 1) << "after tick " << previous;
    previous = now;
  }
}

}  // namespace
