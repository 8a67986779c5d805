// The autopilot and the carried stack on the test factory (workbenches at column 61 of
// rows 19, 21 and 23, the stock at the west end of the ground floor): the bench fits only
// the top box, so a part lower in the stack that fits here is reached by putting the boxes
// above it down out of the way to the bench, and they are fetched back once it is fitted;
// with a top box it can fit, it fits that one first. A full stack short of charge in front
// of a box that blocks the stock frees a hand out of the stock's way and takes the battery.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "play/PlayFixture.h"
#include "play/RoundCheck.h"
#include "support/Stock.h"
#include "world/ChargeCosts.h"

namespace {

using playtest::PlayTest;
using testsupport::StockInMap;

// What the autopilot did with the stack, seen at every pass of the play loop.
struct Seen {
  std::string fitted;               // the parts fitted, in order
  std::string carriedNow;           // the stack, bottom first
  std::vector<std::string> stacks;  // every stack it carried, in order, without repeats
  int lowestCharge = 1 << 30;
  int stockTaken = 0;
  std::vector<playtest::Cell> putDown;  // where each box put down (not fitted) came to lie
  std::vector<std::string> goals;       // the goals it followed, in order, without repeats
};

// The goal named in the autopilot's progress line.
std::string GoalOf(const std::string& progress) {
  const std::size_t from = progress.find("goal ") + 5, to = progress.find(", batteries");
  return progress.substr(from, to - from);
}

std::string Stack() {
  std::string s;
  for (int i = 1; i <= G.BoxesCarried; ++i) s += G.CarriedBox(i);
  return s;
}

class StackTest : public PlayTest {
 protected:
  // A quiet round on the factory, the bench floors clear of boxes, every part sound, the
  // car at the ground floor, and the player at (row, col) carrying `stack` (bottom first)
  // with `charge`.
  void SetUpStack(int row, int col, const std::string& stack, int charge) {
    FactoryRound(3);
    for (int part = 1; part <= 8; ++part) G.PartStatus(part) = kOk;
    for (int r : {19, 21, 23}) ClearBoxesFromRow(r);
    MoveCarTo(0);
    PlacePlayer(row, col);
    GiveBoxes(stack);
    SetCharge(charge);
  }

  // Lets the autopilot play for up to `seconds` of virtual time, or until `done` holds.
  Seen AutoplayFor(double seconds, const std::function<bool(const Seen&)>& done) {
    autopilot::Autopilot pilot;
    host().SetKeySource([&] { return pilot.Next(); });
    Seen seen;
    const int stockAtStart = StockInMap();
    play::SetPassHook([&] {
      const std::string stack = Stack();
      const bool fitting = G.PartsFitted > static_cast<int>(seen.fitted.size());
      if (fitting && !seen.carriedNow.empty()) seen.fitted += seen.carriedNow.back();
      if (!fitting && stack.size() < seen.carriedNow.size())
        seen.putDown.push_back(FindBox(seen.carriedNow.back()));
      seen.carriedNow = stack;
      const std::string goal = GoalOf(pilot.Progress());
      if (seen.goals.empty() || seen.goals.back() != goal) seen.goals.push_back(goal);
      if (seen.stacks.empty() || seen.stacks.back() != stack) seen.stacks.push_back(stack);
      seen.lowestCharge = std::min(seen.lowestCharge, G.BatteryCharge);
      seen.stockTaken = stockAtStart - StockInMap();
    });
    const double start = static_cast<double>(ClockNow()) / 10000.0;
    host().SetTimeHook([&](double, double after) {
      if (after - start > seconds || done(seen)) throw RunStopped(RunStopped::Why::TimeUp);
    });
    try {
      RunPlayLoop();
    } catch (const RunStopped&) {
    }
    host().SetTimeHook(nullptr);
    play::SetPassHook(nullptr);
    return seen;
  }
};

struct LowerBoxCase {
  const char* name;
  int charge;
  std::string firstFitted;
};

void PrintTo(const LowerBoxCase& c, std::ostream* os) { *os << c.name; }

class LowerBoxTest : public StackTest, public ::testing::WithParamInterface<LowerBoxCase> {};

// Box 5 (ground floor) under box 2 (floor 1), the player on the ground floor east of the
// shaft. With the charge for box 2's floor as well, box 2 goes first; with charge only for
// a fitting here, box 2 goes down west of the shaft, box 5 is fitted and box 2 is fetched.
TEST_P(LowerBoxTest, FitsTheLowerBoxOnlyWhenTheTopOneMustWait) {
  const LowerBoxCase& c = GetParam();
  SetUpStack(cells::kGroundRow, 45, "52", c.charge);
  const Seen seen =
      AutoplayFor(240, [](const Seen& s) { return !s.fitted.empty() && s.carriedNow.size() == 1; });
  ASSERT_FALSE(seen.fitted.empty()) << "nothing fitted";
  EXPECT_EQ(seen.fitted.substr(0, 1), c.firstFitted);
  EXPECT_GT(seen.lowestCharge, 0);
  if (c.firstFitted == "5") {
    // The stack went 52 -> 5 (box 2 put down) -> "" (box 5 fitted) -> 2 (fetched back).
    const std::vector<std::string> expected = {"52", "5", "", "2"};
    ASSERT_GE(seen.stacks.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.stacks.begin(), seen.stacks.begin() + 4), expected);
  } else {
    EXPECT_EQ(seen.stacks.front(), "52");
    EXPECT_EQ(seen.stacks.at(1), "5") << "box 2 fitted straight from the top";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stack, LowerBoxTest,
    ::testing::Values(
        // Fitting box 2 takes half a battery and the way down; 250 covers both fittings.
        LowerBoxCase{"ChargeForBoth", 250, "2"},
        // 90: box 2's floor would leave too little to come down; box 5 here leaves enough.
        LowerBoxCase{"ChargeForTheLowerOnly", 90, "5"}),
    [](const ::testing::TestParamInfo<LowerBoxCase>& info) { return info.param.name; });

// Box 5 (ground floor) under boxes 3 and 2 (floor 1), with charge for a fitting here
// only: both go down on this floor out of the way to its bench (west of the shaft, the way
// to the bench lying east of it), box 5 is fitted, and both are fetched back before
// anything else is done (no battery taken).
TEST_F(StackTest, EveryBoxPutAsideIsFetchedBack) {
  SetUpStack(cells::kGroundRow, 45, "532", 90);
  const Seen seen = AutoplayFor(300, [](const Seen& s) {
    return !s.fitted.empty() && s.carriedNow.find('2') != std::string::npos &&
           s.carriedNow.find('3') != std::string::npos;
  });
  EXPECT_EQ(seen.fitted, "5") << "stack now " << seen.carriedNow << DumpMap();
  // Box 5 alone, then fitted, then the two others in the hands again and nothing more.
  const auto alone = std::find(seen.stacks.begin(), seen.stacks.end(), "5");
  ASSERT_NE(alone, seen.stacks.end());
  ASSERT_NE(alone + 1, seen.stacks.end());
  EXPECT_EQ(*(alone + 1), "");
  EXPECT_EQ(seen.carriedNow.size(), 2u) << seen.carriedNow;
  EXPECT_EQ(seen.stockTaken, 0);
  // Fetched back as such, the nearer (the later one put down) first, though the charge
  // left after the fitting asks for a battery.
  const auto fitted = std::find(seen.goals.begin(), seen.goals.end(), "bench 5");
  ASSERT_NE(fitted, seen.goals.end());
  EXPECT_EQ(std::vector<std::string>(fitted + 1, seen.goals.end()),
            (std::vector<std::string>{"box 3 back", "box 2 back"}));
  ASSERT_GE(seen.putDown.size(), 2u);
  for (const playtest::Cell& at : seen.putDown) {
    EXPECT_EQ(at.row, cells::kGroundRow);
    EXPECT_LT(at.col, cells::kShaftDoorLeftCol) << "in the way to the bench";
  }
  EXPECT_GT(seen.lowestCharge, 0);
}

// Three boxes carried, 60 charge, and a box lying in front of the stock: picking it up
// would fill the hands with no room for the battery. The autopilot puts one down where it
// blocks nothing, takes the blocking box along and gets the battery.
TEST_F(StackTest, AFullStackFreesAHandPastABoxInFrontOfTheStock) {
  SetUpStack(cells::kGroundRow, 21, "567", 60);
  PutBox('8', cells::kGroundRow, 19);
  const Seen seen = AutoplayFor(300, [](const Seen& s) { return s.stockTaken > 0; });
  EXPECT_GT(seen.stockTaken, 0) << "no battery taken; stack now " << seen.carriedNow << DumpMap();
  EXPECT_GT(seen.lowestCharge, 0);
}

}  // namespace
