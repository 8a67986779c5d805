// The player's steps over the map cells: walking, the top-floor door and the repair room,
// the stock-room door, the elevator shaft (entering, falling, standing in the car's way),
// drops onto lift platforms and refused steps.
#include <string>

#include "platform/KeyCodes.h"
#include "play/PlayFixture.h"
#include "support/CaseNames.h"
#include "world/ChargeCosts.h"

namespace playtest {
namespace {

using Steps = PlayTest;

TEST_F(Steps, WalkMovesTheFigureAndItsMapCell) {
  FactoryRound(41);
  ClearBoxesFromRow(15);
  PlacePlayer(15, 47);
  Play("Right Right Left Esc");
  EXPECT_EQ(G.PlayerCol, 49);
  EXPECT_EQ(G.PlayerX, 48 * 8);
  EXPECT_EQ(CellAt(15, 49), cells::kPlayer);
  EXPECT_EQ(CellAt(15, 47), "  ");
  EXPECT_EQ(CellAt(15, 51), "  ");
}

struct DoorCase {
  int charge;
  bool opens;
};

class TopDoor : public PlayTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(TopDoor, OpensOnlyWithMoreThanOneFullBattery) {
  FactoryRound(43);
  ClearBoxesFromRow(5);
  PlacePlayer(5, 57);
  SetCharge(GetParam().charge);
  PlayFor("Right", 1);
  EXPECT_EQ(G.PlayerCol, GetParam().opens ? 59 : 57);
  EXPECT_EQ(GetPixel(cells::kTopDoorBar.x1, cells::kTopDoorBar.y1 + 1), GetParam().opens ? 0 : 7);
  EXPECT_EQ(Shows(25, 4, " You don't have a full battery! ", 14), !GetParam().opens);
  EXPECT_EQ(G.BatteryCharge, GetParam().charge);
}

INSTANTIATE_TEST_SUITE_P(Charge, TopDoor,
                         ::testing::Values(DoorCase{100, false}, DoorCase{101, true},
                                           DoorCase{50, false}, DoorCase{400, true}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Charge" + casenames::Number(p.charge);
                         });

TEST_F(Steps, RepairRoomBouncesInFrontOfTheStationAndClosesBehindThePlayer) {
  FactoryRound(43, 2);
  ClearBoxesFromRow(5);
  PlacePlayer(5, 57);
  SetCharge(300);
  Play("Right Esc");
  ASSERT_EQ(G.PlayerCol, 59);
  std::size_t before = Sounded().size();
  Play("Right Esc");  // to column 61, in front of the station: the bounce
  ASSERT_EQ(G.PlayerCol, 61);
  EXPECT_GT(Sounded().size(), before);
  before = Sounded().size();
  Play("Left Esc");  // back to 59: the door stays open
  EXPECT_EQ(Sounded().size(), before);
  EXPECT_EQ(CellAt(5, 59), cells::kPlayer);
  EXPECT_EQ(GetPixel(cells::kTopDoorBar.x1, cells::kTopDoorBar.y1 + 1), 0);
  Play("Left Esc");  // out at 57: it closes behind the player
  EXPECT_EQ(G.PlayerCol, 57);
  EXPECT_EQ(CellAt(5, 59), "| ");
  EXPECT_EQ(GetPixel(cells::kTopDoorBar.x1, cells::kTopDoorBar.y1 + 1), 7);
  EXPECT_EQ(GetPixel(cells::kTopDoorBar.x2, cells::kTopDoorBar.y2), 7);
}

struct StockDoorCase {
  int from;
  std::string key;
  bool lockedIn;
};

class StockDoor : public PlayTest, public ::testing::WithParamInterface<StockDoorCase> {};

TEST_P(StockDoor, BumpingItFromInsideLosesTheRound) {
  FactoryRound(47);
  ClearBoxesFromRow(5);
  PlacePlayer(5, GetParam().from);
  Play(GetParam().key + " Esc");
  EXPECT_EQ(G.StockLock, GetParam().lockedIn ? kStockLocked : kNotLocked);
  EXPECT_EQ(G.PlayerCol, GetParam().from);
  EXPECT_EQ(G.KeyCode == keys::kEsc, !GetParam().lockedIn);  // a lock-in ends the round at once
  EXPECT_EQ(CellAt(5, 21), " |");
}

INSTANTIATE_TEST_SUITE_P(Sides, StockDoor,
                         ::testing::Values(StockDoorCase{19, "Right", true},
                                           StockDoorCase{23, "Left", false}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "From" + casenames::Number(p.from) + "_" + p.key;
                         });

struct ShaftCase {
  int row;       // the player's floor row, walking right from column 39 into the shaft
  int carFloor;  // where the car stands
  int fallPixels;
  int endRow;
  int carState;
};

class Shaft : public PlayTest, public ::testing::WithParamInterface<ShaftCase> {};

TEST_P(Shaft, EnterTheCarFallOrStandInItsWay) {
  const ShaftCase& c = GetParam();
  FactoryRound(53);
  MoveCarTo(c.carFloor);
  PlacePlayer(c.row, 39);
  SetCharge(150);
  Play("Right Esc");
  EXPECT_EQ(G.PlayerCol, 41);
  EXPECT_EQ(G.PlayerRow, c.endRow);
  EXPECT_EQ(G.PlayerY, 14 * c.endRow - 16);
  EXPECT_EQ(G.PlayerCarState, c.carState);
  EXPECT_EQ(CellAt(c.endRow, 41), cells::kPlayer);
  if (c.endRow != c.row) {
    EXPECT_EQ(CellAt(c.row, 41), "  ");
  }
  EXPECT_EQ(G.BatteryCharge, 150 - charge::kShaftFallStep * (c.fallPixels / 4));  // may go below 0
}

INSTANTIATE_TEST_SUITE_P(
    Floors, Shaft,
    ::testing::Values(ShaftCase{13, 5, 0, 13, 2},    // the car is here: in without a fall
                      ShaftCase{13, 4, 28, 15, 2},   // onto the car one floor down
                      ShaftCase{13, 9, 140, 23, 2},  // the car above: to the bottom
                      ShaftCase{13, 0, 140, 23, 2},  // onto the car at the bottom
                      ShaftCase{5, 0, 252, 23, 2},   // from the top floor: below zero
                      ShaftCase{23, 3, 0, 23, 1}),
    [](const auto& info) {
      const auto& p = info.param;
      return "Row" + casenames::Number(p.row) + "_CarOnFloor" + casenames::Number(p.carFloor);
    });  // ground floor without the car

struct WayCase {
  int col;
  int row;
};

class CarsWay : public PlayTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(CarsWay, TheCarRefusesAndChargesEveryPassUntilThePlayerLeaves) {
  FactoryRound(59);
  const WayCase& c = GetParam();
  const int playerFloor = (23 - c.row) / 2;
  MoveCarTo(playerFloor == 0 ? 4 : 0);
  if (c.col == 41) MoveCarTo(4);
  ClearBoxesFromRow(c.row);
  const int start = c.col < 41 ? c.col - 2 : c.col + 2;
  PlacePlayer(c.row, start);
  const int floor = G.ElevatorFloor;
  const int target = floor == 6 ? 7 : 6;
  const std::string into = c.col < 41 ? "Right" : "Left";
  // Out of the way: from the middle of the shaft two steps, past the cell beside it.
  const std::string outOf = c.col < 41 ? "Left" : (c.col == 41 ? "Right Right" : "Right");
  SetCharge(300);
  G.MachineStatus(10) = kOk;
  Play(into + " " + std::to_string(target) + " Esc");
  EXPECT_EQ(G.PlayerCarState, kCarInWay);
  EXPECT_EQ(G.ElevatorFloor, floor);
  EXPECT_EQ(G.BatteryCharge, 300 - 2 * charge::kInTheWay);  // the digit's pass and the Esc pass
  Play(outOf + " Esc");
  EXPECT_EQ(G.PlayerCarState, kCarAway);
  EXPECT_NE(G.ElevatorFloor, floor);
}

INSTANTIATE_TEST_SUITE_P(Cells, CarsWay,
                         ::testing::Values(WayCase{39, 15}, WayCase{43, 9}, WayCase{41, 23},
                                           WayCase{39, 23}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Col" + casenames::Number(p.col) + "_Row" +
                                  casenames::Number(p.row);
                         });

struct DropCase {
  int lift, col;
  int pos;      // the platform's height
  int fromRow;  // the player walks in from the left on this row
  int endRow;
  int charge;  // charge taken
};

class Drop : public PlayTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, SteppingAboveAPlatformDropsOntoItForTenCharge) {
  const DropCase& c = GetParam();
  FactoryRound(61);
  SetLift(c.lift, c.pos);
  ClearBoxesFromRow(c.fromRow);
  ASSERT_EQ(CellAt(c.fromRow, c.col), "  ");
  PlacePlayer(c.fromRow, c.col - 2);
  SetCharge(200);
  Play("Right Esc");
  EXPECT_EQ(G.PlayerCol, c.col);
  EXPECT_EQ(G.PlayerLift, c.lift);
  EXPECT_EQ(G.PlayerRow, c.endRow);
  EXPECT_EQ(CellAt(c.endRow, c.col), cells::kPlayer);
  EXPECT_EQ(G.BatteryCharge, 200 - c.charge);
}

INSTANTIATE_TEST_SUITE_P(Lifts, Drop,
                         ::testing::Values(DropCase{9, 55, 0, 9, 13, 10},   // two storeys
                                           DropCase{9, 55, 28, 9, 11, 10},  // one storey
                                           DropCase{9, 55, 56, 9, 9, 0},    // level
                                           DropCase{1, 29, 0, 5, 9, 10},
                                           DropCase{2, 13, 28, 9, 9, 0}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Lift" + casenames::Number(p.lift) + "_Pos" +
                                  casenames::Number(p.pos);
                         });

struct RefusedCase {
  std::string cell;  // written into the cell ahead on the ground floor
  int charge;
  bool ends;
};

class Refused : public PlayTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, UnlistedCellsEndTheRoundOnlyBelowZeroCharge) {
  FactoryRound(67);
  ClearBoxesFromRow(23);
  PlacePlayer(23, 31);
  Write(23, 33, GetParam().cell);
  G.MapStart(23).replace(32, 2, GetParam().cell);  // scenery, not a figure
  SetCharge(GetParam().charge);
  Play("Right Esc");
  EXPECT_EQ(G.PlayerCol, 31);
  EXPECT_EQ(G.KeyCode == keys::kEsc, !GetParam().ends);
}

const std::string kWallCell{'\xB0', ' '};
const std::string kCeilingCell{'\xC4', '\xC4'};

INSTANTIATE_TEST_SUITE_P(
    Cells, Refused,
    ::testing::Values(RefusedCase{kCeilingCell, -1, true}, RefusedCase{kCeilingCell, 0, false},
                      RefusedCase{"##", -30, true}, RefusedCase{"##", 5, false},
                      RefusedCase{kWallCell, -1, false}, RefusedCase{"9x", -1, true}),
    [](const auto& info) {
      const auto& p = info.param;
      return casenames::Text(p.cell) + "_Charge" + casenames::Number(p.charge);
    });

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// A car that only refuses to move is asked again at the pace of the clock, not at the speed
// of the machine: standing in its way for a second costs at most one refusal per tick.
TEST_F(Steps, BlockedCarIsAskedOncePerClockTick) {
  FactoryRound(59);
  G.MachineStatus(10) = kOk;
  MoveCarTo(0);
  ClearBoxesFromRow(15);
  PlacePlayer(15, 37);
  SetCharge(3000);
  PlayFor("Right 6", 1.0);
  ASSERT_EQ(G.PlayerCarState, kCarInWay);
  ASSERT_EQ(G.ElevatorFloor, 0);
  const int lost = 3000 - G.BatteryCharge;
  EXPECT_GE(lost, 5);
  EXPECT_LE(lost, 5 * 22);  // 18.2 ticks in a second and a little, and the key's own pass
}

}  // namespace
}  // namespace playtest
