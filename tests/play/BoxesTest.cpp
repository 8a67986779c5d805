// Part boxes: picking up from the floor, the carry limit, the stack order of putting down,
// where a box may be put down, and taking boxes from the Rover's shelf.
#include <string>

#include "platform/KeyCodes.h"
#include "play/PlayFixture.h"
#include "support/CaseNames.h"

namespace playtest {
namespace {

using Boxes = PlayTest;

TEST_F(Boxes, PickedUpThreeThenFiveAndPutDownFiveFirst) {
  FactoryRound(71);
  ClearBoxesFromRow(15);
  PutBox('3', 15, 49);
  PutBox('5', 15, 53);
  PlacePlayer(15, 47);
  Play("Right Up Right Right Up Down Left Down Esc");
  EXPECT_EQ(G.BoxesCarried, 0);
  EXPECT_EQ(CellAt(15, 55), "5 ");  // the top box, to the right of column 53
  EXPECT_EQ(CellAt(15, 53), "3 ");  // then the other from column 51
  EXPECT_EQ(G.PlayerCol, 51);
}

TEST_F(Boxes, PromptIgnoresTheSameArrowAndAnyOtherKeyDeclines) {
  FactoryRound(71);
  ClearBoxesFromRow(15);
  PutBox('6', 15, 49);
  PlacePlayer(15, 47);
  Play("Right Right Right Down Esc");  // repeats wait, Down declines
  EXPECT_EQ(G.PlayerCol, 47);
  EXPECT_EQ(G.BoxesCarried, 0);
  EXPECT_EQ(CellAt(15, 49), "6 ");
  Play("Right Esc Esc");  // Esc at the prompt declines and does not end the round
  EXPECT_EQ(G.PlayerCol, 47);
  EXPECT_EQ(G.KeyCode, keys::kEsc);
  Play("Right Right Up Esc");
  EXPECT_EQ(G.PlayerCol, 49);
  EXPECT_EQ(G.CarriedBox(1), "6");
}

struct LimitCase {
  int charge;
  std::string carried;
  bool takes;
};

class CarryLimit : public PlayTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CarryLimit, BoxesAndWholeBatteriesTogetherStayBelowFour) {
  FactoryRound(73);
  ClearBoxesFromRow(15);
  GiveBoxes(GetParam().carried);
  PutBox('8', 15, 49);
  PlacePlayer(15, 47);
  SetCharge(GetParam().charge);
  PlayFor("Right Up", 1);
  EXPECT_EQ(G.BoxesCarried, static_cast<int>(GetParam().carried.size()) + GetParam().takes);
  EXPECT_EQ(G.PlayerCol, GetParam().takes ? 49 : 47);
  EXPECT_EQ(Shows(25, 4, " You can't carry any more things! ", 14), !GetParam().takes);
}

INSTANTIATE_TEST_SUITE_P(Loads, CarryLimit,
                         ::testing::Values(LimitCase{250, "12", false}, LimitCase{199, "12", true},
                                           LimitCase{50, "123", true}, LimitCase{100, "123", false},
                                           LimitCase{400, "", false}, LimitCase{399, "", true}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Charge" + casenames::Number(p.charge) + "_Carrying" +
                                  casenames::Text(p.carried);
                         });

// On the ground floor the charge may go below zero (the machinery and the Rover go on taking
// it): a negative charge is worth no batteries, so four boxes still fill the player's hands.
TEST_F(Boxes, ANegativeChargeNeverMakesRoomForAFifthBox) {
  struct Case {
    int charge;
    std::string carried;
    bool takes;
  };
  const Case cases[] = {{-115, "1234", false},
                        {-5, "1234", false},
                        {-1, "1234", false},
                        {-115, "123", true},
                        {-300, "12", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.charge) + " with " + c.carried);
    FactoryRound(73);
    ClearBoxesFromRow(23);
    GiveBoxes(c.carried);
    PutBox('8', 23, 49);
    PlacePlayer(23, 47);
    SetCharge(c.charge);
    PlayFor("Right Up", 1);
    EXPECT_EQ(G.BoxesCarried, static_cast<int>(c.carried.size()) + c.takes);
    EXPECT_EQ(G.PlayerCol, c.takes ? 49 : 47);
    EXPECT_EQ(Shows(25, 4, " You can't carry any more things! ", 14), !c.takes);
    EXPECT_EQ(CellAt(23, 49), c.takes ? "D " : "8 ");
  }
}

struct PutCase {
  int row, col;
  int putAt;  // 0: refused
};

class PutDown : public PlayTest, public ::testing::WithParamInterface<PutCase> {};

TEST_P(PutDown, SideByColumnNeverIntoTheShaftALiftOrTheDoorCell) {
  const PutCase& c = GetParam();
  FactoryRound(79);
  SetLift(1, 0);  // lift A's cell on row 9 is a blank platform cell
  ClearBoxesFromRow(c.row);
  GiveBoxes("4");
  PlacePlayer(c.row, c.col);
  PlayFor("Down", 1);
  EXPECT_EQ(G.BoxesCarried, c.putAt ? 0 : 1);
  if (c.putAt) {
    EXPECT_EQ(CellAt(c.row, c.putAt), "4 ");
  } else {
    EXPECT_TRUE(Shows(25, 4, " Can't put Box down there!     ", 14));
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, PutDown,
                         ::testing::Values(PutCase{15, 37, 35}, PutCase{15, 45, 47},
                                           PutCase{15, 39, 0}, PutCase{15, 41, 0},
                                           PutCase{15, 43, 0}, PutCase{9, 31, 0},  // lift A
                                           PutCase{5, 23, 0},   // the stock-room door
                                           PutCase{23, 15, 0},  // the battery stock
                                           PutCase{17, 49, 0}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Row" + casenames::Number(p.row) + "_Col" +
                                  casenames::Number(p.col);
                         });  // the switch

TEST_F(Boxes, DownWithNothingCarried) {
  FactoryRound(79);
  ClearBoxesFromRow(15);
  PlacePlayer(15, 47);
  PlayFor("Down", 1);
  EXPECT_TRUE(Shows(25, 4, " You don't have a Box! ", 14));
  EXPECT_EQ(G.MessageTimer, 1);
}

// Puts boxes on the Rover's shelf at the given places, as the Rover would.
void Shelve(const std::vector<std::pair<int, char>>& places) {
  for (auto [slot, digit] : places) {
    PlayTest::LiftBox(digit);
    G.Stash(slot) = std::string(1, digit);
    G.StashSlot = slot;
    DrawStashBox();
  }
}

TEST_F(Boxes, ShelfGivesTheLowestFullPlaceFirst) {
  FactoryRound(83);
  ClearBoxesFromRow(5);
  Shelve({{5, '6'}, {2, '4'}});
  PlacePlayer(5, 9);
  Play("Left Up Esc");
  EXPECT_EQ(G.CarriedBox(1), "4");
  EXPECT_EQ(G.Stash(2), "");
  EXPECT_EQ(G.Stash(5), "6");
  EXPECT_EQ(G.PlayerCol, 9);  // the player never walks into the shelf
  Play("Left Up Esc");
  EXPECT_EQ(G.CarriedBox(2), "6");
  Play("Left Up Esc");  // an empty shelf: nothing happens
  EXPECT_EQ(G.BoxesCarried, 2);
}

TEST_F(Boxes, ShelfPromptIsAnsweredByTheFirstKey) {
  FactoryRound(83);
  ClearBoxesFromRow(5);
  Shelve({{1, '2'}});
  PlacePlayer(5, 9);
  Play("Left Left Esc");  // the repeated arrow declines at once
  EXPECT_EQ(G.BoxesCarried, 0);
  EXPECT_EQ(G.Stash(1), "2");
}

TEST_F(Boxes, ShelfRespectsTheCarryLimit) {
  FactoryRound(83);
  ClearBoxesFromRow(5);
  Shelve({{1, '2'}});
  GiveBoxes("13");
  SetCharge(200);
  PlacePlayer(5, 9);
  PlayFor("Left Up", 1);
  EXPECT_EQ(G.Stash(1), "2");
  EXPECT_TRUE(Shows(25, 4, " You can't carry any more things! ", 14));
}

}  // namespace
}  // namespace playtest
