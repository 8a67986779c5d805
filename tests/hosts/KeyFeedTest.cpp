// The window's demo feed: a key source played on the host's clock, one key per poll and a
// poll late, waits in the source's own seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/KeyFeed.h"

namespace {

TEST(KeyFeed, TypesEachKeyAtThePollAfterItWasAskedFor) {
  std::vector<std::string> answers = {"a", "Left +1.5 b", "+0.5", "c"};
  std::size_t asked = 0;
  KeyFeed feed;
  feed.SetSource([&] { return asked < answers.size() ? answers[asked++] : std::string(); });
  ASSERT_TRUE(feed.Active());

  const std::string left("\0K", 2);  // the extended keystroke of the Left arrow
  struct Poll {
    double now;
    bool bufferEmpty;
    std::string typed;  // what reaches the buffer at this poll
  };
  const Poll polls[] = {
      {0.0, true, ""},     // asks: "a" is typed, reaches the buffer next time
      {0.1, true, "a"},    //
      {0.2, true, ""},     // asks: Left
      {0.3, false, left},  // arrives though the buffer is not empty
      {0.4, false, ""},    // a full buffer: nothing asked, the wait not started
      {0.5, true, ""},     // the 1.5 s wait starts
      {1.9, true, ""},     // still waiting
      {2.0, true, ""},     // b typed
      {2.1, true, "b"},    //
      {2.2, true, ""},     // asks: a wait alone, started now
      {2.6, true, ""},     //
      {2.7, true, ""},     // the wait is over: asks, c typed
      {2.8, true, "c"},    //
      {2.9, true, ""},     // asks: nothing more
  };
  for (const Poll& p : polls) {
    SCOPED_TRACE("poll at " + std::to_string(p.now));
    EXPECT_EQ(feed.Poll(p.now, p.bufferEmpty), p.typed);
  }
  EXPECT_EQ(asked, answers.size());
}

TEST(KeyFeed, NextKeyTimeAndStopping) {
  KeyFeed feed;
  EXPECT_TRUE(std::isinf(feed.NextKeyAt()));
  EXPECT_EQ(feed.Poll(0, true), "");
  feed.SetSource([] { return std::string("+2 x"); });
  EXPECT_EQ(feed.Poll(10, true), "");
  EXPECT_DOUBLE_EQ(feed.NextKeyAt(), 12);
  EXPECT_FALSE(feed.HasPending());
  EXPECT_EQ(feed.Poll(12, true), "");
  EXPECT_TRUE(feed.HasPending());
  // Stopping drops what the source had typed.
  feed.Stop();
  EXPECT_FALSE(feed.Active());
  EXPECT_FALSE(feed.HasPending());
  EXPECT_EQ(feed.Poll(13, true), "");
}

TEST(KeyFeed, AnUnknownTokenIsRefusedAsInAScript) {
  KeyFeed feed;
  feed.SetSource([] { return std::string("Lefty"); });
  EXPECT_THROW(feed.Poll(0, true), std::invalid_argument);
}

}  // namespace
