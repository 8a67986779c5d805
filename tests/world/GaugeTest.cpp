// The battery gauge and the message line: lit lines and their colours, whole batteries, the
// countdown of a message and the restored row 25.

#include <string>
#include <vector>

#include "platform/Ega.h"
#include "world/World.h"
#include "world/WorldFixture.h"

namespace {

using worldtest::Rect;

// The colour of lit gauge line i: red, magenta, yellow, then blue from line 20 up.
int BandColour(int i) { return i < 5 ? 12 : i < 10 ? 13 : i < 20 ? 14 : 9; }

class GaugeTest : public worldtest::WorldTest {};

TEST_F(GaugeTest, LitLinesFollowTheCharge) {
  struct Case {
    int charge;
    int topLit;  // highest lit line, -1 for none
    int fullBatteries;
  };
  const Case cases[] = {
      {-5, -1, -1}, {-1, -1, -1}, {0, 0, 0},     {2, 0, 0},     {3, 1, 0},       {99, 33, 0},
      {100, 33, 1}, {250, 83, 2}, {426, 142, 4}, {428, 142, 4}, {1000, 142, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("charge " + std::to_string(c.charge));
    PaintBackground();  // a gauge drawn over anything replaces all of it
    const auto start = Screen();
    G.BatteryCharge = c.charge;
    DrawBatteryGauge();
    EXPECT_EQ(G.ChargeShown, static_cast<float>(c.charge));
    EXPECT_EQ(G.FullBatteries, c.fullBatteries);
    for (int i = 0; i <= 142; ++i)
      for (int x = 625; x <= 631; ++x)
        ASSERT_EQ(GetPixel(x, 340 - i), i <= c.topLit ? BandColour(i) : 0) << "line " << i;
    EXPECT_EQ(StrayDifferences(start, Screen(), {Rect{625, 198, 631, 340}}), 0);
  }
}

class MessageLineTest : public worldtest::WorldTest {
 protected:
  void ResetState() override {
    WorldTest::ResetState();
    // The bottom row as read: 78 characters that are restored, and two that are not.
    G.MapStart(25) = "  BOTLAB" + std::string(70, ' ') + "ZZ";
  }

  // A screen where row 25 is boxed in by colour 15: the line above it and columns 79-80.
  void PaintRow25Surroundings() {
    PaintBackground();
    DrawLine(0, 335, 639, 335, 15);
    FillRect(Rect{624, 336, 639, 349}, 15);
  }

  // Row 25 restored: the first 78 characters in colour 15, the strip around them filled
  // with colour 10, columns 79 and 80 untouched.
  void ExpectRestored() {
    const auto reference = ReferenceText(25, 1, G.MapStart(25).substr(0, 78), 15);
    const auto row = CellPixels(25, 1, 78);
    ASSERT_EQ(row.size(), reference.size());
    int filled = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (reference[k] == 15) {
        ASSERT_EQ(row[k], 15) << "glyph pixel " << k;
      } else {
        ASSERT_TRUE(row[k] == 10 || row[k] == 0) << "pixel " << k << " is " << row[k];
        filled += row[k] == 10;
      }
    }
    EXPECT_GT(filled, static_cast<int>(row.size()) * 3 / 4);
    // Every blank cell is filled through (the letters are in columns 3-8).
    for (int col = 1; col <= 78; ++col) {
      if (col >= 3 && col <= 8) continue;
      EXPECT_EQ(GetPixel(8 * (col - 1) + 4, 342), 10) << "column " << col;
    }
    for (int y = 336; y < 350; ++y)
      for (int x = 624; x < 640; ++x) ASSERT_EQ(GetPixel(x, y), 15) << "columns 79-80";
  }
};

TEST_F(MessageLineTest, CarryLimitStaysForTwoKeyPresses) {
  PaintRow25Surroundings();
  const auto start = Screen();
  const std::string message = " You can't carry any more things! ";
  const std::size_t before = tones().Events().size();
  ShowCarryLimit();
  EXPECT_EQ(G.MessageTimer, 2);
  EXPECT_FALSE(SoundedSince(before).empty()) << "the warning";
  EXPECT_EQ(CellPixels(25, 4, 34), ReferenceText(25, 4, message, 14));
  EXPECT_EQ(CursorColumn(), 4 + static_cast<int>(message.size()));
  EXPECT_EQ(StrayDifferences(start, Screen(), {Rect{24, 336, 24 + 8 * 34 - 1, 349}}), 0);

  TickMessageLine();  // the first key press
  EXPECT_EQ(G.MessageTimer, 1);
  EXPECT_EQ(CellPixels(25, 4, 34), ReferenceText(25, 4, message, 14)) << "still standing";

  TickMessageLine();  // the second
  EXPECT_EQ(G.MessageTimer, 0);
  ExpectRestored();
  for (int y = 0; y < 335; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(GetPixel(x, y), start[static_cast<std::size_t>(y) * 640 + x]) << "above row 25";
}

TEST_F(MessageLineTest, RowIsRestoredAfterTheTimersCount) {
  struct Case {
    int timer;
    int pressesBeforeRestore;  // presses that leave the message standing
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}}) {
    SCOPED_TRACE("timer " + std::to_string(c.timer));
    PaintRow25Surroundings();
    MoveCursor(25, 4, 0);
    SetColour(14, 0);
    PrintText("Message");
    G.MessageTimer = c.timer;
    const auto message = CellPixels(25, 4, 7);
    for (int k = 0; k < c.pressesBeforeRestore; ++k) {
      TickMessageLine();
      EXPECT_EQ(CellPixels(25, 4, 7), message) << "press " << k + 1;
    }
    TickMessageLine();
    EXPECT_EQ(G.MessageTimer, 0) << "a timer at 0 stays at 0";
    ExpectRestored();
  }
}

}  // namespace
