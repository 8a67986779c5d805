// The play loop end to end: the key table, the Rover's pace, running out of charge, the
// completion announcement, the win and the score, and what carries over between rounds.
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "assets/MapRules.h"
#include "hosts/Keystrokes.h"
#include "hosts/web/DomKeys.h"
#include "platform/KeyCodes.h"
#include "play/PlayFixture.h"
#include "support/CaseNames.h"
#include "world/ChargeCosts.h"

namespace playtest {
namespace {

using PlayLoop = PlayTest;

std::string Repeat(const std::string& key, int times) {
  std::string script;
  for (int k = 0; k < times; ++k) script += key + " ";
  return script;
}

TEST_F(PlayLoop, EscInTheFirstPassScoresTheCharge) {
  FactoryRound(3);
  const int charge = G.BatteryCharge;
  Play("Esc");
  EXPECT_EQ(G.KeyCode, keys::kEsc);
  EXPECT_EQ(G.Score, static_cast<float>(charge));
  EXPECT_EQ(G.BatteryLeft, 20);  // the end steps count both stock rows
}

struct SpeedCase {
  std::string keys;
  Decimal expected;
};

class SpeedKeys : public PlayTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedKeys, StepInTwentiethsWithinZeroToFive) {
  FactoryRound(5);
  G.TickDelay = ToDecimal(0.5);
  Play(GetParam().keys + " Esc");
  EXPECT_EQ(G.TickDelay, GetParam().expected);
}

// A key script as a name, in runs of one key: "Tab12_ShiftTab4".
std::string KeyRuns(const std::string& keys) {
  std::istringstream words(keys);
  std::string name, word, last;
  int run = 0;
  auto flush = [&] {
    if (run > 0) name += (name.empty() ? "" : "_") + last + std::to_string(run);
  };
  while (words >> word) {
    if (word != last) {
      flush();
      last = word;
      run = 0;
    }
    ++run;
  }
  flush();
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SpeedKeys,
    ::testing::Values(SpeedCase{Repeat("Tab", 3), ToDecimal(0.35)},
                      SpeedCase{Repeat("Tab", 10), 0},  // exactly down to 0
                      SpeedCase{Repeat("Tab", 12), 0},  // and no lower
                      SpeedCase{Repeat("ShiftTab", 2), ToDecimal(0.6)},
                      SpeedCase{Repeat("ShiftTab", 95), ToDecimal(5)},  // stops at 5
                      SpeedCase{Repeat("Tab", 12) + Repeat("ShiftTab", 4), ToDecimal(0.2)}),
    [](const auto& info) { return KeyRuns(info.param.keys); });

TEST_F(PlayLoop, TheSpeedChosenInOneRoundIsKeptInTheNext) {
  FactoryRound(7);
  G.TickDelay = ToDecimal(0.5);
  Play("Tab Tab Tab Esc");
  NewRound();
  EXPECT_EQ(G.TickDelay, ToDecimal(0.35));
}

// How many moves of the opening left lift `i` where it stands (1 to 4 from the bottom).
int OpeningMoves(int i) {
  int x = 0, base = 0, travel = 0, row = 0;
  GetLiftGeometry(i, G.LiftPos, x, base, travel, row);
  const int pos = G.LiftPos(i), dir = G.LiftDir(i);
  if (dir > 0) return pos / 28;                  // still climbing: 28, 56 (and 84)
  return travel > 60 ? 4 : (pos == 28 ? 3 : 4);  // on the way down again
}

struct OpeningCase {
  Cause lastCause;  // what the previous round's last pass left
  int chargeBefore;
  bool charged;
};

class OpeningCharge : public PlayTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningCharge, MovesCostOnlyWhenThePreviousPassWasThePlayers) {
  StartFactory();
  SeedRandom(11);
  G.MoveCause = GetParam().lastCause;
  G.BatteryCharge = GetParam().chargeBefore;
  NewRound();
  int expected = GetParam().chargeBefore;
  if (GetParam().charged) {
    int moves = 9 + (9 - G.ElevatorFloor);  // the climb and the ride down
    for (int i = 1; i <= 9; ++i) moves += OpeningMoves(i);
    expected -= 5 * moves;
  }
  expected += 100;
  if (expected < 100) expected = 100;
  EXPECT_EQ(G.BatteryCharge, expected);
  EXPECT_EQ(G.FullBatteries, expected / 100);
}

INSTANTIATE_TEST_SUITE_P(Causes, OpeningCharge,
                         ::testing::Values(OpeningCase{kNoCause, 100, false},  // the first round
                                           OpeningCase{kRoverTick, 250, false},
                                           OpeningCase{kPlayerPass, 250, true},
                                           OpeningCase{kNoCause, -30, false},  // a battery
                                           OpeningCase{kPlayerPass, 40, true}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Cause" + casenames::Text(std::string(Word(p.lastCause))) +
                                  "_Charge" + casenames::Number(p.chargeBefore);
                         });

TEST_F(PlayLoop, SecondRoundStartsWithTheChargeTheFirstLeft) {
  FactoryRound(13);
  SetCharge(170);
  G.MoveCause = kRoverTick;
  Play("Esc");
  const int left = G.BatteryCharge;
  ASSERT_EQ(G.MoveCause, kPlayerPass);  // the Esc pass is the player's
  G.MoveCause = kRoverTick;
  NewRound();
  EXPECT_EQ(G.BatteryCharge, left + 100);
}

struct ChargeCase {
  int row;
  int charge;
  bool stockEmpty;
  bool endsAtOnce;
};

class OutOfCharge : public PlayTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(OutOfCharge, EndsAboveTheGroundFloorOrWithAnEmptyStock) {
  FactoryRound(17);
  const ChargeCase& c = GetParam();
  ClearBoxesFromRow(c.row);
  Cell start = FreeRun(c.row, +1, 2, 45);
  ASSERT_NE(start.row, 0);
  PlacePlayer(start.row, start.col);
  SetCharge(c.charge);
  if (c.stockEmpty) {
    G.BatteryRow = 23;
    G.BatteryLeft = 0;
  }
  Play("Right Right Esc");
  EXPECT_EQ(G.KeyCode == keys::kEsc, !c.endsAtOnce);
  EXPECT_EQ(G.PlayerCol, c.endsAtOnce ? start.col : start.col + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OutOfCharge,
    ::testing::Values(ChargeCase{23, 0, false, false}, ChargeCase{23, -20, false, false},
                      ChargeCase{21, 0, false, true}, ChargeCase{21, 1, false, false},
                      ChargeCase{23, 0, true, true}, ChargeCase{9, -5, false, true}),
    [](const auto& info) {
      const auto& p = info.param;
      return "Row" + casenames::Number(p.row) + "_Charge" + casenames::Number(p.charge) +
             (p.stockEmpty ? "_StockEmpty" : "");
    });

TEST_F(PlayLoop, DigitCallsTheCarOneFloorPerPass) {
  FactoryRound(19);
  G.MachineStatus(10) = kOk;
  ClearBoxesFromRow(23);
  PlacePlayer(23, 31);
  const int from = G.ElevatorFloor;
  const int target = from >= 5 ? from - 3 : from + 3;
  const int charge = G.BatteryCharge;
  Play(std::to_string(target) + " Esc");
  // The key's pass and the Esc pass move the car one floor each.
  EXPECT_EQ(G.ElevatorTarget, target);
  EXPECT_EQ(std::abs(G.ElevatorFloor - from), 2);
  EXPECT_EQ(G.BatteryCharge, charge - 2 * charge::kCarFloor);
  PlayFor("", 5);
  EXPECT_EQ(G.ElevatorFloor, target);
}

TEST_F(PlayLoop, DigitCancelsTheRoversWaitForTheCar) {
  FactoryRound(19);
  G.RoverCarState = kCarCalled;
  Play(std::to_string(G.ElevatorFloor) + " Esc");
  EXPECT_EQ(G.RoverCarState, kCarAway);
}

struct LiftKeyCase {
  std::string key;
  int lift;  // 0: no lift moves
};

class LiftKeys : public PlayTest, public ::testing::WithParamInterface<LiftKeyCase> {};

TEST_P(LiftKeys, LettersAToIMoveTheirLiftInEitherCase) {
  FactoryRound(23);
  for (int i = 1; i <= 9; ++i) G.MachineStatus(i) = kOk;
  ClearBoxesFromRow(23);
  PlacePlayer(23, 33);
  auto before = G.LiftPos;
  const int charge = G.BatteryCharge;
  Play(GetParam().key + " Esc");
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(G.LiftPos(i) != before(i), i == GetParam().lift) << "lift " << i;
  EXPECT_EQ(G.BatteryCharge, charge - (GetParam().lift ? charge::kLiftStorey : 0));
}

INSTANTIATE_TEST_SUITE_P(Letters, LiftKeys,
                         ::testing::Values(LiftKeyCase{"B", 2}, LiftKeyCase{"b", 2},
                                           LiftKeyCase{"I", 9}, LiftKeyCase{"e", 5},
                                           LiftKeyCase{"J", 0}, LiftKeyCase{"z", 0},
                                           LiftKeyCase{"W", 0}, LiftKeyCase{"Up", 0}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Key" + casenames::Text(p.key);
                         });

// Every lift letter in lower case, as the window's and the page's keys type it and as a key
// script names it, moves the same lift the same way as its capital.
class LowerCaseLiftKeys : public PlayTest, public ::testing::WithParamInterface<char> {
 protected:
  // The lift positions after `key` is typed in a fresh round of seed 23.
  LiftTable After(const std::string& key) {
    FactoryRound(23);
    for (int i = 1; i <= 9; ++i) G.MachineStatus(i) = kOk;
    ClearBoxesFromRow(23);
    PlacePlayer(23, 33);
    Play(key + " Esc");
    return G.LiftPos;
  }
};

TEST_P(LowerCaseLiftKeys, MoveTheirLiftAsTheCapitalDoes) {
  const char lower = GetParam();
  const char upper = static_cast<char>(lower - 'a' + 'A');
  const std::string letter(1, lower);
  // The window's adapter hands a letter key over as the letter it bears, the page's as its
  // code and the character it typed; both go through the one keystroke table.
  EXPECT_EQ(KeystrokeFor(KeyPress{HostKey::Letter, static_cast<char32_t>(lower)}), letter);
  const std::string code = std::string("Key") + upper;
  EXPECT_EQ(KeystrokeFor(DomKeyPress(DomKey{code, letter})), letter);

  FactoryRound(23);
  const LiftTable start = G.LiftPos;
  const LiftTable byCapital = After(std::string(1, upper));
  const LiftTable byLower = After(letter);
  const int lift = lower - 'a' + 1;
  EXPECT_NE(byCapital(lift), start(lift));
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(byLower(i), byCapital(i)) << "lift " << i;
}

INSTANTIATE_TEST_SUITE_P(Letters, LowerCaseLiftKeys, ::testing::Range('a', 'j'),
                         [](const auto& info) { return std::string(1, info.param); });

TEST_F(PlayLoop, SpeedKeyAfterALetterDoesNotMoveTheLiftAgain) {
  FactoryRound(23);
  for (int i = 1; i <= 9; ++i) G.MachineStatus(i) = kOk;
  G.TickDelay = ToDecimal(0.5);  // the Rover is awake, but its moves are free
  const int charge = G.BatteryCharge;
  Play("C ShiftTab Esc");
  EXPECT_EQ(G.BatteryCharge, charge - charge::kLiftStorey);
}

TEST_F(PlayLoop, PlayerIsRepaintedWhenSomethingErasedIt) {
  FactoryRound(29);
  ClearBoxesFromRow(23);
  PlacePlayer(23, 31);
  for (int y = G.PlayerY; y < G.PlayerY + 21; ++y) DrawLine(G.PlayerX, y, G.PlayerX + 16, y, 0);
  Play("Esc");
  EXPECT_EQ(GetPixel(G.PlayerX + 10, G.PlayerY + 12), 13);
  EXPECT_EQ(GetPixel(G.PlayerX + 6, G.PlayerY + 12), 13);
}

// Fits parts 1 to `count` at the workbench, each from its own floor, one script each.
void FitParts(int count, const std::function<void(const std::string&)>& play) {
  const std::pair<char, int> parts[] = {{'1', 19}, {'2', 21}, {'3', 21}, {'4', 21},
                                        {'5', 23}, {'6', 23}, {'7', 23}, {'8', 23}};
  for (int k = 0; k < count; ++k) {
    auto [digit, row] = parts[k];
    G.PartStatus(digit - '0') = kOk;
    PlayTest::GiveBoxes(std::string(1, digit));
    PlayTest::PlacePlayer(row, 59);
    play("Right W");
  }
}

struct WinCase {
  int batteryRow, batteryLeft;
  int batteriesLeft;  // in the stock at the end
};

class Win : public PlayTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(Win, SwitchAfterTheAnnouncementWinsAndScoresTheStock) {
  FactoryRound(31);
  SetCharge(900);
  for (int row : {17, 19, 21, 23}) ClearBoxesFromRow(row);
  FitParts(7, [this](const std::string& keys) { Play(keys + " Esc"); });
  ASSERT_EQ(G.PartsFitted, 7);
  ASSERT_EQ(G.RobotState, kRobotIncomplete);

  // The eighth part; the pass after it announces the robot in colour 9.
  G.PartStatus(8) = kOk;
  GiveBoxes("8");
  PlacePlayer(23, 59);
  PlayFor("Right W", 10);
  ASSERT_EQ(G.PartsFitted, 8);
  EXPECT_EQ(G.RobotState, kRobotComplete);
  EXPECT_TRUE(Shows(25, 46, " CONGRATULATIONS!", 9));
  EXPECT_TRUE(Shows(25, 4, " Press SWITCH to activate Robot! ", 9));

  G.BatteryRow = GetParam().batteryRow;
  G.BatteryLeft = GetParam().batteryLeft;
  PlacePlayer(17, 49);
  const int charge = G.BatteryCharge;
  Play("Right");  // the win ends the round without Esc
  EXPECT_EQ(G.RobotState, kRobotOn);
  EXPECT_EQ(G.PlayerX, 411);
  EXPECT_EQ(CellAt(17, 51), cells::kPlayer);
  EXPECT_EQ(G.Score, static_cast<float>(GetParam().batteriesLeft * 100 + charge));
}

INSTANTIATE_TEST_SUITE_P(Stock, Win,
                         ::testing::Values(WinCase{22, 10, 20}, WinCase{22, 6, 16},
                                           WinCase{23, 3, 3}, WinCase{23, 0, 0}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Row" + casenames::Number(p.batteryRow) + "_Left" +
                                  casenames::Number(p.batteryLeft);
                         });

TEST_F(PlayLoop, CompleteButNotSwitchedOnScoresOnlyTheCharge) {
  FactoryRound(31);
  SetCharge(900);
  for (int row : {17, 19, 21, 23}) ClearBoxesFromRow(row);
  FitParts(8, [this](const std::string& keys) { Play(keys + " Esc"); });
  Play("Esc");
  EXPECT_EQ(G.RobotState, kRobotComplete);
  EXPECT_EQ(G.Score, static_cast<float>(G.BatteryCharge));
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// The opening's search for box cells ends on any map: with the eight cells a map needs it
// fills every one of them; with fewer (a map the loader would refuse) it still ends.
class OpeningBoxSearch : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(OpeningBoxSearch, EndsWithEveryFreeCellFilled) {
  const int free = GetParam();
  StartFactory();
  maprules::Rows rows;
  for (int row = 1; row <= 25; ++row) rows[static_cast<std::size_t>(row - 1)] = G.MapStart(row);
  const auto cells = maprules::BoxCells(rows);
  ASSERT_GT(cells.size(), 8u);
  // Keep the last few: the random draws rarely hit them, so the search is long.
  for (std::size_t i = 0; i + free < cells.size(); ++i)
    G.MapStart(cells[i].first)
        .replace(static_cast<std::size_t>(cells[i].second - 1), 2, "\xB0\xB0");
  SeedRandom(211);
  play::SetInvariantMode(play::InvariantMode::Off);  // fewer than eight boxes on purpose
  NewRound();
  for (std::size_t i = cells.size() - static_cast<std::size_t>(free); i < cells.size(); ++i) {
    const std::string cell = CellAt(cells[i].first, cells[i].second);
    EXPECT_TRUE(cell[0] >= '1' && cell[0] <= '8' && cell[1] == ' ')
        << "row " << cells[i].first << ", column " << cells[i].second << " reads " << cell;
  }
  EXPECT_EQ(G.PlayerCarState, kInCar);  // the opening went on to put the player in the car
}

INSTANTIATE_TEST_SUITE_P(FreeCells, OpeningBoxSearch, ::testing::Values(8, 7, 1),
                         [](const auto& info) {
                           return casenames::Number(info.param) + "FreeCells";
                         });

}  // namespace
}  // namespace playtest
