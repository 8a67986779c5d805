// The headless host's time model and key script: what moves the virtual clock, when a
// scripted key is typed and reaches the buffer, and where the run's time runs out.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/Services.h"
#include "platform/ToneQueue.h"
#include "support/Headless.h"

namespace {

constexpr double kStep = 0.001;  // the default cost of an empty poll

const HeadlessConfig kHundredSeconds{.untilSeconds = 100.0};

class HeadlessHostTest : public HeadlessWith<kHundredSeconds> {
 protected:
  // Polls the way a prompt does (look, rest until the next tick or key) until a key comes;
  // returns it with the elapsed time at which it was read.
  std::pair<std::string, double> WaitForKey() {
    for (int i = 0; i < 100000; ++i) {
      std::string k = PollKey();
      if (!k.empty()) return {k, host().Elapsed()};
      WaitForTickOrKey();
    }
    ADD_FAILURE() << "no key came";
    return {"", host().Elapsed()};
  }
};

TEST_F(HeadlessHostTest, OnlyEmptyPollsCostTime) {
  PollKey();
  EXPECT_NEAR(host().Elapsed(), kStep, 1e-9);
  PushKeystroke("a");
  PushKeystroke("b");
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), "b");
  EXPECT_NEAR(host().Elapsed(), kStep, 1e-9);  // polls that found a key were free
  PollKey();
  EXPECT_NEAR(host().Elapsed(), 2 * kStep, 1e-9);
}

TEST_F(HeadlessHostTest, WaitsJumpToTheirDeadline) {
  const double start = host().Now();
  host().WaitUntil(start + 2.5, false);
  EXPECT_DOUBLE_EQ(host().Elapsed(), 2.5);
  host().WaitUntil(start + 1.0, true);  // a deadline in the past leaves the clock alone
  EXPECT_DOUBLE_EQ(host().Elapsed(), 2.5);
  host().WaitUntil(start + 4.0, true);  // nothing scripted: a key wait runs to the end
  EXPECT_DOUBLE_EQ(host().Elapsed(), 4.0);
}

// A scripted key is typed at an empty poll and read at the next one, so a loop that empties
// the buffer and keeps the newest key (the play loop's way) sees every key exactly once.
TEST_F(HeadlessHostTest, KeysAreTypedOnDemandOneAtATime) {
  host().SetKeyScript("x y Right z");
  std::vector<std::string> seen;
  for (int pass = 0; pass < 10; ++pass) {
    std::string newest;
    for (std::string k = PollKey(); !k.empty(); k = PollKey()) newest = k;
    if (!newest.empty()) seen.push_back(newest);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y", std::string("\0M", 2), "z"}));
  EXPECT_TRUE(host().ScriptFinished());
}

TEST_F(HeadlessHostTest, TheTypingPollFindsNothing) {
  host().SetKeyScript("q");
  EXPECT_EQ(PollKey(), "");
  EXPECT_FALSE(host().ScriptFinished());
  EXPECT_EQ(PollKey(), "q");
  EXPECT_TRUE(host().ScriptFinished());
  EXPECT_EQ(PollKey(), "");
}

// "+S" holds the next key back for S virtual seconds from the first empty poll after the
// key before it was read; a prompt resting between polls wakes at exactly that moment.
TEST_F(HeadlessHostTest, ScriptWaitsHoldTheNextKeyBack) {
  struct Case {
    std::string script;
    std::vector<std::string> keys;
    std::vector<double> readAfter;  // minimum elapsed time at which each key is read
    std::vector<double> readBefore;
  };
  const std::vector<Case> cases = {
      {"a +2 b", {"a", "b"}, {0, 2.0}, {0.01, 2.01}},
      {"+1.5 a", {"a"}, {1.5}, {1.51}},
      {"+.25 a +2. b", {"a", "b"}, {0.25, 2.25}, {0.26, 2.26}},
      {"a +1 +0.5 b +0 c", {"a", "b", "c"}, {0, 1.5, 1.5}, {0.01, 1.51, 1.52}},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh host for each script
    host().SetKeyScript(c.script);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const auto [key, at] = WaitForKey();
      EXPECT_EQ(key, c.keys[i]) << c.script;
      EXPECT_GE(at, c.readAfter[i]) << c.script << " key " << i;
      EXPECT_LT(at, c.readBefore[i]) << c.script << " key " << i;
    }
    TearDown();
  }
}

// A wait that does not wake on keys ignores the script and the key stays unread.
TEST_F(HeadlessHostTest, PausesDoNotWakeForKeys) {
  host().SetKeyScript("+1 k");
  PollKey();  // starts the one-second wait
  Pause(3.0);
  EXPECT_NEAR(host().Elapsed(), 3.0 + kStep, 1e-9);
  EXPECT_EQ(PollKey(), "");  // typed now, long after it fell due
  EXPECT_EQ(PollKey(), "k");
}

TEST_F(HeadlessHostTest, TimeRunsOutExactlyAtTheLimit) {
  std::vector<std::pair<double, double>> moves;
  host().SetTimeHook([&](double before, double after) { moves.emplace_back(before, after); });
  host().Advance(60.0);
  host().WaitUntil(host().Now() + 40.0, false);  // lands on the limit: still allowed
  EXPECT_DOUBLE_EQ(host().Elapsed(), 100.0);
  EXPECT_THROW(
      {
        try {
          PollKey();
        } catch (const RunStopped& e) {
          EXPECT_EQ(e.why, RunStopped::Why::TimeUp);
          throw;
        }
      },
      RunStopped);
  EXPECT_DOUBLE_EQ(host().Elapsed(), 100.0);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_DOUBLE_EQ(moves[0].second, 60.0);
  EXPECT_DOUBLE_EQ(moves[1].first, 60.0);
  EXPECT_DOUBLE_EQ(moves[1].second, 100.0);
}

TEST_F(HeadlessHostTest, AMoveBeyondTheLimitStopsOnIt) {
  std::vector<double> after;
  host().SetTimeHook([&](double, double a) { after.push_back(a); });
  EXPECT_THROW(Pause(250.0), RunStopped);
  EXPECT_DOUBLE_EQ(host().Elapsed(), 100.0);
  EXPECT_EQ(after, std::vector<double>{100.0});
}

// A prompt that waits for ever still lets the run end.
TEST_F(HeadlessHostTest, AnEndlessPromptEndsWithTheRun) {
  EXPECT_THROW(
      for (;;) {
        if (PollKey().empty()) WaitForTickOrKey();
      },
      RunStopped);
  EXPECT_DOUBLE_EQ(host().Elapsed(), 100.0);
}

TEST_F(HeadlessHostTest, ScriptTokensGiveTheirKeystrokes) {
  host().SetKeyScript(
      "# a comment, then keys\n"
      "a A 7 # another comment Esc\n"
      "Esc Enter Tab ShiftTab Left Right Up Down Space Backspace\t+0 , + \xe1 \xc3\xa9 "
      "\xe2\x94\x80\r\n");
  const std::vector<std::string> want = {"a",
                                         "A",
                                         "7",
                                         "\x1b",
                                         "\r",
                                         "\t",
                                         std::string("\0\x0f", 2),
                                         std::string("\0K", 2),
                                         std::string("\0M", 2),
                                         std::string("\0H", 2),
                                         std::string("\0P", 2),
                                         " ",
                                         "\b",
                                         ",",
                                         "+",
                                         "\xe1",
                                         "\x82",
                                         "\xc4"};
  std::vector<std::string> got;
  for (std::size_t i = 0; i < want.size(); ++i) got.push_back(WaitForKey().first);
  EXPECT_EQ(got, want);
  EXPECT_TRUE(host().ScriptFinished());
}

TEST_F(HeadlessHostTest, BadScriptTokensAreRefused) {
  const std::vector<std::string> bad = {"Foo",      "ab",    "esc",   "++",          "+x",
                                        "+-1",      "+1s",   "+1e3",  "+inf",        "+nan",
                                        "a Enterr", "+2 +.", "Left2", "\xe2\x82\xac"};
  for (const std::string& script : bad) {
    EXPECT_THROW(host().SetKeyScript(script), std::invalid_argument) << script;
  }
  // A refused script leaves the one before it in place.
  host().SetKeyScript("z");
  EXPECT_THROW(host().SetKeyScript("z Nope"), std::invalid_argument);
  EXPECT_EQ(WaitForKey().first, "z");
}

// The round clock: set once, forward, when the display turns from the title to the
// play-field (not at a play-field shown before the title), with the sounding note moved
// along; from then on the run's limit counts from that moment, and a second already passed
// is refused. On the title the keys wait until its music has played out.
const HeadlessConfig kRoundClock{.untilSeconds = 200.0, .roundClockSeconds = 36120.0};
using RoundClockTest = HeadlessWith<kRoundClock>;

TEST_F(RoundClockTest, SetWhenTheRoundSetUpBegins) {
  host().WatchMachine(&ega(), &tones());
  ega().SetDisplay(Display::Play, 0, 0);  // the start-up's drawing, before the title
  host().Advance(1.0);
  EXPECT_DOUBLE_EQ(host().Now(), 36001.0);
  ega().SetDisplay(Display::Title, 0, 0);
  host().Advance(4.0);
  tones().Tone(1000, 18.2065);  // one second, from 36005
  host().Advance(0.5);
  EXPECT_DOUBLE_EQ(host().Now(), 36005.5);
  ega().SetDisplay(Display::Play, 0, 0);
  EXPECT_DOUBLE_EQ(host().Now(), 36120.0);
  EXPECT_DOUBLE_EQ(host().Elapsed(), 5.5);
  EXPECT_DOUBLE_EQ(host().ClockOrigin(), 36114.5);
  ASSERT_EQ(tones().Events().size(), 1u);
  EXPECT_DOUBLE_EQ(tones().Events()[0].start, 36119.5);
  EXPECT_NEAR(tones().QueueEnd(), 36120.5, 1e-5);  // a tick count, not a whole second
  // Once only: a second title and play-field leave the clock running on.
  ega().SetDisplay(Display::Title, 0, 0);
  host().Advance(1.0);
  ega().SetDisplay(Display::Play, 0, 0);
  EXPECT_DOUBLE_EQ(host().Now(), 36121.0);
  // The limit: 200 s from the set-up at 36120, not from the start 5.5 s before it.
  EXPECT_NO_THROW(host().Advance(198.0));
  EXPECT_THROW(host().Advance(2.0), RunStopped);
  EXPECT_DOUBLE_EQ(host().Now(), 36320.0);
  EXPECT_DOUBLE_EQ(host().Elapsed(), 205.5);
}

TEST_F(RoundClockTest, KeysWaitOnTheTitleUntilItsMusicEnds) {
  host().WatchMachine(&ega(), &tones());
  host().SetKeyScript("y z");
  ega().SetDisplay(Display::Title, 0, 0);
  tones().Music("MB T120 L4 C D");  // a second of music in the background, from 36000
  auto keyAt = [&] {
    while (PollKey().empty()) {
    }
    return host().Now();
  };
  const double first = keyAt();
  EXPECT_GE(first, tones().QueueEnd());
  EXPECT_LT(first, tones().QueueEnd() + 0.01);
  // Off the title the keys come at once, whatever still sounds.
  ega().SetDisplay(Display::Play, 0, 0);
  tones().Music("MB T120 L4 C D");
  const double second = keyAt();
  EXPECT_GT(tones().QueueEnd() - second, 0.9);
}

// Without the round clock nothing waits for the music.
TEST_F(HeadlessHostTest, KeysOnTheTitleDoNotWaitForMusicWithoutTheRoundClock) {
  host().WatchMachine(&ega(), &tones());
  host().SetKeyScript("y");
  ega().SetDisplay(Display::Title, 0, 0);
  tones().Music("MB T120 L4 C D");
  while (PollKey().empty()) {
  }
  EXPECT_LT(host().Now(), 36000.01);
}

}  // namespace
