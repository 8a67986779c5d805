// One key source, three roads into the game: the KeyFeed played by hand, the headless host,
// and the window's key path (HostKeys as the window drives it: a wait that sleeps in
// display-refresh pieces and looks at the keys each time it wakes). All three must type the
// same keystrokes at the same virtual times, so that a demo in the window plays as the
// simulator does and the headless host's runs stand for the window's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/HostKeys.h"
#include "hosts/KeyFeed.h"
#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Host.h"
#include "platform/Services.h"
#include "support/KeyLoop.h"

namespace {

constexpr double kStart = 36000;     // seconds after midnight, as the headless host starts
constexpr double kPollStep = 0.001;  // what an empty poll costs, as on the headless host
constexpr double kFrame = 1.0 / 60;  // the window's sleeps, a display refresh at most

// Keys, waits before keys, waits alone (one poll let go by, and longer ones), an answer of
// several keys, and "" (nothing for now) at the end.
std::function<std::string()> Source(std::size_t& asked) {
  static const std::vector<std::string> answers = {
      "a", "+0.001", "b", "+0.5 c", "+0.001", "Right", "+0.75", "d", "e f", "+0.3 g", "+2", "h",
  };
  asked = 0;
  return [&asked]() -> std::string {
    return asked < answers.size() ? answers[asked++] : std::string();
  };
}

// A virtual clock host whose keys come through `feed`-like code given by the subclass.
class VirtualHost : public Host {
 public:
  double Now() override { return now_; }
  double now_ = kStart;
};

// The feed on its own, played by hand: the keystroke it hands over is pushed at the poll,
// and a wait that wakes on a key ends at the key it has taken or at its next key's time.
class FeedByHand : public VirtualHost {
 public:
  KeyFeed feed;
  void BeforePoll(bool bufferEmpty) override {
    if (!feed.HasPending() && !bufferEmpty) return;
    if (!feed.HasPending()) now_ += kPollStep;
    PushKeystroke(feed.Poll(now_, bufferEmpty));
  }
  void WaitUntil(double deadline, bool wakeOnKey) override {
    if (wakeOnKey && feed.HasPending()) {
      PushKeystroke(feed.TakePending());
      return;
    }
    const double keyAt = feed.NextKeyAt();
    if (wakeOnKey && keyAt > now_ && keyAt < deadline) deadline = keyAt;
    now_ = std::max(now_, deadline);
  }
};

// The window's key path: the steps SdlHost takes, with its real clock made virtual (an empty
// poll takes the headless host's step; a sleep takes what it asks for).
class WindowKeyPath : public VirtualHost {
 public:
  HostKeys keys;
  void BeforePoll(bool bufferEmpty) override {
    if (!keys.feed().HasPending() && bufferEmpty) now_ += kPollStep;
    keys.Poll(now_, bufferEmpty && KeyboardBufferEmpty());
  }
  void WaitUntil(double deadline, bool wakeOnKey) override {
    const std::uint64_t before = keys.Arrived();
    if (wakeOnKey) deadline = keys.WakeAt(now_, deadline);
    for (;;) {
      if (wakeOnKey) keys.TypePending();
      if (wakeOnKey && keys.Arrived() != before) return;
      if (now_ >= deadline) return;
      now_ = std::min(now_ + kFrame, deadline);
      ++wakeUps;
    }
  }
  int wakeUps = 0;
};

using Typed = KeysRead;

TEST(KeyPaths, OneSourceTypesTheSameKeysAtTheSameTimesOnEveryRoad) {
  constexpr int kPasses = 600;
  std::size_t asked = 0;

  // Each road is played on a machine of its own, from the same start.
  const auto PlayOn = [&](Host& host) {
    Machine machine(host);
    return ReadKeysLikeThePlayLoop(host, kPasses, kStart);
  };

  FeedByHand byHand;
  byHand.feed.SetSource(Source(asked));
  const Typed fromFeed = PlayOn(byHand);
  // After the last key the source answers nothing: the waits still run to their ticks.
  const double feedEnd = byHand.Now();
  const std::size_t askedByFeed = asked;

  HeadlessHost headless;
  headless.SetKeySource(Source(asked));
  const Typed fromHeadless = PlayOn(headless);
  const double headlessEnd = headless.Now();
  const std::size_t askedByHeadless = asked;

  WindowKeyPath window;
  window.keys.feed().SetSource(Source(asked));
  const Typed fromWindow = PlayOn(window);
  const double windowEnd = window.Now();

  ASSERT_EQ(fromFeed.size(), 9u);  // a b c Right d e f g h; "e f" in one answer read apart
  EXPECT_EQ(askedByFeed, askedByHeadless);
  EXPECT_EQ(askedByFeed, asked);
  EXPECT_GT(window.wakeUps, 100);  // the window's waits did wake in pieces
  EXPECT_NEAR(headlessEnd, feedEnd, 1e-9);
  EXPECT_NEAR(windowEnd, feedEnd, 1e-9);
  for (const Typed* other : {&fromHeadless, &fromWindow}) {
    ASSERT_EQ(other->size(), fromFeed.size());
    for (std::size_t i = 0; i < fromFeed.size(); ++i) {
      SCOPED_TRACE("key " + std::to_string(i));
      EXPECT_EQ((*other)[i].first, fromFeed[i].first);
      EXPECT_NEAR((*other)[i].second, fromFeed[i].second, 1e-9);
    }
  }
  // The waits held their keys back.
  EXPECT_GE(fromFeed[2].second - fromFeed[1].second, 0.5);
  EXPECT_GE(fromFeed[4].second - fromFeed[3].second, 0.75);
}

// A long soak asks the source many thousands of times: the feed keeps only what it has not
// played yet, where the headless host used to keep every answer.
TEST(KeyPaths, TheFeedDropsWhatItHasPlayed) {
  KeyFeed feed;
  int asked = 0;
  feed.SetSource([&] {
    ++asked;
    return std::string("x +0.01");
  });
  double now = 0;
  std::string typed;
  for (int poll = 0; poll < 100000; ++poll, now += 0.001) typed += feed.Poll(now, true);
  EXPECT_GT(asked, 5000);
  EXPECT_EQ(typed, std::string(typed.size(), 'x'));
  EXPECT_LE(static_cast<std::size_t>(asked) - typed.size(), 1u);  // the last one still waits
  EXPECT_LE(feed.ItemsHeld(), 2u);
}

TEST(KeyPaths, AScriptPlaysBeforeTheSourceAndStopDropsBoth) {
  KeyFeed feed;
  feed.SetScript("p +1 q");
  feed.SetSource([] { return std::string("s"); });
  std::string typed;
  for (double now = 0; now < 3; now += 0.25) typed += feed.Poll(now, true);
  EXPECT_EQ(typed.substr(0, 3), "pqs");
  feed.Stop();
  EXPECT_FALSE(feed.Active());
  EXPECT_TRUE(feed.ScriptFinished());
  EXPECT_TRUE(std::isinf(feed.NextKeyAt()));
  EXPECT_EQ(feed.Poll(4, true) + feed.Poll(5, true), "");
}

}  // namespace
