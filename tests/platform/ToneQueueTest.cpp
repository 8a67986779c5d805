// The tone queue on the headless host's virtual clock: order, lengths, rests, and how long
// foreground and background calls hold the caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/ToneQueue.h"
#include "support/Headless.h"

namespace {

class ToneQueueTest : public HeadlessTest {
 protected:
  double Now() { return host().Now(); }
  std::vector<ToneEvent> Sounded() {
    std::vector<ToneEvent> out;
    for (const auto& e : tones().Events())
      if (!e.silent) out.push_back(e);
    return out;
  }
};

TEST_F(ToneQueueTest, ForegroundToneWaitsForTheQueueThenReturnsAtOnce) {
  const double t0 = Now();
  Tone(1000, 18.2065);  // queue empty: starts now, returns at once
  EXPECT_DOUBLE_EQ(Now(), t0);
  Tone(2000, 9.10325);  // waits for the first, then starts and returns
  EXPECT_NEAR(Now(), t0 + 1.0, 1e-4);
  const auto& ev = tones().Events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_DOUBLE_EQ(ev[0].start, t0);
  EXPECT_NEAR(ev[0].length, 1.0, 1e-4);
  EXPECT_NEAR(ev[1].start, t0 + 1.0, 1e-4);
  EXPECT_NEAR(ev[1].length, 0.5, 1e-4);
  EXPECT_NEAR(tones().QueueEnd(), t0 + 1.5, 1e-4);
}

TEST_F(ToneQueueTest, ForegroundMusicReturnsWhenItsNotesHaveSounded) {
  const double t0 = Now();
  Music("T120 L4 CDE");  // three quarter notes at 120: 1.5 s
  EXPECT_NEAR(Now(), t0 + 1.5, 1e-9);
  // Normal articulation: 7/8 sounds, 1/8 silent, back to back.
  const auto& ev = tones().Events();
  ASSERT_EQ(ev.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ev[2 * i].start, t0 + 0.5 * i, 1e-9);
    EXPECT_NEAR(ev[2 * i].length, 0.4375, 1e-9);
    EXPECT_FALSE(ev[2 * i].silent);
    EXPECT_NEAR(ev[2 * i + 1].start, t0 + 0.5 * i + 0.4375, 1e-9);
    EXPECT_TRUE(ev[2 * i + 1].silent);
  }
}

TEST_F(ToneQueueTest, BackgroundCallsReturnAtOnceAndPlayInOrder) {
  const double t0 = Now();
  Music("MB ML T120 L4 C");
  Tone(500, 18.2065);
  Music("D");
  EXPECT_DOUBLE_EQ(Now(), t0);
  const auto s = Sounded();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0].start, t0, 1e-9);
  EXPECT_NEAR(s[1].start, t0 + 0.5, 1e-9);
  EXPECT_EQ(s[1].frequency, 500);
  EXPECT_NEAR(s[2].start, t0 + 1.5, 1e-4);
  EXPECT_NEAR(tones().QueueEnd(), t0 + 2.0, 1e-4);
}

TEST_F(ToneQueueTest, FullQueueHoldsABackgroundCall) {
  const double t0 = Now();
  Music("MB ML T120 L4");
  std::string thirtyTwo;
  for (int i = 0; i < ToneQueue::kCapacity; ++i) thirtyTwo += "C";
  Music(thirtyTwo);  // fills the queue exactly, without waiting
  EXPECT_DOUBLE_EQ(Now(), t0);
  Music("D");  // waits until the first note has finished
  EXPECT_NEAR(Now(), t0 + 0.5, 1e-9);
  Tone(700, 1);  // a tone waits for room the same way
  EXPECT_NEAR(Now(), t0 + 1.0, 1e-9);
  const auto s = Sounded();
  ASSERT_EQ(s.size(), 34u);
  EXPECT_NEAR(s[32].start, t0 + 16.0, 1e-9);
  EXPECT_NEAR(s[33].start, t0 + 16.5, 1e-9);
}

TEST_F(ToneQueueTest, QueueDrainsWhileTheGameRuns) {
  const double t0 = Now();
  Music("MB ML T120 L4 CCCC");
  host().Advance(10);  // long after the notes ended
  Tone(600, 1);
  const auto s = Sounded();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_NEAR(s[4].start, t0 + 10, 1e-9);  // an idle queue starts a tone at once
}

TEST_F(ToneQueueTest, ModeSetInMusicGovernsTones) {
  const double t0 = Now();
  Music("MB");
  Tone(1000, 18.2065);
  Tone(1000, 18.2065);
  EXPECT_DOUBLE_EQ(Now(), t0);
  Music("MF");
  Tone(1000, 18.2065);  // foreground: waits for the two queued
  EXPECT_NEAR(Now(), t0 + 2, 1e-4);
}

TEST_F(ToneQueueTest, ForegroundNotesBeforeASwitchToBackgroundAreWaitedFor) {
  const double t0 = Now();
  Music("ML T120 L4 C MB DE");  // C in the foreground, D and E behind it in the background
  EXPECT_NEAR(Now(), t0 + 0.5, 1e-9);
  EXPECT_NEAR(tones().QueueEnd(), t0 + 1.5, 1e-9);
}

struct RestCase {
  int frequency;
  bool silent;
};

TEST_F(ToneQueueTest, RestsTakeTimeButMakeNoSound) {
  const RestCase cases[] = {{32000, true}, {32767, true}, {31999, false}, {110, false}};
  Music("MB");
  for (const auto& c : cases) Tone(c.frequency, 1);
  const auto& ev = tones().Events();
  ASSERT_EQ(ev.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ev[i].silent, cases[i].silent) << cases[i].frequency;
    EXPECT_NEAR(ev[i].start, ev[0].start + static_cast<double>(i) / kTicksPerSecond, 1e-9);
  }
  Music("P4");  // music rests too
  EXPECT_TRUE(tones().Events().back().silent);
}

TEST_F(ToneQueueTest, FractionsOfATickStayShortAndInOrder) {
  Music("MB");
  const double ticks[] = {50.0 / 2200, 0.05, 50.0 / 1000, 0.0001};
  for (double t : ticks) Tone(1500, t);
  const auto& ev = tones().Events();
  ASSERT_EQ(ev.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(ev[i].length, ticks[i] / kTicksPerSecond, 1e-12);
    if (i > 0) {
      EXPECT_NEAR(ev[i].start, ev[i - 1].start + ev[i - 1].length, 1e-12);
    }
  }
}

TEST_F(ToneQueueTest, ZeroAndNegativeLengthsAddNothing) {
  Music("MB");
  Tone(1000, 0);
  Tone(1000, -3);
  EXPECT_TRUE(tones().Events().empty());
}

TEST_F(ToneQueueTest, EventsSinceCountsFromTheStartOfTheRun) {
  Music("MB ML L4 CDEF");
  EXPECT_EQ(tones().EventCount(), 4u);
  const auto tail = tones().EventsSince(2);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_DOUBLE_EQ(tail[0].start, tones().Events()[2].start);
  EXPECT_TRUE(tones().EventsSince(4).empty());
  EXPECT_TRUE(tones().EventsSince(99).empty());
  std::vector<ToneEvent> taken;
  EXPECT_EQ(tones().TakeEvents(1, taken), 4u);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_DOUBLE_EQ(taken[0].start, tones().Events()[1].start);
  EXPECT_EQ(tones().TakeEvents(4, taken), 4u);
  EXPECT_EQ(taken.size(), 3u);
}

TEST_F(ToneQueueTest, WithoutHistoryOldEventsAreDroppedButIndexesHold) {
  tones().SetKeepHistory(false);
  Music("MB ML T255 L64");
  // Many short notes over a long stretch of time.
  for (int i = 0; i < 2000; ++i) {
    Music("C");
    host().Advance(0.2);
  }
  EXPECT_EQ(tones().EventCount(), 2000u);
  EXPECT_LT(tones().Events().size(), 1000u);
  const auto last = tones().EventsSince(1999);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_DOUBLE_EQ(last[0].start, tones().Events().back().start);
  // A reader that fell behind the dropped events picks up what is left, and its next index
  // is the true one.
  std::vector<ToneEvent> taken;
  EXPECT_EQ(tones().TakeEvents(0, taken), 2000u);
  EXPECT_EQ(taken.size(), tones().Events().size());
}

}  // namespace
