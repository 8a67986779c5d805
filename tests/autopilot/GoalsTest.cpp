// The autopilot's goals on the test factory (the stock at the west end of the ground floor,
// its rightmost battery at column 13; workbenches at column 61 of rows 19, 21 and 23; the
// stock room's shelf at the top floor's west end), one decision at a time: how the hands
// are counted for a battery, when a cycle is broken, the shelf's limit, where a box put
// aside may lie, when the car is called from the top floor, a box put down with every hand
// full, and a round given up after a long lead-in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "autopilot/Goals.h"
#include "autopilot/Reading.h"
#include "autopilot/Reckoning.h"
#include "play/PlayFixture.h"
#include "state/GameState.h"
#include "support/CaseNames.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"

namespace {

using autopilot::Goals;
using autopilot::Waiting;
using cells::kGroundRow;
using cells::kTopRow;
using playtest::PlayTest;

class GoalsTest : public PlayTest {
 protected:
  // A quiet factory round, every part and machine sound, the ground and top floors clear
  // of boxes, the car idle on the ground floor, the Rover asleep at the top floor's east
  // end, the player at (row, col) carrying `stack` (bottom first) with `charge`.
  void SetUpRound(int row, int col, const std::string& stack, int charge) {
    FactoryRound(3);
    for (int part = 1; part <= 8; ++part) G.PartStatus(part) = kOk;
    for (int machine = 1; machine <= cells::kElevator; ++machine) G.MachineStatus(machine) = kOk;
    for (int r : {kGroundRow, kTopRow}) ClearBoxesFromRow(r);
    MoveCarTo(0);
    PlaceRover(kTopRow, 75);
    PlacePlayer(row, col);
    GiveBoxes(stack);
    SetCharge(charge);
  }
};

// ---- What the hands hold after a battery ------------------------------------------------

struct HandsCase {
  int charge, boxes;
  int hands;  // taken once a battery from the stock is added
};

std::string HandsName(const ::testing::TestParamInfo<HandsCase>& info) {
  return "Charge" + casenames::Number(info.param.charge) + "Boxes" +
         casenames::Number(info.param.boxes);
}

class HandsTest : public GoalsTest, public ::testing::WithParamInterface<HandsCase> {};

// A battery holds 100 (a battery's worth on the factory); every whole battery's worth takes
// a hand, a charge below nothing none.
TEST_P(HandsTest, AfterABattery) {
  const HandsCase& c = GetParam();
  SetUpRound(kGroundRow, 45, std::string("5678").substr(0, static_cast<std::size_t>(c.boxes)),
             c.charge);
  EXPECT_EQ(autopilot::HandsAfterABattery(), c.hands);
  EXPECT_EQ(autopilot::Batteries(), c.charge < 0 ? 0 : c.charge / 100);
}

INSTANTIATE_TEST_SUITE_P(Goals, HandsTest,
                         ::testing::Values(HandsCase{-20, 3, 4}, HandsCase{-150, 1, 2},
                                           HandsCase{0, 3, 4}, HandsCase{99, 2, 3},
                                           HandsCase{100, 2, 4}, HandsCase{250, 0, 3}),
                         HandsName);

// With three boxes and a charge below nothing, a battery would fill the last hand: on the
// way to it no box is picked up. One box fewer leaves a hand for a box as well.
TEST_F(GoalsTest, ABatteryBelowNothingWithThreeBoxesLeavesNoHandForABox) {
  for (const auto& [stack, answer] :
       std::vector<std::pair<std::string, std::string>>{{"567", "Z"}, {"56", "Up"}}) {
    SCOPED_TRACE(stack);
    SetUpRound(kGroundRow, 45, stack, -20);
    Goals goals;
    goals.StartRound();
    goals.Answer(Waiting::Loop);
    ASSERT_EQ(goals.CurrentGoal(), "battery");
    EXPECT_EQ(goals.Answer(Waiting::PickUp), answer);
  }
}

// ---- A battery trip through boxes ----------------------------------------------------------

struct TripCase {
  const char* name;
  std::vector<int> boxCols;  // boxes lying on the ground floor between the player and the stock
  std::string goal, first;   // the goal followed and the first key
};

void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

class TripTest : public GoalsTest, public ::testing::WithParamInterface<TripCase> {};

// One box carried and 50 charge: a battery takes two hands (150 is one battery's worth and
// a half), so two boxes on the way fill the hands exactly and are taken along; a third
// leaves no hand for the battery, and with no way round them (no lift comes down to the
// ground floor) the carried box goes down first, out of the way to the stock: east, past
// the shaft.
TEST_P(TripTest, TheBoxesOnTheWayCountAHandEach) {
  const TripCase& c = GetParam();
  SetUpRound(kGroundRow, 37, "2", 50);
  const char digits[] = "5678";
  for (std::size_t i = 0; i < c.boxCols.size(); ++i) PutBox(digits[i], kGroundRow, c.boxCols[i]);
  Goals goals;
  goals.StartRound();
  EXPECT_EQ(goals.Answer(Waiting::Loop), c.first) << DumpMap();
  EXPECT_EQ(goals.CurrentGoal(), c.goal);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, TripTest,
    ::testing::Values(
        TripCase{"OneBox", {25}, "battery", "Left"},
        TripCase{"TwoBoxesFillTheHands", {25, 29}, "battery", "Left"},
        TripCase{"ThreeBoxesOneTooMany", {21, 25, 29}, "put a box down to clear the way", "Right"}),
    [](const ::testing::TestParamInfo<TripCase>& info) { return info.param.name; });

// ---- A cycle broken ------------------------------------------------------------------------

// Going to and fro between two cells with the same load and nothing achieved: at the fifth
// time the player comes to the same place with the same load, no box is picked up on the
// way for a while (the prompt is declined), unless a box is the goal. Anything achieved in
// between (a part fitted) starts the count again.
TEST_F(GoalsTest, ABackAndForthLoopIsBrokenAtItsFifthRepeat) {
  for (const bool progressMidway : {false, true}) {
    SCOPED_TRACE(progressMidway ? "a part fitted midway" : "nothing achieved");
    SetUpRound(kGroundRow, 45, "2", 50);
    Goals goals;
    goals.StartRound();
    std::vector<std::string> answers;
    for (int visit = 1; visit <= 5; ++visit) {
      for (const int col : {45, 47}) {
        if (visit == 5 && col == 47) break;
        PlacePlayer(kGroundRow, col);
        if (progressMidway && visit == 3 && col == 45) G.PartsFitted += 1;
        goals.Answer(Waiting::Loop);
      }
      ASSERT_EQ(goals.CurrentGoal(), "battery");
      answers.push_back(goals.Answer(Waiting::PickUp));
    }
    const std::vector<std::string> expected =
        progressMidway ? std::vector<std::string>{"Up", "Up", "Up", "Up", "Up"}
                       : std::vector<std::string>{"Up", "Up", "Up", "Up", "Z"};
    EXPECT_EQ(answers, expected);
  }
}

// ---- The last box behind the repair room's door ---------------------------------------------

// The door opens only with more than a battery's worth of charge: with the last box behind
// it and exactly a battery's worth, the autopilot goes for a battery; a little more and it
// goes through the door.
TEST_F(GoalsTest, TheLastBoxBehindTheRepairRoomsDoorWithABatterysWorth) {
  for (const auto& [charge, goal] :
       std::vector<std::pair<int, std::string>>{{100, "battery"}, {105, "box 8"}}) {
    SCOPED_TRACE(charge);
    SetUpRound(kTopRow, 45, "", charge);
    for (char d = '1'; d <= '8'; ++d) {
      if (FindBox(d).row != 0) LiftBox(d);
    }
    Write(kTopRow, cells::kRepairFloor.col + 2, std::string(1, '8') + " ");
    G.PartsFitted = 7;
    MoveCarTo(9);  // the way down from the top floor well within the charge
    Goals goals;
    goals.StartRound();
    goals.Answer(Waiting::Loop);
    EXPECT_EQ(goals.CurrentGoal(), goal) << DumpMap();
  }
}

// ---- The stock room's shelf ----------------------------------------------------------------

struct ShelfCase {
  std::string stack;
  std::string goal, first;
};

class ShelfTest : public GoalsTest, public ::testing::WithParamInterface<ShelfCase> {};

// In the stock room with a box on the shelf: it is fetched while two hands stay free after
// it (one for the box, one for a battery); with three things carried the player leaves.
TEST_P(ShelfTest, OneHandIsKeptFreeForTheBattery) {
  const ShelfCase& c = GetParam();
  SetUpRound(kTopRow, 15, c.stack, 90);  // no battery's worth held: only boxes take hands
  WriteMap(cells::kStockDoor.row, cells::kStockDoor.col, cells::kEmpty);
  G.Stash(1) = "4";
  Goals goals;
  goals.StartRound();
  const std::string first = goals.Answer(Waiting::Loop);
  EXPECT_EQ(goals.CurrentGoal(), c.goal);
  EXPECT_EQ(first, c.first);
}

INSTANTIATE_TEST_SUITE_P(Goals, ShelfTest,
                         ::testing::Values(ShelfCase{"", "shelf", "Left"},
                                           ShelfCase{"56", "shelf", "Left"},
                                           ShelfCase{"567", "leave the stock room", "Right"}),
                         [](const ::testing::TestParamInfo<ShelfCase>& info) {
                           return "Carrying" + casenames::Text(info.param.stack);
                         });

// ---- Where a box put aside may lie ---------------------------------------------------------

struct ParkCase {
  int row, col;      // the player's cell
  int dropCol;       // where a box put down there lands
  bool inTheWay;     // whether it lies between the shaft and a place the round needs
  bool untilFitted;  // whether it may lie there until a part is fitted on this floor
};

std::string ParkName(const ::testing::TestParamInfo<ParkCase>& info) {
  return "Row" + casenames::Number(info.param.row) + "Col" + casenames::Number(info.param.col);
}

class ParkTest : public GoalsTest, public ::testing::WithParamInterface<ParkCase> {};

// A box goes down beside the player on the side away from the shaft. On the ground floor
// it is in the way between the shaft and the bench (stand at 59) and between the stock
// (whose first free column is 15) and the shaft; on the top floor between the shelf (9) and
// the shaft and between the shaft and the repair station (61); on the switch's floor (17)
// between the shaft and where the switch is met (51). Only the bench counts for a box put
// aside until a part is fitted on its floor.
TEST_P(ParkTest, TheBoxLandsAwayFromTheShaftOutOfTheWays) {
  const ParkCase& c = GetParam();
  SetUpRound(kGroundRow, 45, "", 150);
  WriteMap(17, cells::kSwitchCol, cells::kSwitchLeft);  // the switch where the autopilot looks
  EXPECT_EQ(autopilot::DropCol(c.col), c.dropCol);
  EXPECT_EQ(autopilot::InTheWay(c.row, c.dropCol), c.inTheWay);
  EXPECT_EQ(autopilot::MayPark(false, c.row, c.dropCol), !c.inTheWay);
  EXPECT_EQ(autopilot::MayPark(true, c.row, c.dropCol), c.untilFitted);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, ParkTest,
    ::testing::Values(
        ParkCase{kGroundRow, 45, 47, true, false}, ParkCase{kGroundRow, 57, 59, true, false},
        ParkCase{kGroundRow, 63, 65, false, true}, ParkCase{kGroundRow, 37, 35, true, true},
        ParkCase{kGroundRow, 17, 15, true, true}, ParkCase{kGroundRow, 15, 13, false, true},
        ParkCase{kTopRow, 11, 9, true, true}, ParkCase{kTopRow, 9, 7, false, true},
        ParkCase{kTopRow, 59, 61, true, true}, ParkCase{kTopRow, 61, 63, false, true},
        ParkCase{17, 49, 51, true, true}, ParkCase{17, 51, 53, false, true},
        ParkCase{17, 37, 35, false, true}, ParkCase{21, 45, 47, true, false},
        ParkCase{13, 45, 47, false, true}),
    ParkName);

// ---- The car called from the top floor -----------------------------------------------------

struct CarCallCase {
  const char* name;
  int row, col;       // the player's cell
  std::string stack;  // what the player carries
  int carFloor;       // where the car stands idle
  std::string first;  // the first key
};

void PrintTo(const CarCallCase& c, std::ostream* os) { *os << c.name; }

class CarCallTest : public GoalsTest, public ::testing::WithParamInterface<CarCallCase> {};

// Carrying a box on the top floor, where the Rover goes about, with the way to its bench
// leading into the car: the car is called from where the player stands (the top floor is
// floor 9) instead of when the player reaches the shaft. Empty-handed, with the car already
// there, or a floor lower, the player walks on.
TEST_P(CarCallTest, CarryingABoxOnTheTopFloorTheCarIsCalledAtOnce) {
  const CarCallCase& c = GetParam();
  SetUpRound(c.row, c.col, c.stack, 300);
  MoveCarTo(c.carFloor);
  Goals goals;
  goals.StartRound();
  EXPECT_EQ(goals.Answer(Waiting::Loop), c.first) << DumpMap();
  EXPECT_EQ(goals.CurrentGoal(), c.stack.empty() ? "box 4" : "bench " + c.stack);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, CarCallTest,
    ::testing::Values(CarCallCase{"CarryingABox", kTopRow, 55, "5", 0, "9"},
                      CarCallCase{"EmptyHanded", kTopRow, 55, "", 0, "Left"},
                      CarCallCase{"TheCarAlreadyThere", kTopRow, 55, "5", 9, "Left"},
                      CarCallCase{"AFloorLower", kTopRow + 2, 33, "5", 0, "Right"}),
    [](const ::testing::TestParamInfo<CarCallCase>& info) { return info.param.name; });

// ---- Every hand holding a box and no way on --------------------------------------------------

// Four boxes carried on the ground floor with a box lying between the player and the
// bench: no hand is free to take it, so a box goes down out of the way (beside the player
// it would lie between the shaft and the bench: to the west, past the shaft). With nothing
// in the way the player goes to the bench.
TEST_F(GoalsTest, EveryHandHoldingABoxAndNoWayOnABoxGoesDown) {
  for (const auto& [boxInTheWay, goal, first] :
       std::vector<std::tuple<bool, std::string, std::string>>{
           {true, "put a box down to free a hand", "Left"}, {false, "bench 8", "Right"}}) {
    SCOPED_TRACE(goal);
    SetUpRound(kGroundRow, 45, "5678", 300);
    if (boxInTheWay) PutBox('1', kGroundRow, 51);
    Goals goals;
    goals.StartRound();
    EXPECT_EQ(goals.Answer(Waiting::Loop), first) << DumpMap();
    EXPECT_EQ(goals.CurrentGoal(), goal);
  }
}

// ---- A lead-in past the give-up time ---------------------------------------------------------

struct LeadInCase {
  const char* name;
  double firstAt;       // round seconds at the autopilot's first answer
  double secondAt;      // and at its second, 0 for none
  std::string last;     // the last answer
  std::string trouble;  // why the round was given up, "" when it was not
};

void PrintTo(const LeadInCase& c, std::ostream* os) { *os << c.name; }

class LeadInTest : public GoalsTest, public ::testing::WithParamInterface<LeadInCase> {};

// The round is given up a minute before its limit (at 1740 s). Keys typed by somebody
// else may already have run past that: the autopilot then gives up at its first answer and
// says so. A lead-in shorter than that is played on, and given up at the time only later.
TEST_P(LeadInTest, ARoundRunPastTheGiveUpTimeIsGivenUpAtTheFirstAnswer) {
  const LeadInCase& c = GetParam();
  SetUpRound(kGroundRow, 45, "5", 300);
  Goals goals;
  goals.StartRound();
  WaitSeconds(ToDecimal(c.firstAt));
  std::string answer = goals.Answer(Waiting::Loop);
  if (c.secondAt > 0) {
    EXPECT_EQ(answer, "Right");
    WaitSeconds(ToDecimal(c.secondAt - c.firstAt));
    answer = goals.Answer(Waiting::Loop);
  }
  EXPECT_EQ(answer, c.last);
  EXPECT_EQ(goals.Trouble(), c.trouble);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, LeadInTest,
    ::testing::Values(LeadInCase{"ShorterThanTheGiveUpTime", 1700, 0, "Right", ""},
                      LeadInCase{"PastTheGiveUpTime", 1750, 0, "Esc",
                                 "the round had run 1750 s before the autopilot took over"},
                      LeadInCase{"ShortThenPlayedPastIt", 1700, 1750, "Esc",
                                 "no win within 1740 s, at bench 5"}),
    [](const ::testing::TestParamInfo<LeadInCase>& info) { return info.param.name; });

// ---- The car's repair ------------------------------------------------------------------------

// A broken car is repaired (a battery's worth at the top floor's repair station) only with
// two batteries' worth to spare after it, and only before the first part is fitted.
TEST_F(GoalsTest, TheBrokenCarIsRepairedOnlyWithTwoBatteriesToSpare) {
  struct Case {
    int charge, fitted;
    bool repair;
  };
  for (const Case& c : std::vector<Case>{{300, 0, false}, {301, 0, true}, {390, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "charge " << c.charge << ", fitted " << c.fitted);
    SetUpRound(kGroundRow, 45, "", c.charge);
    G.MachineStatus(cells::kElevator) = kBroke;
    G.PartsFitted = c.fitted;
    Goals goals;
    goals.StartRound();
    goals.Answer(Waiting::Loop);
    EXPECT_EQ(goals.CurrentGoal() == "repair the car", c.repair) << goals.CurrentGoal();
  }
}

}  // namespace
