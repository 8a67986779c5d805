// The round set-up on the built data file: the state it resets, the car it captures, and
// that every fill stays inside its colour-15 outline, also the message line's refill later
// on with the gauge drawn.
#include <gtest/gtest.h>

#include <string>

#include "assets/Assets.h"
#include "platform/Ega.h"
#include "support/Headless.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"

namespace {

class RoundSetUpTest : public HeadlessWith<kBuiltData> {
 protected:
  void SetUp() override {
    HeadlessWith::SetUp();
    ASSERT_EQ(LoadDataFile(), "");
    SetUpDisplay();
  }
  int Pixel(int x, int y) { return ega().PagePixel(0, x, y); }
  // Whether a pixel lies where the set-up may paint colour 10: the attic over the top floor
  // with the shelf at the left, and the margin outside the frame's outer line.
  static bool InGreyArea(int x, int y) {
    if (x <= 19 || x >= 621 || y <= 4 || y >= 344) return true;
    if (y >= 8 && y <= 48 && x >= 23 && x <= 617) return true;
    return x >= 23 && x <= 42 && y >= 8 && y <= 76;
  }
  // The shaft, its head above and the car inside: colour 1 may stand only there.
  static bool InShaftArea(int x, int y) { return x >= 295 && x <= 361 && y >= 8 && y <= 340; }
};

TEST_F(RoundSetUpTest, ResetsTheRoundsState) {
  G.BoxesCarried = 3;
  G.CarriedBox(2) = "5";
  G.Stash(4) = "2";
  G.MachineStatus(cells::kElevator) = kBroke;
  G.BatteryRow = 23;
  G.BatteryLeft = 0;
  G.PartsFitted = 8;
  G.RobotState = kRobotOn;
  G.Score = 1637;
  G.StockLock = kStockLocked;
  G.BatteryCharge = 250;
  G.Map(7) = "old";
  SetUpRound();
  EXPECT_EQ(G.BoxesCarried, 0);
  EXPECT_EQ(G.CarriedBox(2), "");
  EXPECT_EQ(G.Stash(4), "");
  EXPECT_EQ(G.MachineStatus(cells::kElevator), kNoStatus);
  EXPECT_EQ(G.BatteryRow, 22);
  EXPECT_EQ(G.BatteryLeft, 10);
  EXPECT_EQ(G.PartsFitted, 0);
  EXPECT_EQ(G.RobotState, kRobotIncomplete);
  EXPECT_EQ(G.Score, 0);
  EXPECT_EQ(G.StockLock, kNotLocked);
  EXPECT_EQ(G.BatteryCharge, 250) << "the charge carries over";
  EXPECT_EQ(G.Map(7), G.MapStart(7));
  EXPECT_EQ(G.ElevatorY, 294);
  EXPECT_EQ(G.ElevatorFloor, 0);
  EXPECT_EQ(G.ElevatorStep, -2);
  EXPECT_EQ(G.ElevatorTarget, 9);
}

TEST_F(RoundSetUpTest, EveryFillStaysInsideItsOutline) {
  SetUpRound();
  int stray10 = 0, stray1 = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int c = Pixel(x, y);
      if (c == 10 && !InGreyArea(x, y)) {
        if (++stray10 < 5) ADD_FAILURE() << "colour 10 at " << x << "," << y;
      }
      if (c == 1 && !InShaftArea(x, y)) ++stray1;
    }
  }
  EXPECT_EQ(stray10, 0) << "colour 10 outside the attic, the shelf and the margin";
  EXPECT_EQ(stray1, 0) << "colour 1 outside the shaft and its head";
  // And the areas that must be filled are.
  for (auto [x, y] : {std::pair{200, 10}, {400, 10}, {4, 6}, {10, 342}, {30, 70}, {630, 100}}) {
    EXPECT_EQ(Pixel(x, y), 10) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{296, 10}, {312, 50}, {320, 200}, {300, 34}}) {
    EXPECT_EQ(Pixel(x, y), 1) << x << "," << y;
  }
  // Every floor cell a figure may stand on is left black.
  for (int row = 5; row <= 23; row += 2) {
    for (int col = 5; col <= 75; col += 2) {
      if (col >= 37 && col <= 45) continue;  // the shaft and its landings
      if (G.MapStart(row).substr(static_cast<std::size_t>(col - 1), 2) != "  ") continue;
      int x = 0, y = 0;
      CellToPixel(row, col, x, y);
      EXPECT_EQ(Pixel(x, y), 0) << "row " << row << ", column " << col;
    }
  }
}

TEST_F(RoundSetUpTest, TheMessageLineRefillKeepsOutOfTheGaugeAndThePlayField) {
  SetUpRound();
  // The gauge as the world draws it, all dark; then a message and the restored line.
  for (int i = 0; i <= 142; ++i) DrawLine(625, 340 - i, 631, 340 - i, i < 20 ? 12 : 0);
  MoveCursor(25, 4);
  SetColour(14, 0);
  PrintText(" You can't carry any more things! ");
  MoveCursor(25, 1);
  SetColour(15, 0);
  PrintText(G.MapStart(25).substr(0, 78));
  FloodFill(10, 342, 10, 15);
  for (int i = 0; i <= 142; ++i) {
    EXPECT_EQ(Pixel(628, 340 - i), i < 20 ? 12 : 0) << "gauge line " << i;
  }
  int stray10 = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (Pixel(x, y) == 10 && !InGreyArea(x, y)) ++stray10;
    }
  }
  EXPECT_EQ(stray10, 0);
  EXPECT_EQ(Pixel(10, 342), 10);
}

TEST_F(RoundSetUpTest, TheCarIsCapturedFromWhatTheMapLeavesInItsRectangle) {
  SetUpRound();
  ASSERT_EQ(G.CarSprite.size(), 4u + 42u * 4u * 4u);
  EXPECT_EQ(G.CarSprite[0], 32);
  EXPECT_EQ(G.CarSprite[2], 42);
  // Drawn over the shaft: the frame shows in 15 xor 1, the filled inside as 0.
  EXPECT_EQ(Pixel(312, 294), 14);
  EXPECT_EQ(Pixel(343, 335), 14);
  EXPECT_EQ(Pixel(320, 315), 0);
  // A second draw takes the car away and leaves the plain shaft.
  PutBlock(312, 294, G.CarSprite, PutMode::Xor);
  for (int y = 294; y <= 335; ++y) EXPECT_EQ(Pixel(320, y), 1) << y;
}

TEST_F(RoundSetUpTest, PrintsTheSignAndTheDoors) {
  SetUpRound();
  EXPECT_EQ(Pixel(171, 60), 7);
  EXPECT_EQ(Pixel(468, 60), 7);
  EXPECT_EQ(Pixel(307, 90), 15);
  EXPECT_EQ(Pixel(348, 120), 15);
  // "ELEVATOR" on a black strip in the blue head.
  EXPECT_EQ(Pixel(297, 14), 0);
  EXPECT_EQ(Pixel(361, 20), 1);
}

}  // namespace
