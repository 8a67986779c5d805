// The demo's hand-over without a window: the feed the window's demo runs on, a player's key
// taking it over, and what becomes of the key and of the demo's own keys.
#include <gtest/gtest.h>

#include <string>

#include "hosts/Demo.h"
#include "hosts/KeyFeed.h"

namespace {

TEST(DemoHandover, TheFirstKeyTakesOverAndGoesNoFurther) {
  int asked = 0;
  KeyFeed feed;
  feed.SetSource([&] {
    ++asked;
    return std::string("Left");
  });
  EXPECT_EQ(feed.Poll(0.0, true), "");  // Left typed, reaches the buffer at the next poll
  ASSERT_TRUE(feed.HasPending());

  // The player's key: it takes over, so the host must not type it; the demo's Left that
  // waited for the buffer is dropped with the demo, and the source is never asked again.
  EXPECT_TRUE(demo::TakeOver(feed));
  EXPECT_FALSE(feed.Active());
  EXPECT_FALSE(feed.HasPending());
  for (double now : {0.1, 0.2, 5.0}) EXPECT_EQ(feed.Poll(now, true), "");
  EXPECT_EQ(asked, 1);

  // Every later key is the player's own and goes to the game.
  EXPECT_FALSE(demo::TakeOver(feed));
}

TEST(DemoHandover, NoDemoNoTakeOver) {
  KeyFeed feed;
  EXPECT_FALSE(demo::TakeOver(feed));
  feed.SetSource([] { return std::string("+1"); });
  feed.SetSource(nullptr);
  EXPECT_FALSE(demo::TakeOver(feed));
}

}  // namespace
