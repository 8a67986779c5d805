// The Rover's tick: its reading of the cell ahead, carrying boxes home, taking the player's
// top box, the stock-room door, the battery stock, calling lifts and riding the car.
#include <string>

#include "play/PlayFixture.h"
#include "support/CaseNames.h"

namespace playtest {
namespace {

class Rover : public PlayTest {
 protected:
  // A round with the player parked on the ground floor away from everything.
  // A round with the boxes parked on the ground floor at columns 45-59 and the player
  // parked at column 33 there, away from everything the tests use.
  void Round(int seed) {
    FactoryRound(seed);
    for (char d = '1'; d <= '8'; ++d) {
      Cell at = FindBox(d);
      if (at.row == 23 && at.col >= 45 && at.col <= 59) continue;
      for (int col = 45; col <= 59; col += 2)
        if (CellAt(23, col) == "  ") {
          PutBox(d, 23, col);
          break;
        }
    }
    for (int col = 15; col <= 31; col += 2) ASSERT_EQ(CellAt(23, col), "  ");
    PlacePlayer(23, 33);
  }
  static void Scenery(int row, int col, const std::string& cell) {
    Write(row, col, cell);
    G.MapStart(row).replace(static_cast<std::size_t>(col - 1), 2, cell);
  }
};

struct AheadCase {
  std::string cell;  // what the cell ahead reads
  Step heading;      // the Rover's heading before
  Step headingAfter;
  bool steps;
};

class RoverAhead : public Rover, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(RoverAhead, CellAheadDecidesStepOrTurn) {
  Round(109);
  const AheadCase& c = GetParam();
  PlaceRover(15, 49);
  G.RoverHeading = c.heading;
  const int ahead = c.heading == kStepLeft ? 47 : 51;
  if (c.cell != "  ") Scenery(15, ahead, c.cell);
  RoverTick();
  EXPECT_EQ(G.RoverHeading, c.headingAfter);
  EXPECT_EQ(G.RoverCol, c.steps ? ahead : 49);
  EXPECT_EQ(G.RoverX, (G.RoverCol - 1) * 8 - 1);
  EXPECT_EQ(CellAt(15, G.RoverCol), cells::kRover);
}

const std::string kCeiling{'\xC4', '\xC4'};
const std::string kSwitchA{' ', '\xFE'}, kSwitchB{'\xFE', '\xB9'};

INSTANTIATE_TEST_SUITE_P(Cells, RoverAhead,
                         ::testing::Values(AheadCase{"  ", kStepRight, kStepRight, true},
                                           AheadCase{"  ", kStepLeft, kStepLeft, true},
                                           AheadCase{"  ", kNoStep, kNoStep,
                                                     true},  // no heading counts as right
                                           AheadCase{"| ", kStepRight, kStepLeft, false},
                                           AheadCase{kCeiling, kStepLeft, kStepRight, false},
                                           AheadCase{kSwitchA, kStepRight, kStepLeft, false},
                                           AheadCase{kSwitchB, kStepLeft, kStepRight, false},
                                           AheadCase{"##", kStepLeft, kStepRight, false},
                                           AheadCase{"9x", kStepRight, kStepLeft, false}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return casenames::Text(p.cell) + "_Heading" +
                                  casenames::Number(p.heading);
                         });

TEST_F(Rover, CarriesABoxAheadToTheLowestFreeShelfPlace) {
  Round(113);
  G.Stash(1) = "";
  PutBox('6', 15, 47);
  LiftBox('2');
  G.Stash(1) = "2";  // place 1 is taken
  PlaceRover(15, 49);
  G.RoverHeading = kStepLeft;
  RoverTick();
  EXPECT_EQ(G.Stash(2), "6");
  EXPECT_EQ(CellAt(15, 47), "  ");
  EXPECT_EQ(CellAt(15, 49), "  ");
  EXPECT_EQ(G.RoverRow, 5);
  EXPECT_EQ(G.RoverCol, 11);
  EXPECT_EQ(G.RoverX, 79);
  EXPECT_EQ(G.RoverHeading, kStepLeft);  // kept across the trip home
}

class HomeTaken : public Rover, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeTaken, LeavesBoxesAloneWhileItsHomeCellIsTaken) {
  Round(113);
  PutBox('6', 15, 47);
  PlaceRover(15, 49);
  if (GetParam()) {
    PlacePlayer(5, 11);  // the player in the Rover's home cell
  } else {
    PutBox('3', 5, 11);  // a box in it
  }
  G.RoverHeading = kStepLeft;
  RoverTick();
  EXPECT_EQ(G.RoverHeading, kStepRight);
  EXPECT_EQ(CellAt(15, 47), "6 ");
  EXPECT_EQ(G.RoverCol, 49);
  EXPECT_EQ(G.Stash(1), "");
}

INSTANTIATE_TEST_SUITE_P(ByWhat, HomeTaken, ::testing::Values(true, false), [](const auto& info) {
  return std::string(info.param ? "PlayerAtHome" : "BoxAtHome");
});

struct TakeCase {
  std::string carried;
  std::string left;
  bool taken;
};

class TakesFromPlayer : public Rover, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakesFromPlayer, TopBoxForFiftyChargeOrTurnRound) {
  Round(127);
  GiveBoxes(GetParam().carried);
  PlacePlayer(15, 47);
  PlaceRover(15, 49);
  G.RoverHeading = kStepLeft;
  SetCharge(300);
  RoverTick();
  std::string carried;
  for (int slot = 1; slot <= G.BoxesCarried; ++slot) carried += G.CarriedBox(slot);
  EXPECT_EQ(carried, GetParam().left);
  EXPECT_EQ(G.BatteryCharge, GetParam().taken ? 250 : 300);
  EXPECT_EQ(G.RoverCol, GetParam().taken ? 11 : 49);
  EXPECT_EQ(G.RoverHeading, GetParam().taken ? kStepLeft : kStepRight);
  if (GetParam().taken) {
    EXPECT_EQ(G.Stash(1), GetParam().carried.substr(GetParam().carried.size() - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, TakesFromPlayer,
                         ::testing::Values(TakeCase{"", "", false}, TakeCase{"4", "", true},
                                           TakeCase{"372", "37", true}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Carrying" + casenames::Text(p.carried);
                         });

TEST_F(Rover, TakesThePlayersBoxInPlayAndStoresIt) {
  Round(131);
  GiveBoxes("35");
  PlacePlayer(15, 47);
  PlaceRover(15, 51);
  G.RoverHeading = kStepLeft;
  SetCharge(300);
  G.TickDelay = ToDecimal(0.5);
  PlayFor("", 1.5);
  EXPECT_EQ(G.BoxesCarried, 1);
  EXPECT_EQ(G.CarriedBox(1), "3");
  EXPECT_EQ(G.Stash(1), "5");
  EXPECT_EQ(G.BatteryCharge, 250);
  EXPECT_EQ(G.RoverRow, 5);
}

struct ShelfCase {
  bool doorOpen;
};

class ShelfDoor : public Rover, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(ShelfDoor, AtTheShelfItHeadsRightAndClosesAnOpenDoor) {
  Round(137);
  if (GetParam().doorOpen) {
    Write(5, 21, "  ");
    cells::DrawDoorBar(cells::kStockDoorBar, 0);
  }
  PlaceRover(5, 9);
  G.RoverHeading = kStepLeft;
  RoverTick();
  EXPECT_EQ(G.RoverHeading, kStepRight);
  EXPECT_EQ(G.RoverCol, 9);
  EXPECT_EQ(CellAt(5, 21), " |");
  EXPECT_EQ(GetPixel(171, 49), 7);
}

INSTANTIATE_TEST_SUITE_P(Door, ShelfDoor, ::testing::Values(ShelfCase{true}, ShelfCase{false}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return std::string(p.doorOpen ? "DoorOpen" : "DoorShut");
                         });

TEST_F(Rover, OpensTheClosedStockRoomDoorAndWalksThrough) {
  Round(139);
  PlaceRover(5, 19);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 21);
  EXPECT_EQ(CellAt(5, 21), cells::kRover);
  EXPECT_EQ(GetPixel(171, 49), 0);
  RoverTick();
  EXPECT_EQ(G.RoverCol, 23);
  EXPECT_EQ(CellAt(5, 21), "  ");  // the door stays open behind it
}

TEST_F(Rover, WastesOneBatteryPerBump) {
  Round(149);
  for (int bump = 1; bump <= 10; ++bump) {
    PlaceRover(23, 15);
    G.RoverHeading = kStepLeft;
    RoverTick();
    EXPECT_EQ(G.RoverHeading, kStepRight);
    EXPECT_EQ(G.RoverCol, 15);
    EXPECT_EQ(G.Map(22)[static_cast<std::size_t>(14 - bump)], ' ') << "bump " << bump;
  }
  EXPECT_EQ(G.BatteryRow, 23);
  EXPECT_EQ(G.BatteryLeft, 10);
  EXPECT_EQ(G.Map(23).substr(4, 10), std::string(10, '\xFE'));
}

TEST_F(Rover, AnEmptyStockHasNothingLeftToWaste) {
  Round(149);
  G.BatteryRow = 23;
  G.BatteryLeft = 0;
  const std::string row23 = G.Map(23);
  PlaceRover(23, 17);
  G.RoverHeading = kStepLeft;
  Scenery(23, 15, std::string{'\xFE', '\xFE'});
  RoverTick();
  EXPECT_EQ(G.RoverHeading, kStepRight);
  EXPECT_EQ(G.BatteryLeft, 0);
  EXPECT_EQ(G.Map(23).substr(0, 4), row23.substr(0, 4));
}

TEST_F(Rover, CallsALiftOneStoreyPerTickThenStepsOn) {
  Round(151);
  SetLift(9, 0);  // lift I's platform on row 13
  PlaceRover(9, 53);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 53);
  EXPECT_EQ(G.LiftPos(9), 28);
  RoverTick();
  EXPECT_EQ(G.LiftPos(9), 56);
  RoverTick();
  EXPECT_EQ(G.RoverCol, 55);
  EXPECT_EQ(G.RoverLift, 9);
  EXPECT_EQ(CellAt(G.RoverRow, 55), cells::kRover);
}

// Taking a box while standing on a lift platform sends the Rover home off the lift: the
// lift's next move leaves it at home and carries nothing down the lift's column.
class BoxFromAPlatform : public Rover, public ::testing::WithParamInterface<bool> {};

TEST_P(BoxFromAPlatform, TheRoverGoesHomeOffTheLift) {
  const bool fromPlayer = GetParam();
  Round(197);
  SetLift(9, 0);  // lift I's platform on row 13
  PlaceRover(13, 55);
  G.RoverLift = 9;
  if (fromPlayer) {
    GiveBoxes("5");
    PlacePlayer(13, 53);
  } else {
    PutBox('5', 13, 53);
  }
  G.RoverHeading = kStepLeft;
  RoverTick();
  ASSERT_EQ(G.Stash(1), "5");
  EXPECT_EQ(G.RoverLift, 0);
  G.MachineStatus(9) = kOk;
  G.LiftNo = 9;
  MoveLift();
  EXPECT_EQ(G.LiftPos(9), 28);
  EXPECT_EQ(G.RoverRow, 5);
  EXPECT_EQ(G.RoverCol, 11);
  EXPECT_EQ(CellAt(5, 11), cells::kRover);
  EXPECT_EQ(play::CheckRoundInvariant(), "") << DumpMap();
}

INSTANTIATE_TEST_SUITE_P(Whose, BoxFromAPlatform, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Players" : "OnTheFloor"; });

TEST_F(Rover, BoxFromColumnTwentyNineIsFollowedByATestOfLiftAAtHome) {
  Round(157);
  SetLift(1, 0);  // lift A's platform on row 9, not at the home row
  PutBox('4', 11, 29);
  PlaceRover(11, 27);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 11);
  EXPECT_EQ(G.LiftPos(1), 28);
}

struct CarCase {
  std::string carried;
  int playerRow;
};

class IntoTheCar : public Rover, public ::testing::WithParamInterface<CarCase> {};

TEST_P(IntoTheCar, RidesToThePlayersFloorWhenThePlayerCarriesTwoOrMore) {
  Round(163);
  MoveCarTo(4);  // row 15
  GiveBoxes(GetParam().carried);
  PlacePlayer(GetParam().playerRow, 33);
  PlaceRover(15, 39);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 41);
  EXPECT_EQ(G.RoverCarState, kInCar);
  if (GetParam().carried.size() > 1) {
    EXPECT_EQ(G.ElevatorTarget, (23 - GetParam().playerRow) / 2);
  } else {
    EXPECT_GE(G.ElevatorTarget, 0);
    EXPECT_LE(G.ElevatorTarget, 9);
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, IntoTheCar,
                         ::testing::Values(CarCase{"12", 21}, CarCase{"125", 7}, CarCase{"12", 23},
                                           CarCase{"1", 9}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Carrying" + casenames::Text(p.carried) + "_PlayerRow" +
                                  casenames::Number(p.playerRow);
                         });

TEST_F(Rover, BesideTheShaftItCallsTheCarWhenTheWayIsClear) {
  Round(167);
  MoveCarTo(0);
  PlaceRover(15, 35);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 37);
  EXPECT_EQ(G.ElevatorTarget, 4);
  EXPECT_EQ(G.RoverCarState, kCarCalled);
  EXPECT_EQ(G.RoverHeading, kStepRight);
}

TEST_F(Rover, BesideTheShaftItTurnsAwayWhileThePlayerRides) {
  Round(167);
  MoveCarTo(0);
  G.PlayerCarState = kInCar;
  PlaceRover(15, 35);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 37);
  EXPECT_EQ(G.RoverCarState, kCarAway);
  EXPECT_EQ(G.ElevatorTarget, 0);
  EXPECT_EQ(G.RoverHeading, kStepLeft);
}

TEST_F(Rover, TurnsAtTheShaftWhenTheCarIsElsewhere) {
  Round(173);
  MoveCarTo(0);
  PlaceRover(15, 37);
  G.RoverHeading = kStepRight;
  RoverTick();
  EXPECT_EQ(G.RoverCol, 37);
  EXPECT_EQ(G.RoverHeading, kStepLeft);
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// The player and the Rover never end up in one cell.

struct BoxHomeCase {
  const char* name;
  bool playerAtHome;  // the player stands in the Rover's home cell, else a box lies there
  Step heading;       // the Rover's heading before the tick
};

class PlayersBoxHome : public Rover, public ::testing::WithParamInterface<BoxHomeCase> {};

// With its home taken the Rover leaves the player's boxes alone and heads right, as it does
// at a box on the floor, whichever way it was heading.
TEST_P(PlayersBoxHome, RoverTakesThePlayersBoxOnlyWhenItsHomeIsFree) {
  Round(181);
  GiveBoxes("25");
  SetCharge(300);
  if (GetParam().playerAtHome) {
    PlaceRover(5, 13);
    PlacePlayer(5, 11);  // the player stands in the Rover's home cell
    G.RoverHeading = kStepLeft;
  } else {
    const bool left = GetParam().heading == kStepLeft;
    PlaceRover(15, left ? 49 : 45);
    PutBox('4', 5, 11);  // a box lies in its home cell
    PlacePlayer(15, 47);
    G.RoverHeading = GetParam().heading;
  }
  const int roverCol = G.RoverCol;
  RoverTick();
  EXPECT_EQ(G.BoxesCarried, 2);
  EXPECT_EQ(G.BatteryCharge, 300);
  EXPECT_EQ(G.RoverCol, roverCol);
  EXPECT_EQ(G.RoverHeading, kStepRight);
  EXPECT_EQ(CellAt(G.PlayerRow, G.PlayerCol), cells::kPlayer);
}

INSTANTIATE_TEST_SUITE_P(Blocked, PlayersBoxHome,
                         ::testing::Values(BoxHomeCase{"PlayerAtHomeHeadingLeft", true, kStepLeft},
                                           BoxHomeCase{"BoxAtHomeHeadingLeft", false, kStepLeft},
                                           BoxHomeCase{"BoxAtHomeHeadingRight", false, kStepRight}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player falls into the car the Rover rides in: both ride on, the shared cell shows the
// player, and when the player steps out the Rover's "C " is back in it, so the player cannot
// walk back onto the Rover. The fixture checks the invariant at every pass.
TEST_F(Rover, PlayerAndRoverShareTheCarUntilThePlayerStepsOut) {
  Round(191);
  SleepRover();
  MoveCarTo(4);  // row 15
  G.MachineStatus(10) = kOk;
  PlaceRover(15, 41);
  G.RoverCarState = kInCar;
  PutBox('6', 5, 11);  // home taken or not, the Rover stays in the car
  ClearBoxesFromRow(13);
  ClearBoxesFromRow(19);
  PlacePlayer(13, 39);
  Play("Right Esc");
  EXPECT_EQ(G.PlayerRow, 15);
  EXPECT_EQ(G.PlayerCarState, kInCar);
  EXPECT_EQ(G.RoverRow, 15);
  EXPECT_EQ(G.RoverCol, 41);
  EXPECT_EQ(G.RoverCarState, kInCar);
  EXPECT_EQ(CellAt(15, 41), cells::kPlayer);
  EXPECT_EQ(CellAt(5, 11), "6 ");

  // Both ride the car to floor 2.
  ASSERT_TRUE(PlayFor("2", 6.0) == false);
  EXPECT_EQ(G.ElevatorFloor, 2);
  EXPECT_EQ(G.PlayerRow, 19);
  EXPECT_EQ(G.RoverRow, 19);
  EXPECT_EQ(G.RoverCarState, kInCar);
  EXPECT_EQ(CellAt(19, 41), cells::kPlayer);
  EXPECT_EQ(CellAt(15, 41), "  ");

  // Out of the car, then back: the Rover is in the way.
  Play("Right Left Esc");
  EXPECT_EQ(G.PlayerCol, 43);
  EXPECT_EQ(CellAt(19, 41), cells::kRover);
  EXPECT_EQ(CellAt(19, 43), cells::kPlayer);
  EXPECT_EQ(G.RoverCol, 41);
}

TEST_F(Rover, PlayerDoesNotDropOntoThePlatformTheRoverStandsOn) {
  Round(193);
  SetLift(9, 0);  // lift I's platform on row 13
  PlaceRover(13, 55);
  G.RoverLift = 9;
  PlacePlayer(9, 53);
  SetCharge(200);
  Play("Right Esc");
  EXPECT_EQ(G.PlayerCol, 53);
  EXPECT_EQ(G.PlayerRow, 9);
  EXPECT_EQ(G.BatteryCharge, 200);
  EXPECT_EQ(CellAt(13, 55), cells::kRover);
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// The whole program on seed 78 with a key script in which the Rover, riding a lift, takes
// the player's box: every box stays in exactly one place for the whole minute.
const HeadlessConfig kSeed78{
    .seed = 78, .dataDir = HeadlessTest::BuiltDataDir(), .untilSeconds = 60};
using RoverTakesFromALiftRun = HeadlessWith<kSeed78>;

TEST_F(RoverTakesFromALiftRun, KeepsAllEightBoxes) {
  play::SetInvariantMode(play::InvariantMode::Record);
  host().SetKeyScript("n F H Left F g R 1 Down Right c Up H Left R 3 Right Left Down H Right E a");
  EXPECT_EQ(RunWholeProgram().by, EndedBy::Until);
  EXPECT_EQ(play::FirstInvariantViolation(), "");
  EXPECT_EQ(play::CheckRoundInvariant(), "");
  int boxes = G.BoxesCarried + G.PartsFitted;
  for (int slot = 1; slot <= 8; ++slot) boxes += !G.Stash(slot).empty();
  for (int row = 5; row <= 23; row += 2)
    for (int col = 1; col <= 79; col += 2) {
      const std::string cell = G.Map(row).substr(static_cast<std::size_t>(col - 1), 2);
      boxes += cell[0] >= '1' && cell[0] <= '8' && cell[1] == ' ' &&
               cell != G.MapStart(row).substr(static_cast<std::size_t>(col - 1), 2);
    }
  EXPECT_EQ(boxes, 8);
  play::SetInvariantMode(play::InvariantMode::Off);
}

}  // namespace
}  // namespace playtest
