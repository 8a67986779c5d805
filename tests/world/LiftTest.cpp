// The lifts: stops and platform rows, turning at the ends, the steps and their tones, a
// broken lift, ceilings, the charge, riders and their map cells, and Xor moves that leave no
// trace.

#include <string>
#include <vector>

#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/World.h"
#include "world/WorldFixture.h"

namespace {

using worldtest::Rect;

// Map rows hold one byte per cell, here in code page 437, so a string index is simply the column
// less one. The same signs in UTF-8 take three bytes each and would shift the rest of the row.
constexpr char kColumn = '\xB0';   // "░"
constexpr char kCeiling = '\xC4';  // "─"

// A lift in pixels, plus its text column. base is the y of the platform's middle line at the
// bottom stop and travel the height of the shaft above it. For lift 2 base is 160: the last tone
// of its first climb is 500 - 160 + 27 = 367 Hz.
struct Geometry {
  int x, base, travel, col;
};

class LiftTest : public worldtest::WorldTest {
 protected:
  // The base version must run first, as it assigns a whole new GameState and would wipe the
  // sprites and lift settings made here. Only G is renewed: the screen, the clock and the tone log
  // carry over from one case to the next.
  void ResetState() override {
    WorldTest::ResetState();
    G.PlayerSprite = worldtest::PatternSprite(17, 21, 2);
    G.RoverSprite = worldtest::PatternSprite(17, 15, 3);
    for (int i = 1; i <= 9; ++i) {
      G.LiftPos(i) = 0;
      G.LiftDir(i) = 1;
      G.MachineStatus(i) = kOk;
    }
  }

  static Geometry Lift(int i) {
    Geometry g{};
    int row = 0;
    GetLiftGeometry(i, G.LiftPos, g.x, g.base, g.travel, row);
    // Text columns count from 1 and are 8 pixels wide, so an x of 96 gives 96 / 8 + 1 = 13.
    g.col = g.x / 8 + 1;
    return g;
  }
  // The row follows the lift's present position in G.LiftPos, so tests read it before a move and
  // call again afterwards for the new row.
  static int PlatformRow(int i) {
    int x = 0, base = 0, travel = 0, row = 0;
    GetLiftGeometry(i, G.LiftPos, x, base, travel, row);
    return row;
  }

  // A patterned screen with room for lift i's column, and the lift at rest at its bottom.
  void DrawLiftAtBottom(int i) {
    const Geometry g = Lift(i);
    PaintBackground();
    // The shaft is cleared to colour 0 before the three platform lines go in, and both are 17
    // pixels wide, from x - 2 to x + 14. The pattern stays around them, so a pixel drawn outside
    // the strip shows up in a screen comparison.
    FillRect(Rect{g.x - 2, g.base - g.travel - 2, g.x + 14, g.base - 2}, 0);
    DrawLine(g.x - 2, g.base - 1, g.x + 14, g.base - 1, 15);
    DrawLine(g.x - 2, g.base, g.x + 14, g.base, 10);
    DrawLine(g.x - 2, g.base + 1, g.x + 14, g.base + 1, 15);
  }

  // Puts the player on the platform in the three places a move has to keep in step: the game
  // state, two map cells and the screen. The sprite is drawn with Xor, so drawing it again at the
  // same spot removes it; without this first drawing, that erasing step would leave an image
  // behind.
  void PlayerOn(int i, int row) {
    const Geometry g = Lift(i);
    G.PlayerLift = i;
    G.PlayerRow = row;
    G.PlayerCol = g.col;
    G.PlayerX = cells::CellLeftX(g.col);
    G.PlayerY = cells::PlayerSpriteY(row);
    G.Map(row).replace(static_cast<std::size_t>(g.col - 1), 2, cells::kPlayer);
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
  }

  // Same set-up as PlayerOn, but Rover has its own rules for turning a cell into sprite
  // coordinates.
  void RoverOn(int i, int row) {
    const Geometry g = Lift(i);
    G.RoverLift = i;
    G.RoverRow = row;
    G.RoverCol = g.col;
    G.RoverX = cells::RoverSpriteX(g.col);
    G.RoverY = cells::RoverSpriteY(row);
    G.Map(row).replace(static_cast<std::size_t>(g.col - 1), 2, cells::kRover);
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
  }

  // MoveLift takes no argument and finds its lift through G.LiftNo.
  void Move(int i) {
    G.LiftNo = i;
    MoveLift();
  }
};

// Makes four calls from the bottom on each of the nine lifts. A travel of 55 gives two storeys, so
// the fourth call is back at 0; the others have three, with the top at 84, and the fourth call is
// on its way down at 56.
TEST_F(LiftTest, StopsFollowTheTravelAndCellsMatchTheGeometry) {
  const int columns[10] = {0, 29, 13, 21, 29, 13, 21, 29, 67, 55};
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE("lift " + std::to_string(i));
    ResetState();
    DrawLiftAtBottom(i);
    const Geometry g = Lift(i);
    const std::vector<int> stops =
        g.travel == 55 ? std::vector<int>{28, 56, 28, 0} : std::vector<int>{28, 56, 84, 56};
    const std::vector<int> dirs =
        g.travel == 55 ? std::vector<int>{1, 1, -1, -1} : std::vector<int>{1, 1, 1, -1};
    for (std::size_t k = 0; k < stops.size(); ++k) {
      Move(i);
      EXPECT_EQ(G.LiftPos(i), stops[k]) << "call " << k + 1;
      EXPECT_EQ(G.LiftDir(i), dirs[k]) << "call " << k + 1;
      EXPECT_EQ(G.CellRow, PlatformRow(i)) << "call " << k + 1;
      EXPECT_EQ(G.CellCol, columns[i]);
      // A storey is 28 pixels, or two text rows of 14. After a climb the row just left is
      // therefore CellRow + 2.
      if (dirs[k] > 0) {
        EXPECT_EQ(G.Map(G.CellRow + 2)[static_cast<std::size_t>(columns[i] - 1)], kColumn)
            << "the cell the platform left is column";
      } else {
        EXPECT_EQ(G.Map(G.CellRow)[static_cast<std::size_t>(columns[i] - 1)], ' ')
            << "the platform's own cell is open";
      }
    }
  }
}

// Only between the ends does the stored direction decide the way. At an end the lift reverses, and
// the stored direction must be corrected along with the position.
TEST_F(LiftTest, TurnsRoundAtTheEndsWhateverItsDirection) {
  struct Case {
    int lift, pos, dir;
    int wantPos, wantDir;
  };
  const Case cases[] = {
      {2, 0, -1, 28, 1},   // at the bottom it always goes up
      {2, 2, -1, 28, 1},   // below 3 counts as the bottom
      {2, 56, 1, 28, -1},  // at the top (travel 55) it always goes down
      {2, 28, -1, 0, -1}, {2, 28, 1, 56, 1},   {8, 84, 1, 56, -1},
      {8, 56, 1, 84, 1},  {8, 56, -1, 28, -1}, {8, 1, -1, 28, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lift " + std::to_string(c.lift) + " at " + std::to_string(c.pos) + " dir " +
                 std::to_string(c.dir));
    ResetState();
    G.LiftPos(c.lift) = c.pos;
    G.LiftDir(c.lift) = c.dir;
    Move(c.lift);
    EXPECT_EQ(G.LiftPos(c.lift), c.wantPos);
    EXPECT_EQ(G.LiftDir(c.lift), c.wantDir);
  }
}

// The pitch is 500 - base + height, one hertz per pixel step. The number of steps depends on where
// the run starts: lift 2 climbs from 0 through heights 1 to 27, which is 27 steps, but goes down
// from 28 through 28 to 0, which is 29.
TEST_F(LiftTest, EveryStepSoundsATonePitchedByItsHeight) {
  struct Case {
    int lift, pos, dir;
    int steps;
  };
  const Case cases[] = {
      {2, 0, 1, 27},  {2, 28, 1, 28}, {2, 56, 1, 26},  {2, 28, -1, 29},
      {8, 56, 1, 28}, {8, 84, 1, 26}, {9, 28, -1, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lift " + std::to_string(c.lift) + " at " + std::to_string(c.pos));
    ResetState();
    G.LiftPos(c.lift) = c.pos;
    G.LiftDir(c.lift) = c.dir;
    const Geometry g = Lift(c.lift);
    const std::size_t before = tones().Events().size();
    Move(c.lift);
    // Taken from the positions, because the stored direction misleads at the ends: lift 2 at 56
    // with direction 1 goes down.
    const bool up = G.LiftPos(c.lift) > c.pos;
    // The log keeps growing over the cases, so only the events added by this move are cut out.
    std::vector<ToneEvent> steps(tones().Events().begin() + static_cast<long>(before),
                                 tones().Events().end());
    ASSERT_EQ(static_cast<int>(steps.size()), c.steps);
    // The run ends 27 above the old height going up, 28 below it going down.
    const int end = up ? c.pos + 27 : c.pos - 28;
    EXPECT_EQ(steps.back().frequency, 500 - g.base + end);
    for (std::size_t k = 0; k < steps.size(); ++k) {
      EXPECT_FALSE(steps[k].silent);
      EXPECT_NEAR(steps[k].length, 0.3 / kTicksPerSecond, 0.002);
      if (k > 0) {
        EXPECT_EQ(steps[k].frequency - steps[k - 1].frequency, up ? 1 : -1);
      }
    }
  }
  // Lift B from the bottom: 341 Hz at its first step and 367 Hz at its last.
  ResetState();
  const std::size_t before = tones().Events().size();
  Move(2);
  EXPECT_EQ(tones().Events()[before].frequency, 341);
  EXPECT_EQ(tones().Events().back().frequency, 367);
}

// A silent lift must move at a steady pace too, so the clock is checked instead of the tone log.
TEST_F(LiftTest, WithSoundOffEachStepStillWaitsForItsRest) {
  struct Case {
    int lift, pos, dir, steps;
  };
  for (const Case c : {Case{2, 0, 1, 27}, Case{2, 28, -1, 29}, Case{1, 84, 1, 26}}) {
    SCOPED_TRACE("lift " + std::to_string(c.lift));
    ResetState();
    G.SoundSetting = 0;
    G.LiftPos(c.lift) = c.pos;
    G.LiftDir(c.lift) = c.dir;
    const double start = host().Elapsed();
    const std::size_t before = tones().Events().size();
    Move(c.lift);
    EXPECT_TRUE(SoundedSince(before).empty());
    // One rest is about 0.0213 s, so the 27 steps of the first case should take about 0.576 s,
    // give or take 2 ms a step.
    const double rest = 240.0 / (250 * 45);  // "T250 L45 N0"
    EXPECT_NEAR(host().Elapsed() - start, c.steps * rest, c.steps * 0.002);
  }
}

// A broken lift refuses to move when the random draw is below 0.4. Both outcomes are forced, and a
// refusal must leave position, direction, charge, screen and map as they were.
TEST_F(LiftTest, BrokenLiftSometimesStallsWithAClatter) {
  struct Case {
    bool refused;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.refused ? "refused" : "moves");
    ResetState();
    DrawLiftAtBottom(4);
    const int row = PlatformRow(4);
    PlayerOn(4, row);
    G.MachineStatus(4) = kBroke;
    G.BatteryCharge = 300;
    const auto screen = Screen();
    const auto map = G.Map;
    // Comes last before the move, because another draw in between would use up the chosen number.
    SeedNextDraw([&](double r) { return (r < 0.4) == c.refused; });
    const std::size_t before = tones().Events().size();
    Move(4);
    if (c.refused) {
      EXPECT_EQ(G.LiftPos(4), 0);
      EXPECT_EQ(G.LiftDir(4), 1);
      EXPECT_EQ(G.PlayerRow, row);
      EXPECT_EQ(G.BatteryCharge, 300) << "a refused move costs nothing";
      EXPECT_EQ(Screen(), screen);
      for (int r = 1; r <= 25; ++r) EXPECT_EQ(G.Map(r), map(r));
      EXPECT_FALSE(SoundedSince(before).empty()) << "the clatter";
    } else {
      EXPECT_EQ(G.LiftPos(4), 28);
      EXPECT_EQ(G.PlayerRow, row - 2);
      EXPECT_EQ(G.BatteryCharge, 295);
    }
  }
}

// The ceiling test goes by the stored direction, before the lift turns at an end. At 56 with
// direction 1 a ceiling therefore holds the lift, though without one it would go down; at 0 with
// direction -1 it climbs despite the ceiling. A refusal sounds for the player but is silent for
// Rover.
TEST_F(LiftTest, CeilingStopsARiderGoingUp) {
  struct Case {
    const char* what;
    bool rover;
    int pos, dir;
    bool ceiling;
    bool moves, sounds;
  };
  const Case cases[] = {
      {"player at the top, still going up", false, 56, 1, true, false, true},
      {"Rover at the top, still going up", true, 56, 1, true, false, false},
      {"player at the bottom after a move down", false, 0, -1, true, true, true},
      {"player, no ceiling", false, 28, 1, false, true, true},
      {"player at the top, no ceiling", false, 56, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    G.LiftPos(2) = c.pos;
    G.LiftDir(2) = c.dir;
    const Geometry g = Lift(2);
    const int row = PlatformRow(2);
    if (c.rover) {
      RoverOn(2, row);
    } else {
      PlayerOn(2, row);
    }
    if (c.ceiling) G.Map(row - 1).replace(static_cast<std::size_t>(g.col - 1), 2, "\xC4\xC4");
    // Checks the set-up itself: the cell over the rider holds a ceiling only in the cases that ask
    // for one.
    ASSERT_EQ(c.ceiling, G.Map(row - 1)[static_cast<std::size_t>(g.col - 1)] == kCeiling);
    G.BatteryCharge = 300;
    const auto screen = Screen();
    const std::size_t before = tones().Events().size();
    Move(2);
    EXPECT_EQ(G.LiftPos(2) != c.pos, c.moves);
    EXPECT_EQ(!SoundedSince(before).empty(), c.sounds);
    if (!c.moves) {
      EXPECT_EQ(G.BatteryCharge, 300);
      EXPECT_EQ(G.LiftDir(2), c.dir);
      EXPECT_EQ(Screen(), screen);
      EXPECT_EQ(c.rover ? G.RoverRow : G.PlayerRow, row);
    }
  }
}

// The same climb is made under three causes, and only the player's pass pays the 5 units, leaving
// 295 of 300.
TEST_F(LiftTest, MovesCostChargeOnlyWhenThePlayerDrove) {
  struct Case {
    Cause cause;
    int cost;
  };
  for (const Case c : {Case{kPlayerPass, 5}, Case{kRoverTick, 0}, Case{kNoCause, 0}}) {
    SCOPED_TRACE(std::string(Word(c.cause)));
    ResetState();
    G.MoveCause = c.cause;
    G.BatteryCharge = 300;
    Move(6);
    EXPECT_EQ(G.LiftPos(6), 28);
    EXPECT_EQ(G.BatteryCharge, 300 - c.cost);
  }
}

// State, sprite position and map cells must all end on the platform's new row, two rows away,
// while x stays put. Lift 9 starts at 84 with direction 1, so it also covers a rider on a lift
// that turns at the top.
TEST_F(LiftTest, RidersAreCarriedAndTheirCellsMove) {
  struct Case {
    bool rover;
    int lift, pos, dir;
  };
  const Case cases[] = {{false, 2, 0, 1}, {true, 2, 0, 1},   {false, 8, 56, -1},
                        {true, 9, 84, 1}, {false, 1, 28, 1}, {true, 5, 28, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rover ? "Rover" : "player") + " on lift " + std::to_string(c.lift) +
                 " at " + std::to_string(c.pos));
    ResetState();
    G.LiftPos(c.lift) = c.pos;
    G.LiftDir(c.lift) = c.dir;
    const Geometry g = Lift(c.lift);
    const int row = PlatformRow(c.lift);
    if (c.rover) {
      RoverOn(c.lift, row);
    } else {
      PlayerOn(c.lift, row);
    }
    const int x = c.rover ? G.RoverX : G.PlayerX;
    Move(c.lift);
    const int newRow = PlatformRow(c.lift);
    const bool up = G.LiftPos(c.lift) > c.pos;
    EXPECT_EQ(newRow, up ? row - 2 : row + 2);
    const auto at = static_cast<std::size_t>(g.col - 1);
    if (c.rover) {
      EXPECT_EQ(G.RoverRow, newRow);
      EXPECT_EQ(G.RoverY, cells::RoverSpriteY(newRow));
      EXPECT_EQ(G.RoverX, x);
      EXPECT_EQ(G.Map(newRow).substr(at, 2), cells::kRover);
    } else {
      EXPECT_EQ(G.PlayerRow, newRow);
      EXPECT_EQ(G.PlayerY, cells::PlayerSpriteY(newRow));
      EXPECT_EQ(G.PlayerX, x);
      EXPECT_EQ(G.Map(newRow).substr(at, 2), cells::kPlayer);
    }
    // Going up, the rider's old cell becomes the column under the platform.
    EXPECT_EQ(G.Map(row).substr(at, 2), (up ? std::string{kColumn, ' '} : std::string("  ")));
  }
}

// Goes up and back down to the start, where Xor drawing must have cancelled itself out. The
// snapshots are taken with the riders already aboard, so they must come back to their own pixels
// and cells as well.
TEST_F(LiftTest, FullCycleWithRidersLeavesOnlyTheTopStopsPlatform) {
  struct Case {
    int lift;
    bool player, rover;
  };
  const Case cases[] = {{2, false, false}, {2, true, false}, {8, false, true}, {7, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("lift " + std::to_string(c.lift));
    ResetState();
    DrawLiftAtBottom(c.lift);
    const Geometry g = Lift(c.lift);
    const int row = PlatformRow(c.lift);
    if (c.player) PlayerOn(c.lift, row);
    if (c.rover) RoverOn(c.lift, row);
    const auto start = Screen();
    const auto startMap = G.Map;

    Move(c.lift);
    // One storey up: only the lift's own strip and its rider have changed.
    EXPECT_EQ(StrayDifferences(start, Screen(),
                               {Rect{g.x - 2, g.base - g.travel - 2, g.x + 15, g.base + 1}}),
              0);

    // The number of moves in a round trip: 28, 56, 28, 0 for a travel of 55, and 28, 56, 84, 56,
    // 28, 0 for the taller lifts.
    const int calls = g.travel == 55 ? 4 : 6;
    for (int k = 1; k < calls; ++k) Move(c.lift);
    ASSERT_EQ(G.LiftPos(c.lift), 0);

    // The top stop's platform line is never blanked; everything else is as it was.
    const int top = g.base - g.travel;
    const auto end = Screen();
    EXPECT_EQ(StrayDifferences(start, end, {Rect{g.x - 2, top, g.x + 14, top}}), 0);
    for (int x = g.x - 2; x <= g.x + 14; ++x) EXPECT_EQ(GetPixel(x, top), 15) << "x " << x;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(G.Map(r), startMap(r)) << "row " << r;
    if (c.player) {
      EXPECT_EQ(G.PlayerY, cells::PlayerSpriteY(row));
    }
    if (c.rover) {
      EXPECT_EQ(G.RoverY, cells::RoverSpriteY(row));
    }
  }
}

}  // namespace
