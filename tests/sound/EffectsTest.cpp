// The sound effects: their tones, loops, clamps and written-back arguments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "sound/Sound.h"
#include "support/Headless.h"

namespace {

// One queued event in the form the expectations are written in: whole Hz and clock ticks. In the
// expected lists below, a pitch of 32767 stands for a rest.
struct Played {
  int hz;
  double ticks;
};

class EffectsTest : public HeadlessTest {
 protected:
  // Every tone and rest queued so far, with its length back in ticks.
  std::vector<Played> Tones() {
    std::vector<Played> out;
    // The log keeps lengths in seconds, so they are multiplied back into ticks. That round trip is
    // why the tests compare lengths within 1e-9 and not exactly.
    for (const auto& e : tones().Events()) out.push_back({e.frequency, e.length * kTicksPerSecond});
    return out;
  }
  std::vector<int> Pitches() {
    std::vector<int> out;
    // Rests are left out here, so positions in this list do not match positions in the event log.
    for (const auto& e : tones().Events())
      if (!e.silent) out.push_back(e.frequency);
    return out;
  }
};

TEST_F(EffectsTest, NothingSoundsAtLevelZero) {
  int pitch = 3000;
  double down = 0, up = 0;
  // The lambdas that take pitch, down and up capture them by reference, so whatever an effect
  // writes back stays visible to the checks and carries over into the second loop.
  const std::vector<std::function<void(float)>> effects = {
      [](float l) { PlayWarning(l); },       [](float l) { PlayBeeps(l, 5); },
      [](float l) { PlayBoxBuzz(l, 1); },    [&](float l) { PlayClang(l, pitch); },
      [](float l) { PlayBounce(l, 5, 61); }, [&](float l) { PlaySweepDown(l, down); },
      [&](float l) { PlaySweepUp(l, up); },  [](float l) { PlayBreakdown(l, 2); },
  };
  // The silent pass has to come first: the log only grows, so the empty check holds only while
  // nothing has sounded yet.
  for (std::size_t i = 0; i < effects.size(); ++i) {
    effects[i](0);
    EXPECT_TRUE(tones().Events().empty()) << "effect " << i;
  }
  // Checked before the level 2 pass, in which the clang would clamp 3000 and write back 2500.
  EXPECT_EQ(pitch, 3000);  // no clamp without sound
  EXPECT_EQ(down, 10);     // but the sweeps still turn a step of 0 into 10
  EXPECT_EQ(up, 10);
  // The same effects do sound at level 2.
  for (std::size_t i = 0; i < effects.size(); ++i) {
    // Compared with the size before each call, since earlier effects have already filled the log.
    const std::size_t before = tones().Events().size();
    effects[i](2);
    EXPECT_GT(tones().Events().size(), before) << "effect " << i;
  }
}

TEST_F(EffectsTest, WarningIsAWarbleOfEightTicks) {
  PlayWarning(2);
  // An opening of 0.1 + 0.3 ticks, then four tone and rest pairs of 1.2 + 0.7: 0.4 + 4 x 1.9 = 8
  // ticks.
  const std::vector<Played> want = {{2700, 0.1}, {32767, 0.3}, {2000, 1.2}, {32767, 0.7},
                                    {2500, 1.2}, {32767, 0.7}, {2000, 1.2}, {32767, 0.7},
                                    {2500, 1.2}, {32767, 0.7}};
  const auto got = Tones();
  ASSERT_EQ(got.size(), want.size());
  double total = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].hz, want[i].hz) << i;
    EXPECT_NEAR(got[i].ticks, want[i].ticks, 1e-9) << i;
    total += got[i].ticks;
  }
  EXPECT_NEAR(total, 8.0, 1e-9);
}

struct CountCase {
  double count;
  int repeats;
};

TEST_F(EffectsTest, CountedEffectsRepeatWhileTheCounterDoesNotExceedCount) {
  // The counter starts at 1 and steps by 1, so 2.5 allows 1 and 2 but not 3, and 0.99 allows no
  // repeat at all.
  const CountCase cases[] = {{2.5, 2}, {1, 1}, {0.99, 0}, {0, 0}, {-1, 0}, {5, 5}};
  for (const auto& c : cases) {
    const std::size_t before = tones().Events().size();
    PlayBeeps(2, c.count);
    EXPECT_EQ(tones().Events().size() - before, 2u * c.repeats) << "beeps " << c.count;
    const std::size_t mid = tones().Events().size();
    PlayBoxBuzz(2, c.count);
    EXPECT_EQ(tones().Events().size() - mid, 7u * c.repeats) << "buzz " << c.count;
    const std::size_t late = tones().Events().size();
    PlayBreakdown(2, c.count);
    // Count x 2 rounds of seven: 2.5 gives five.
    const int rounds = static_cast<int>(c.count * 2 >= 1 ? c.count * 2 : 0);
    // Doubling comes before truncation, so 0.99 gives one round (1.98 becomes 1) although beeps
    // and buzz stay silent. Negative counts are forced to 0 because a negative factor would wrap
    // in the unsigned product.
    EXPECT_EQ(tones().Events().size() - late, 7u * rounds) << "breakdown " << c.count;
  }
}

TEST_F(EffectsTest, BeepsAndBuzzHaveTheirPitchesAndLengths) {
  PlayBeeps(2, 2.5);
  PlayBoxBuzz(2, 1);
  // Count 2.5 gives two beeps of two events each, and a single buzz adds the remaining seven.
  const std::vector<Played> want = {{2000, 0.8}, {32767, 1.4}, {2000, 0.8}, {32767, 1.4},
                                    {110, 0.4},  {125, 0.2},   {150, 0.2},  {175, 0.2},
                                    {200, 3.0},  {300, 0.2},   {32767, 0.2}};
  const auto got = Tones();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].hz, want[i].hz) << i;
    EXPECT_NEAR(got[i].ticks, want[i].ticks, 1e-9) << i;
  }
}

struct ClangCase {
  int pitch;
  int first;  // Hz of the first tone
  int writtenBack;
};

TEST_F(EffectsTest, ClangClampsItsPitchAndWritesItBack) {
  // The pitch is held within -40 to 2500 and the first tone lies 100 Hz above the result: 3000
  // becomes 2500 and sounds 2600, while -41 becomes -40 and sounds 60.
  const ClangCase cases[] = {{3000, 2600, 2500}, {2500, 2600, 2500}, {2501, 2600, 2500},
                             {500, 600, 500},    {600, 700, 600},    {-40, 60, -40},
                             {-41, 60, -40},     {-1000, 60, -40}};
  for (const auto& c : cases) {
    const std::size_t before = tones().Events().size();
    int pitch = c.pitch;
    PlayClang(2, pitch);
    EXPECT_EQ(pitch, c.writtenBack) << c.pitch;
    // A fatal check, because the next line indexes the first of these events.
    ASSERT_EQ(tones().Events().size() - before, 8u);
    EXPECT_EQ(tones().Events()[before].frequency, c.first) << c.pitch;
  }
  // The seven tones after the first are fixed, whatever the pitch; they are read from the last
  // clang played.
  const std::vector<int> tail = {124, 3200, 126, 3200, 130, 3200, 124};
  const auto p = Pitches();
  EXPECT_EQ(std::vector<int>(p.end() - 7, p.end()), tail);
}

TEST_F(EffectsTest, BounceRisesWithTheCell) {
  PlayBounce(2, 5, 61);
  // The first two tones run straight on; each later tone follows a rest.
  const std::vector<Played> want = {{2360, 0.05}, {2095, 2.0}, {32767, 2.0}, {2100, 1.25},
                                    {32767, 1.5}, {2110, 0.7}, {32767, 0.5}, {2235, 0.3},
                                    {32767, 0.3}, {2460, 0.1}};
  const auto got = Tones();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].hz, want[i].hz) << i;
    EXPECT_NEAR(got[i].ticks, want[i].ticks, 1e-9) << i;
  }
}

struct SweepCase {
  bool down;
  double step;
  double writtenBack;
  int tones;
  int first, last;
};

TEST_F(EffectsTest, SweepsRunFromEndToEnd) {
  // The tone count is the 1200 Hz span divided by the step, rounded down, plus one. A step of 7
  // fits 171 times, giving 172 tones and ending at 2200 - 1197 = 1003.
  const SweepCase cases[] = {
      {true, 25, 25, 49, 2200, 1000},    {true, 20, 20, 61, 2200, 1000},
      {true, 0, 10, 121, 2200, 1000},    {false, 0, 10, 121, 1000, 2200},
      {false, 10, 10, 121, 1000, 2200},  {true, 7, 7, 172, 2200, 1003},  // 1000 not reached
      {true, 2000, 2000, 1, 2200, 2200}, {true, -5, -5, 0, 0, 0},        // wrong sign: none
  };
  for (const auto& c : cases) {
    const std::size_t before = tones().Events().size();
    double step = c.step;
    if (c.down) {
      PlaySweepDown(2, step);
    } else {
      PlaySweepUp(2, step);
    }
    EXPECT_EQ(step, c.writtenBack);
    const auto& ev = tones().Events();
    ASSERT_EQ(ev.size() - before, static_cast<std::size_t>(c.tones)) << c.step;
    // With no tones, ev[before] would lie past the end and ev.back() would belong to an earlier
    // case.
    if (c.tones == 0) continue;
    EXPECT_EQ(ev[before].frequency, c.first) << c.step;
    EXPECT_EQ(ev.back().frequency, c.last) << c.step;
    for (std::size_t i = before; i < ev.size(); ++i) {
      // 50 / F ticks: 1.3 to 2.7 ms.
      EXPECT_NEAR(ev[i].length * kTicksPerSecond, 50.0 / ev[i].frequency, 1e-9);
      if (i > before) {
        // The 0.51 leaves room for pitches rounded to whole Hz.
        EXPECT_NEAR(std::abs(ev[i].frequency - ev[i - 1].frequency), std::abs(step), 0.51);
      }
    }
  }
}

TEST_F(EffectsTest, BreakdownDrawsItsPitchesAndPauses) {
  PlayBreakdown(2, 2);
  const auto& ev = tones().Events();
  ASSERT_EQ(ev.size(), 28u);
  // The lowest pitch of each slot in a round of seven, with 0 marking a rest. A sounding slot may
  // reach 99 Hz higher, so the first spans 150 to 249.
  const int low[] = {150, 350, 0, 150, 0, 550, 0};
  for (std::size_t i = 0; i < ev.size(); ++i) {
    const int slot = static_cast<int>(i % 7);
    if (low[slot] == 0) {
      EXPECT_TRUE(ev[i].silent) << i;
      const double ticks = ev[i].length * kTicksPerSecond;
      // Only the rest that closes a round varies in length, from 0.5 up to 1.5 ticks; the others
      // last 0.1.
      if (slot == 6) {
        EXPECT_GE(ticks, 0.5 - 1e-9);
        EXPECT_LT(ticks, 1.5);
      } else {
        EXPECT_NEAR(ticks, 0.1, 1e-9);
      }
    } else {
      EXPECT_GE(ev[i].frequency, low[slot]) << i;
      EXPECT_LE(ev[i].frequency, low[slot] + 99) << i;
      EXPECT_NEAR(ev[i].length * kTicksPerSecond, 0.1, 1e-9);
    }
  }
  // Drawn anew: the four rounds do not repeat one another's pitches.
  EXPECT_FALSE(ev[0].frequency == ev[7].frequency && ev[1].frequency == ev[8].frequency &&
               ev[7].frequency == ev[14].frequency && ev[14].frequency == ev[21].frequency);
}

TEST_F(EffectsTest, ForegroundEffectHoldsTheGameForAllButItsLastTone) {
  const double t0 = host().Now();
  PlayBeeps(2, 2);  // 2000/0.8, rest 1.4, 2000/0.8, rest 1.4
  // The call returns once the last queued event, here a rest of 1.4 ticks, is all that remains:
  // 3.0 ticks have passed while the queue runs to 4.4.
  EXPECT_NEAR(host().Now() - t0, (0.8 + 1.4 + 0.8) / kTicksPerSecond, 1e-9);
  EXPECT_NEAR(tones().QueueEnd() - t0, 4.4 / kTicksPerSecond, 1e-9);
  // Switches to background play, so it must come after the foreground half has been measured.
  Music("MB");
  const double t1 = host().Now();
  PlayWarning(2);
  EXPECT_DOUBLE_EQ(host().Now(), t1);  // background: returns at once
}

}  // namespace
