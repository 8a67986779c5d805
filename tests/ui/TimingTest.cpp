// Timing and pacing: waits end on the first clock tick at which the absolute difference of
// two readings reaches the interval; PaceTick counts from its previous return; midnight
// cuts a wait short instead of hanging it.
#include <cmath>

#include "support/CaseNames.h"
#include "support/Headless.h"
#include "ui/Ui.h"

namespace {

// Clock ticks since midnight at the host's present moment.
long TickIndex(HeadlessHost& host) {
  return static_cast<long>(std::floor(host.Now() * kTicksPerSecond));
}

// Near midnight the single-precision clock is coarse; the tick counts below are worked out
// for a clock a little after midnight, where readings are exact to 0.0001 s.
const HeadlessConfig kEarlyClock{.startSeconds = 100.02};
using EarlyClockTest = HeadlessWith<kEarlyClock>;

struct TickCase {
  double seconds;
  long ticks;  // ticks from the starting reading to the one the wait ends on
};

class WaitTicksTest : public EarlyClockTest, public ::testing::WithParamInterface<TickCase> {};

// One tick is 0.054925 s: 0.01 lasts to the next tick, 0.1 two ticks, 0.75 fourteen
// (13 ticks are 0.714 s), 1.0 nineteen (18 are 0.989 s), 5.0 ninety-two (91 are 4.998 s).
TEST_P(WaitTicksTest, WaitSecondsEndsOnTheFirstTickThatReachesTheInterval) {
  const long start = TickIndex(host());
  WaitSeconds(ToDecimal(GetParam().seconds));
  EXPECT_EQ(TickIndex(host()) - start, GetParam().ticks);
}

TEST_P(WaitTicksTest, PaceTickRightAfterPaceTickWaitsTheSameTicks) {
  PaceTick(0);
  const long start = TickIndex(host());
  PaceTick(ToDecimal(GetParam().seconds));
  EXPECT_EQ(TickIndex(host()) - start, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Intervals, WaitTicksTest,
                         ::testing::Values(TickCase{0, 0}, TickCase{0.01, 1}, TickCase{0.1, 2},
                                           TickCase{0.2, 4}, TickCase{0.75, 14}, TickCase{1.0, 19},
                                           TickCase{5.0, 92}, TickCase{-1.0, 0}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Seconds" + casenames::Number(p.seconds);
                         });

struct PaceCase {
  const char* name;
  double interval;
  double workSeconds;  // time spent between the two PaceTick calls
  double minWait, maxWait;
};

class PaceTickTest : public EarlyClockTest, public ::testing::WithParamInterface<PaceCase> {};

// The time spent since the previous PaceTick counts toward the interval.
TEST_P(PaceTickTest, CountsFromThePreviousReturn) {
  const PaceCase& c = GetParam();
  PaceTick(0);
  host().Advance(c.workSeconds);
  const double before = host().Elapsed();
  PaceTick(ToDecimal(c.interval));
  const double waited = host().Elapsed() - before;
  EXPECT_GE(waited, c.minWait);
  EXPECT_LE(waited, c.maxWait);
}

INSTANTIATE_TEST_SUITE_P(Gaps, PaceTickTest,
                         ::testing::Values(PaceCase{"ShortGapWaitsTheRest", 0.5, 0.2, 0.3 - 0.056,
                                                    0.3 + 0.056},
                                           PaceCase{"LongGapReturnsAtOnce", 0.5, 0.7, 0, 0},
                                           PaceCase{"NegativeIsLikeZero", -0.5, 0.0, 0, 0},
                                           PaceCase{"ZeroReturnsAtOnce", 0.0, 0.0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A PaceTick that returned at once still restarts the interval from now.
TEST_F(EarlyClockTest, LatePaceTickRestartsTheInterval) {
  PaceTick(0);
  host().Advance(0.7);
  PaceTick(ToDecimal(0.5));
  const Decimal restarted = ClockNow();
  PaceTick(ToDecimal(0.5));
  EXPECT_GE(ClockNow() - restarted, ToDecimal(0.5));
  EXPECT_LT(ClockNow() - restarted, ToDecimal(0.5 + 0.055));
}

// At program start the reference is midnight, so the first PaceTick returns at once.
TEST_F(EarlyClockTest, FirstPaceTickAfterProgramStartReturnsAtOnce) {
  ResetPaceClock();
  const double before = host().Elapsed();
  PaceTick(ToDecimal(5.0));
  EXPECT_EQ(host().Elapsed(), before);
}

const HeadlessConfig kBeforeMidnight{.startSeconds = 86400.0 - 0.3};
using MidnightTest = HeadlessWith<kBeforeMidnight>;

// The clock runs back to 0 at midnight: the difference jumps, the wait ends at the wrap.
TEST_F(MidnightTest, WaitSecondsEndsAtTheWrap) {
  WaitSeconds(ToDecimal(2.0));
  EXPECT_LT(ClockNow(), ToDecimal(0.06));
  EXPECT_LE(host().Elapsed(), 0.36);
}

TEST_F(MidnightTest, PaceTickEndsAtTheWrap) {
  PaceTick(0);
  PaceTick(ToDecimal(2.0));
  EXPECT_LT(ClockNow(), ToDecimal(0.06));
  EXPECT_LE(host().Elapsed(), 0.36);
}

}  // namespace
