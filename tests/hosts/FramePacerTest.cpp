// The window's and the page's reckoning of presents and wake-ups: a changed picture at most
// once a refresh, a wait that wakes for the next refresh, the cursor's blink turn, the
// host's own reasons, and never sleeps a negative time or longer than a second.
#include <gtest/gtest.h>

#include "hosts/FramePacer.h"
#include "platform/Ega.h"

namespace {

TEST(FramePacer, PresentsAChangedPictureAtMostOnceARefresh) {
  FramePacer pacer(0.02);
  EXPECT_TRUE(pacer.Due(true, 0));  // nothing shown yet
  EXPECT_FALSE(pacer.Due(false, 0));
  pacer.Presented(10);
  struct Case {
    bool changed;
    double now;
    bool due;
  };
  const Case cases[] = {
      {true, 10.0, false},   {true, 10.019, false}, {true, 10.021, true},
      {false, 10.02, false}, {false, 99.0, false},  {true, 99.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    EXPECT_EQ(pacer.Due(c.changed, c.now), c.due);
  }
  pacer.SetFrameSeconds(0.5);  // a slower display
  EXPECT_FALSE(pacer.Due(true, 10.4));
  EXPECT_TRUE(pacer.Due(true, 10.5));
}

TEST(FramePacer, WakesForTheFirstThingDue) {
  FramePacer pacer(0.02);
  pacer.Presented(10);
  // A moment far from the cursor's blink turn, and the time until it.
  const double now = 10.005;
  const double blinkTurn = Ega::UntilBlinkTurn(now);
  struct Case {
    const char* what;
    bool changed, blinking;
    double longest;
    double wake;
  };
  const Case cases[] = {
      {"nothing to do: once a second", false, false, 5.0, 1.0},
      {"the host's own reason first", false, false, 0.3, 0.3},
      {"a changed picture: the next refresh", true, false, 1.0, 0.015},
      {"the cursor blinks", false, true, 1.0, std::min(1.0, blinkTurn)},
      {"a refresh before the blink", true, true, 1.0, std::min(0.015, blinkTurn)},
      {"a reason already past: at once", false, false, -2.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(pacer.UntilWake(now, c.changed, c.blinking, c.longest), c.wake, 1e-12);
  }
  // A refresh overdue (a long stall): wake at once, never a negative sleep.
  EXPECT_EQ(pacer.UntilWake(20, true, false), 0.0);
}

}  // namespace
