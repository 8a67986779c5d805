// The typematic repeat the window and the page share: the first repeat after the delay,
// then one an interval, one at a time after a stall, and only the key held ends it.
#include <gtest/gtest.h>

#include <string>

#include "hosts/Keystrokes.h"
#include "hosts/Typematic.h"

namespace {

TEST(TypematicTest, NothingRepeatsWithoutAKeyHeld) {
  Typematic<int> typematic;
  EXPECT_EQ(typematic.Due(100.0), "");
  EXPECT_DOUBLE_EQ(typematic.Until(0.0, 1.0), 1.0);
}

TEST(TypematicTest, RepeatsAfterTheDelayThenEveryInterval) {
  Typematic<int> typematic;
  typematic.Press(30, "a", 10.0);
  EXPECT_DOUBLE_EQ(typematic.Until(10.0, 1.0), kTypematicDelaySeconds);
  EXPECT_EQ(typematic.Due(10.0 + kTypematicDelaySeconds - 0.01), "");
  EXPECT_EQ(typematic.Due(10.0 + kTypematicDelaySeconds), "a");
  EXPECT_EQ(typematic.Due(10.0 + kTypematicDelaySeconds), "");
  EXPECT_EQ(typematic.Due(10.0 + kTypematicDelaySeconds + kTypematicIntervalSeconds), "a");
}

TEST(TypematicTest, RepeatsOnceAfterAStall) {
  Typematic<int> typematic;
  typematic.Press(30, "a", 0.0);
  // Polled every millisecond after a stall of many intervals: one repeat, then the next a
  // whole interval after it.
  const double stalledUntil = 5.0;
  int repeats = 0;
  for (double now = stalledUntil; now < stalledUntil + kTypematicIntervalSeconds - 0.0005;
       now += 0.001) {
    if (!typematic.Due(now).empty()) ++repeats;
  }
  EXPECT_EQ(repeats, 1);
  EXPECT_NEAR(typematic.Until(stalledUntil, 10.0), kTypematicIntervalSeconds, 1e-9);
  EXPECT_EQ(typematic.Due(stalledUntil + kTypematicIntervalSeconds), "a");
}

TEST(TypematicTest, OnlyTheKeyHeldEndsTheRepeat) {
  Typematic<std::string> typematic;
  typematic.Press("KeyA", "a", 0.0);
  typematic.Release("KeyB");
  EXPECT_EQ(typematic.Due(1.0), "a");
  typematic.Release("KeyA");
  EXPECT_EQ(typematic.Due(2.0), "");
  typematic.Press("KeyA", "a", 3.0);
  typematic.Release();
  EXPECT_EQ(typematic.Due(4.0), "");
  EXPECT_DOUBLE_EQ(typematic.Until(4.0, 1.0), 1.0);
}

}  // namespace
