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
  // Polled often after a stall of many intervals: a repeat or two, not one for each.
  int repeats = 0;
  for (int poll = 0; poll < 5; ++poll) {
    if (!typematic.Due(5.0 + poll * 0.01).empty()) ++repeats;
  }
  EXPECT_GE(repeats, 1);
  EXPECT_LE(repeats, 2);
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
