// Charge and batteries, the repair station and the workbench with the robot's switch.
#include <string>

#include "play/PlayFixture.h"
#include "support/CaseNames.h"
#include "world/ChargeCosts.h"

namespace playtest {
namespace {

// One stock cell as the map holds it: two characters wide, like every cell the player steps over,
// with \xFE in both halves standing for batteries.
const std::string kStockCell{'\xFE', '\xFE'};

// A take adds 100 and is refused once whole batteries plus boxes reach four. 300 with one box is 3
// + 1, so refused; 150 with one box is 1 + 1, so it rises to 250. 350 counts as three and is
// accepted, but the sum of 450 is cut to 400. A charge of -40 counts as no batteries, so three
// boxes still leave room and the charge becomes 60.
struct BatteryCase {
  int charge;
  std::string carried;
  int expected;  // charge afterwards
  bool limit;
};

class TakeBatteries : public PlayTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(TakeBatteries, OneBatteryCappedAtFourWithinTheCarryLimit) {
  FactoryRound(89);
  // The opening drops boxes on random floor cells, so the row is emptied to keep one from lying in
  // the player's way.
  ClearBoxesFromRow(23);
  GiveBoxes(GetParam().carried);
  PlacePlayer(23, 15);
  SetCharge(GetParam().charge);
  PlayFor("Left", 1);
  EXPECT_EQ(G.PlayerCol, 15);  // the player never walks into the stock
  EXPECT_EQ(G.BatteryCharge, GetParam().expected);
  EXPECT_EQ(G.BatteryLeft, GetParam().limit ? 10 : 9);
  // The string index counts from zero, so 13 is column 14, the stock cell nearest the player at
  // column 15.
  EXPECT_EQ(G.Map(22)[13], GetParam().limit ? '\xFE' : ' ');  // column 14 goes first
  EXPECT_EQ(Shows(25, 4, " You can't carry any more things! ", 14), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, TakeBatteries,
    ::testing::Values(BatteryCase{350, "", 400, false}, BatteryCase{300, "1", 300, true},
                      BatteryCase{400, "", 400, true}, BatteryCase{150, "1", 250, false},
                      BatteryCase{0, "", 100, false}, BatteryCase{-40, "123", 60, false}),
    [](const auto& info) {
      const auto& p = info.param;
      return "Charge" + casenames::Number(p.charge) + "_Carrying" + casenames::Text(p.carried);
    });

TEST_F(PlayTest, StockEmptiesRowTwentyTwoThenRowTwentyThree) {
  FactoryRound(97);
  ClearBoxesFromRow(23);
  PlacePlayer(23, 15);
  int taken = 0;
  // The stock counts as empty only when the second row is in use and has none left. The bound of
  // 40 attempts ends the loop should a take stop working, and the count of 20 below then fails.
  for (int attempt = 0; attempt < 40 && !(G.BatteryRow == 23 && G.BatteryLeft == 0); ++attempt) {
    // Starting each take from zero keeps the carry limit from refusing it.
    SetCharge(0);
    // While row 22 is in use, the ten of row 23 are still untouched and are added. The total thus
    // falls by one even across the change of row: 1 + 10 before the tenth take, 10 + 0 after it.
    const int before = G.BatteryLeft + (G.BatteryRow == 22 ? 10 : 0);
    PlayFor("Left", 0.5);  // the round goes on: no end steps between the takes
    taken += before - (G.BatteryLeft + (G.BatteryRow == 22 ? 10 : 0));
    if (taken == 10) {
      EXPECT_EQ(G.BatteryRow, 23);
      EXPECT_EQ(G.BatteryLeft, 10);
      EXPECT_EQ(G.Map(22).substr(4, 10), std::string(10, ' '));
      EXPECT_EQ(G.Map(23).substr(4, 10), std::string(10, '\xFE'));
    }
  }
  EXPECT_EQ(taken, 20);
  EXPECT_EQ(G.Map(23).substr(4, 10).find('\xFE'), std::string::npos);
  // The empty stock answers from any stock cell left in the play-field.
  Write(23, 33, kStockCell);
  // Index 32 is column 33 again, the cell one step left of where the player is put next.
  G.MapStart(23).replace(32, 2, kStockCell);
  PlacePlayer(23, 35);
  SetCharge(50);
  PlayFor("Left", 1);
  EXPECT_TRUE(Shows(25, 4, " The batteries are all gone! ", 12));
  EXPECT_EQ(G.BatteryCharge, 50);
}

// ---- The repair station --------------------------------------------------------------------

struct RepairCase {
  // The menu opens only above 100: 100 is turned away, while 101 pays for the Elevator and leaves
  // 1. A lift costs 25, and so does each carried part, so "257" costs 75.
  int charge;
  std::string carried;
  std::string keys;  // after the step into the station
  int cost;
  std::string message;  // at row 25, column 4, colour 14
  int fixedMachine;     // 0: none
};

class Repair : public PlayTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(Repair, MenuPricesAndMessages) {
  const RepairCase& c = GetParam();
  FactoryRound(101);
  ClearBoxesFromRow(5);
  // With everything broken beforehand, a repair that touched the wrong machine or part would show
  // up in the checks below.
  for (int i = 1; i <= 10; ++i) G.MachineStatus(i) = kBroke;
  for (int i = 1; i <= 8; ++i) G.PartStatus(i) = kBroke;
  GiveBoxes(c.carried);
  PlacePlayer(5, 61);
  SetCharge(c.charge);
  const bool ended = PlayFor("Right " + c.keys, 5);
  EXPECT_FALSE(ended);  // Esc in the menu does not end the round
  EXPECT_EQ(G.PlayerCol, 61);
  EXPECT_EQ(G.BatteryCharge, c.charge - c.cost);
  EXPECT_TRUE(Shows(25, 4, c.message, 14)) << c.message;
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(G.MachineStatus(i), i == c.fixedMachine ? kOk : kBroke) << "machine " << i;
  // Carried parts are mended by R alone; leaving with Esc keeps them broken.
  for (char d : c.carried) EXPECT_EQ(G.PartStatus(d - '0'), c.keys == "R" ? kOk : kBroke);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Repair,
    ::testing::Values(RepairCase{100, "", "", 0, " You need more batteries! ", 0},
                      RepairCase{101, "", "E", 100, " The Elevator is repaired!        ", 10},
                      RepairCase{250, "", "x 7 e", 100, " The Elevator is repaired!        ", 10},
                      RepairCase{200, "", "H Esc 5 c", 25, " The 'C' Lift is repaired!        ", 3},
                      RepairCase{200, "", "h I", 25, " The 'I' Lift is repaired!        ", 9},
                      RepairCase{200, "257", "R", 75, " Your robot parts are repaired!    ", 0},
                      RepairCase{200, "", "r", 0, " Press letter for selection: _ ", 0},
                      RepairCase{200, "3", "Esc", 0, " Press letter for selection: _ ", 0}),
    [](const auto& info) {
      const auto& p = info.param;
      // Three cases share charge 200 and empty hands, so the keys go into the name; googletest
      // needs each name in a suite to be unique.
      return "Charge" + casenames::Number(p.charge) + "_Carrying" + casenames::Text(p.carried) +
             "_Keys" + casenames::Text(p.keys);
    });

TEST_F(PlayTest, RepairingThreePartsTakesThreeSeconds) {
  FactoryRound(101);
  ClearBoxesFromRow(5);
  GiveBoxes("146");
  PlacePlayer(5, 61);
  SetCharge(300);
  const double before = host().Elapsed();
  Play("Right R Esc");
  // The repair time passes on the host's clock. It is a lower bound because the steps around the
  // repair take time as well.
  EXPECT_GE(host().Elapsed() - before, 3.0);
  EXPECT_EQ(G.BatteryCharge, 225);
}

// ---- The workbench and the switch --------------------------------------------------------

struct BenchCase {
  // Fitting needs more than 50: 50 is refused and 51 is enough. The last digit of `carried` is the
  // top box, so "27" offers part 7 and keeps 2. Part 7 fits on row 23 but not on row 21; when it
  // is broken, row 21 reports the repair instead, so soundness is tested before the floor.
  int charge;
  std::string carried;  // bottom to top
  int row;
  std::string broken;   // parts broken
  std::string message;  // "" when the top part is fitted
  std::string left;     // carried afterwards
};

class Workbench : public PlayTest, public ::testing::WithParamInterface<BenchCase> {};

TEST_P(Workbench, TopBoxFitsOnItsOwnFloorWhenSoundAndCharged) {
  const BenchCase& c = GetParam();
  FactoryRound(103);
  ClearBoxesFromRow(c.row);
  for (int i = 1; i <= 8; ++i) G.PartStatus(i) = kOk;
  for (char d : c.broken) G.PartStatus(d - '0') = kBroke;
  GiveBoxes(c.carried);
  PlacePlayer(c.row, 59);
  SetCharge(c.charge);
  PlayFor("Right Esc Left Up W", 2);  // only W answers the bench
  const bool fitted = c.message.empty();
  EXPECT_EQ(G.PartsFitted, fitted ? 1 : 0);
  EXPECT_EQ(G.BatteryCharge, c.charge - (fitted ? charge::Fitting(charge::kBattery) : 0));
  std::string carried;
  // Slot 1 is the bottom box, so the string comes out in the same order as the case's `left`.
  for (int slot = 1; slot <= G.BoxesCarried; ++slot) carried += G.CarriedBox(slot);
  EXPECT_EQ(carried, c.left);
  EXPECT_EQ(G.PlayerCol, 59);
  if (!fitted) {
    EXPECT_TRUE(Shows(25, 4, c.message, 14)) << c.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Workbench,
    ::testing::Values(BenchCase{50, "5", 23, "", " You don't have a full battery!", "5"},
                      BenchCase{51, "5", 23, "", "", ""},
                      BenchCase{200, "", 23, "", " You don't have a Box!         ", ""},
                      BenchCase{200, "27", 21, "", " The part in the box doesn't fit! ", "27"},
                      BenchCase{200, "27", 23, "", "", "2"},
                      BenchCase{200, "7", 21, "7", " The part needs to be repaired! ", "7"},
                      BenchCase{200, "4", 21, "4", " The part needs to be repaired! ", "4"},
                      BenchCase{200, "1", 19, "", "", ""},
                      BenchCase{200, "1", 21, "", " The part in the box doesn't fit! ", "1"}),
    [](const auto& info) {
      const auto& p = info.param;
      return "Charge" + casenames::Number(p.charge) + "_Carrying" + casenames::Text(p.carried) +
             "_Row" + casenames::Number(p.row) + (p.broken.empty() ? "" : "_Broken");
    });

// Here exactly 100 suffices, unlike the bench and the repair menu, which want more than their
// threshold.
struct SwitchCase {
  RobotStage robotState;
  int charge;
  std::string message;  // "" when it is switched on
};

class Switch : public PlayTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switch, NeedsTheCompleteRobotAndAFullBattery) {
  FactoryRound(107);
  ClearBoxesFromRow(17);
  G.RobotState = GetParam().robotState;
  PlacePlayer(17, 49);
  SetCharge(GetParam().charge);
  const bool ended = PlayFor("Right", 1);
  const bool on = GetParam().message.empty();
  // Switching the robot on ends the round; a refusal lets it go on.
  EXPECT_EQ(ended, on);
  EXPECT_EQ(G.RobotState, on ? kRobotOn : GetParam().robotState);
  // After a refusal the figure stays at column 49, which is (49 - 1) * 8 = 384 in pixels. Success
  // leaves it at 411, 27 pixels further right.
  EXPECT_EQ(G.PlayerX, on ? 411 : 48 * 8);
  if (!on) {
    EXPECT_TRUE(Shows(25, 4, GetParam().message, 14));
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, Switch,
    ::testing::Values(SwitchCase{kRobotIncomplete, 300, " Robot assembly is not complete! "},
                      SwitchCase{kRobotComplete, 99, " You must have one full battery! "},
                      SwitchCase{kRobotComplete, 100, ""}),
    [](const auto& info) {
      const auto& p = info.param;
      return "Robot" + casenames::Number(p.robotState) + "_Charge" + casenames::Number(p.charge);
    });

}  // namespace
}  // namespace playtest
