// The round's opening on a factory with exactly eight free floor cells, one for each box:
// every decision it makes is worked out here once more from the random sequence by the
// opening's own rules, and the opening must make each of them, leaving every other cell of
// the map as it was.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "assets/MapRules.h"
#include "support/CaseNames.h"
#include "support/FewCells.h"

namespace playtest {
namespace {

using testsupport::FloorCell;
using testsupport::kEightCells;

// What the opening decides, foreseen from the random sequence.
struct Foreseen {
  bool liftBroken[10] = {};  // lifts 1-9
  bool partBroken[9] = {};   // parts 1-8
  FloorCell box[9] = {};     // parts 1-8
  int floor = 0;             // where the car takes the player
  bool elevatorOk = false;
  MapTable map;  // the map after the opening, the player's "D " written in
};

// r uniform in [0, 1) times `span`, rounded to the nearest whole number, halves to the even.
int Rounded(double span) { return static_cast<int>(std::nearbyint(Rnd() * span)); }

// The opening's draws on a map as the round set-up leaves it. Nothing before the part boxes
// but the lifts' moves and states draws: the car climbs while its state is still unset, the
// lifts move before theirs is drawn.
Foreseen Foresee(std::uint32_t seed, const MapTable& start) {
  Foreseen f;
  f.map = start;
  SeedRandom(seed);
  for (int lift = 1; lift <= 9; ++lift) {
    Rnd();  // how many moves it makes
    f.liftBroken[lift] = Rnd() > 0.5;
  }
  // The shelf mark and two blanks, then the Rover's letter, before any box falls.
  f.map(5).replace(6, 3, "S  ");
  f.map(5).replace(10, 1, "C");
  for (int part = 1; part <= 8; ++part) {
    for (int draw = 1;; ++draw) {
      if (draw > 1000000) {
        ADD_FAILURE() << "no free cell drawn for box " << part;
        return f;
      }
      f.partBroken[part] = Rnd() > 0.8;
      int row = 0, col = 0;
      do row = Rounded(27);
      while (row % 2 == 0 || row < 5 || row > 23);
      const int limit = row > 15 ? 60 : 77;
      do col = Rounded(90);
      while (col % 2 == 0 || col < 5 || col > limit);
      int lift = 0;
      std::string letter;
      FindLiftAt(row, col, lift, letter);
      if (lift == 0 && f.map(row).substr(static_cast<std::size_t>(col - 1), 2) == "  ") {
        f.box[part] = {row, col};
        f.map(row)[static_cast<std::size_t>(col - 1)] = static_cast<char>('0' + part);
        break;
      }
    }
  }
  do f.floor = Rounded(8);
  while (f.floor == 0 || f.floor > 8);
  f.elevatorOk = Rnd() < 0.2;
  f.map(23 - 2 * f.floor).replace(40, 2, "D ");
  return f;
}

class FewCells : public PlayTest, public ::testing::WithParamInterface<int> {
 protected:
  // Sets up and opens a round on the random sequence `seed` and checks it against what the
  // draws foretell.
  void OpenAsForeseen(std::uint32_t seed);
};

void FewCells::OpenAsForeseen(std::uint32_t seed) {
  const Foreseen f = Foresee(seed, G.MapStart);
  SeedRandom(seed);
  NewRound();

  std::vector<FloorCell> filled;
  for (int part = 1; part <= 8; ++part) {
    const auto [row, col] = f.box[part];
    filled.push_back(f.box[part]);
    const std::string box = {static_cast<char>('0' + part), ' '};
    EXPECT_EQ(CellAt(row, col), box) << "box " << part;
    EXPECT_EQ(G.PartStatus(part), f.partBroken[part] ? kBroke : kOk) << "part " << part;
  }
  // The boxes took the eight cells, each its own.
  std::sort(filled.begin(), filled.end());
  std::vector<FloorCell> eight = kEightCells;
  std::sort(eight.begin(), eight.end());
  EXPECT_EQ(filled, eight);
  // Every other character of the map as it was; a lift's cell is open or walled by where its
  // platform went.
  for (int row = 1; row <= 25; ++row) {
    std::string expected = f.map(row);
    for (int col = 1; col <= 80; col += 2) {
      int lift = 0;
      std::string letter;
      FindLiftAt(row, col, lift, letter);
      const char now = G.Map(row)[static_cast<std::size_t>(col - 1)];
      if (lift >= 1 && lift <= 9 && (now == ' ' || now == cells::kWall))
        expected[static_cast<std::size_t>(col - 1)] = now;
    }
    EXPECT_EQ(G.Map(row), expected) << "map row " << row;
  }

  for (int lift = 1; lift <= 9; ++lift)
    EXPECT_EQ(G.MachineStatus(lift), f.liftBroken[lift] ? kBroke : kOk) << "lift " << lift;
  EXPECT_EQ(G.MachineStatus(cells::kElevator), f.elevatorOk ? kOk : kBroke);
  EXPECT_EQ(G.ElevatorFloor, f.floor);
  EXPECT_EQ(G.ElevatorTarget, f.floor);
  EXPECT_EQ(G.PlayerCarState, kInCar);
  EXPECT_EQ(G.PlayerRow, 23 - 2 * f.floor);
  EXPECT_EQ(G.PlayerCol, 41);
  EXPECT_EQ(G.RoverRow, 5);
  EXPECT_EQ(G.RoverCol, 11);
  EXPECT_EQ(G.RoverX, 79);
  EXPECT_EQ(play::CheckRoundInvariant(), "");
}

// Two rounds on the same factory: the second set-up takes the boxes of the first away, so
// that its opening finds the eight cells free again.
TEST_P(FewCells, TheOpeningFillsTheEightCellsAsItsDrawsSay) {
  const auto seed = static_cast<std::uint32_t>(GetParam());
  StartGame(GetParam());
  cells::Rows rows;
  for (int row = 1; row <= 25; ++row) rows[static_cast<std::size_t>(row - 1)] = G.MapStart(row);
  rows = testsupport::WalledOffBut(rows, kEightCells);
  ASSERT_EQ(maprules::PlayableProblem(rows), "");
  for (int row = 1; row <= 25; ++row) G.MapStart(row) = rows[static_cast<std::size_t>(row - 1)];
  {
    SCOPED_TRACE("first round");
    OpenAsForeseen(seed);
  }
  {
    SCOPED_TRACE("second round");
    OpenAsForeseen(seed + 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FewCells, ::testing::Values(0, 7, 42, 78, 99),
                         [](const auto& info) { return "Seed" + casenames::Number(info.param); });

}  // namespace
}  // namespace playtest
