// The elevator car: no-op calls, drift and its bounce, the blocked car, the chime, the charge,
// the riders' map cells, the indicator, and Xor moves that leave no trace.

#include <cmath>
#include <string>
#include <vector>

#include "ui/MapCells.h"
#include "world/World.h"
#include "world/WorldFixture.h"

namespace {

using worldtest::Rect;

using cells::CarY;
using cells::RowOfFloor;

// Frequency of note number n of the music language (octave 2's A, note 34, is 440 Hz).
double NoteHz(int n) { return 440.0 * std::pow(2.0, (n - 34) / 12.0); }

// Rectangles are left, top, right, bottom in pixels with both edges included, as the car bounds in
// the round-trip test show.
const Rect kShaft{310, 42, 345, 340};
// Text row 25 with cells 14 pixels high: (25 - 1) * 14 = 336 down to 349, over the full width of
// 640.
const Rect kMessageRow{0, 336, 639, 349};

// Fixture for one MoveElevator call at a time. A test places the car, then any riders, then sets a
// target that differs from the floor, because PlaceCar leaves both equal.
class ElevatorTest : public worldtest::WorldTest {
 protected:
  // Also called by tests between table cases to drop riders and map cells of the case before. The
  // base reset runs first so that the values set here stand. Each sprite gets its own pattern
  // number, so a car pixel can be told from a rider's.
  void ResetState() override {
    WorldTest::ResetState();
    G.CarSprite = worldtest::PatternSprite(cells::kCarWidth, cells::kCarHeight, 1);
    G.PlayerSprite = worldtest::PatternSprite(17, 21, 2);
    G.RoverSprite = worldtest::PatternSprite(17, 15, 3);
    G.MachineStatus(cells::kElevator) = kOk;
  }

  // The shaft in colour 1 over a patterned screen, the car standing at `floor`.
  void PlaceCar(int floor) {
    // The pattern goes down before the shaft is filled over it, so a stray write outside the shaft
    // changes pixels and shows up in a comparison.
    PaintBackground();
    FillRect(kShaft, 1);
    G.ElevatorFloor = floor;
    G.ElevatorTarget = floor;
    G.ElevatorY = CarY(floor);
    G.ElevatorStep = -2;
    // An Xor put is undone by a second put of the same sprite at the same place, so ElevatorY must
    // already hold the position drawn here.
    PutBlock(cells::kCarX, G.ElevatorY, G.CarSprite, PutMode::Xor);
  }

  // Call after PlaceCar: row and height are taken from ElevatorFloor and ElevatorY. The column
  // counts from 1 and the figure takes two cells, so column 41 replaces string positions 40 and
  // 41. State, map and screen are set together because a ride changes all three.
  void PlayerInCar(int col = 41) {
    G.PlayerCarState = kInCar;
    G.PlayerCol = col;
    G.PlayerX = cells::CellLeftX(col);
    G.PlayerRow = RowOfFloor(G.ElevatorFloor);
    G.PlayerY = G.ElevatorY + cells::kPlayerInCarY;
    G.Map(G.PlayerRow).replace(static_cast<std::size_t>(col - 1), 2, cells::kPlayer);
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
  }

  // The same contract as PlayerInCar, but with the Rover's own x and y offsets. When both ride,
  // pass column 43 so that its two cells lie beside the player's 41 and 42.
  void RoverInCar(int col = 41) {
    G.RoverCarState = kInCar;
    G.RoverCol = col;
    G.RoverX = cells::RoverSpriteX(col);
    G.RoverRow = RowOfFloor(G.ElevatorFloor);
    G.RoverY = G.ElevatorY + cells::kRoverInCarY;
    G.Map(G.RoverRow).replace(static_cast<std::size_t>(col - 1), 2, cells::kRover);
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
  }

  // A clatter of the breakdown: low tones, far below the chime and the warning.
  bool ClatteredSince(std::size_t from) {
    // The upper bound stays clear of the arrival chime, whose lowest note, 50 for floor 0, is
    // about 1109 Hz. A chime alone therefore never counts as a clatter.
    for (const ToneEvent& e : SoundedSince(from))
      if (e.frequency >= 150 && e.frequency <= 649) return true;
    return false;
  }
};

TEST_F(ElevatorTest, CallAtTargetDoesNothingEvenWhenBrokenOrBlocked) {
  struct Case {
    Status status;
    CarState playerCarState;
  };
  for (const Case c :
       {Case{kOk, kCarAway}, Case{kBroke, kCarAway}, Case{kBroke, kCarInWay}, Case{kOk, kInCar}}) {
    SCOPED_TRACE(std::string(Word(c.status)) + " player state " + std::to_string(c.playerCarState));
    PlaceCar(4);
    G.MachineStatus(cells::kElevator) = c.status;
    G.PlayerCarState = c.playerCarState;
    G.BatteryCharge = 300;
    G.MessageTimer = 0;
    const auto before = Screen();
    const std::size_t events = tones().Events().size();
    // Seeds, notes the first draw and seeds again. If MoveElevator took a number, the draw after
    // it would be the second of the sequence and differ from nextDraw.
    SeedRandom(7);
    const double nextDraw = Rnd();
    SeedRandom(7);

    MoveElevator();

    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(tones().Events().size(), events);
    EXPECT_EQ(Rnd(), nextDraw) << "a car at its target must not draw a drift";
    EXPECT_EQ(G.ElevatorTarget, 4);
    EXPECT_EQ(G.BatteryCharge, 300);
    EXPECT_EQ(G.MessageTimer, 0);
  }
}

// The drift is added to the target before the car moves. A target of 10 becomes 8 and -1 becomes
// 1; if the result equals the car's floor, the car stays.
TEST_F(ElevatorTest, BrokenCarDriftsAndBouncesFromTheEnds) {
  struct Case {
    int floor, target, drift;
    int wantTarget, wantFloor;
  };
  const Case cases[] = {
      {8, 9, +1, 8, 8},  // 10 bounces back to 8: no move
      {1, 0, -1, 1, 1},  // -1 bounces back to 1: no move
      {8, 9, -1, 8, 8},  // drifted onto its own floor
      {8, 9, 0, 9, 9},   // no drift: the car goes on
      {3, 5, +1, 6, 4},  // the target moves away, the car still moves one floor
      {5, 3, -1, 2, 4}, {2, 3, -1, 2, 2},
      {0, 9, +1, 8, 1},  // 10 bounces to 8 and the car climbs towards it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("floor " + std::to_string(c.floor) + " target " + std::to_string(c.target) +
                 " drift " + std::to_string(c.drift));
    PlaceCar(c.floor);
    G.ElevatorTarget = c.target;
    G.MachineStatus(cells::kElevator) = kBroke;
    const std::size_t eventsBefore = tones().Events().size();
    // Draws below 1/3 give -1, those from 1/3 up to 2/3 give 0 and the rest +1; for example 0.9
    // gives floor(1.7) = 1. This comes right before the call so that nothing else uses up the
    // draw.
    SeedNextDraw([&](double r) { return static_cast<int>(std::floor(3 * r - 1)) == c.drift; });

    MoveElevator();

    EXPECT_EQ(G.ElevatorTarget, c.wantTarget);
    // Floor 3 with target 5 and drift +1 ends with target 6 but floor 4: the target shifts by the
    // drift, the car by one floor at most.
    EXPECT_EQ(G.ElevatorFloor, c.wantFloor);
    EXPECT_EQ(G.ElevatorY, CarY(c.wantFloor));
    // The clatter follows the drift, not the movement: from floor 8 with target 9, a drift of +1
    // clatters although the car stays.
    EXPECT_EQ(ClatteredSince(eventsBefore), c.drift != 0);
  }
}

// A blocked call leaves floor and height alone and keeps the target, so the next call meets the
// same obstacle and charges again.
TEST_F(ElevatorTest, BlockedCarComplainsAndCostsThePlayerEveryCall) {
  struct Case {
    CarState playerCarState, roverCarState;
    Status status;
    int drift;  // for a broken car
  };
  const Case cases[] = {
      {kCarInWay, kCarAway, kOk, 0},
      {kCarAway, kCarInWay, kOk, 0},  // the Rover in the way still costs the player
      {kCarInWay, kCarInWay, kOk, 0},
      {kCarInWay, kCarAway, kBroke, +1},  // drift and clatter come before the blocking test
      {kCarAway, kCarInWay, kBroke, -1},
  };
  const std::string message = "You're in the way of the elevator!";
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.playerCarState) + " rover " +
                 std::to_string(c.roverCarState) + " " + std::string(Word(c.status)));
    PlaceCar(4);
    G.ElevatorTarget = 6;
    G.MachineStatus(cells::kElevator) = c.status;
    G.PlayerCarState = c.playerCarState;
    G.RoverCarState = c.roverCarState;
    G.BatteryCharge = 300;
    G.MessageTimer = 0;
    G.MoveCause = kRoverTick;  // the complaint costs charge whatever caused the call
    // Only the broken cases need a chosen draw; the working ones have drift 0 in the table, which
    // keeps their target at 6.
    if (c.status == kBroke)
      SeedNextDraw([&](double r) { return static_cast<int>(std::floor(3 * r - 1)) == c.drift; });
    const auto before = Screen();
    const std::size_t eventsBefore = tones().Events().size();

    MoveElevator();

    EXPECT_EQ(G.ElevatorFloor, 4);
    EXPECT_EQ(G.ElevatorY, CarY(4));
    // The drift sticks even though the car is held: +1 leaves target 7 and -1 leaves 5.
    EXPECT_EQ(G.ElevatorTarget, 6 + c.drift);
    EXPECT_EQ(G.BatteryCharge, 295);
    EXPECT_EQ(G.MessageTimer, 1);
    // The message is 34 characters long, so it fills columns 4 to 37 and the cursor ends on 38.
    EXPECT_EQ(CellPixels(25, 4, 34), ReferenceText(25, 4, message, 14));
    EXPECT_EQ(CursorColumn(), 4 + static_cast<int>(message.size()));
    // With the message row excepted, not one pixel may differ, so the car must stand drawn exactly
    // as before.
    EXPECT_EQ(StrayDifferences(before, Screen(), {kMessageRow}), 0);
    EXPECT_FALSE(SoundedSince(eventsBefore).empty()) << "the warning sounds";
    if (c.status == kBroke) {
      EXPECT_TRUE(ClatteredSince(eventsBefore));
    }

    // Repeated for a working car only. A broken one would draw a new drift that the case does not
    // fix, so its target could not be foretold.
    if (c.status == kOk) {
      MoveElevator();  // asked again in the next pass: the same again
      EXPECT_EQ(G.BatteryCharge, 290);
      EXPECT_EQ(G.ElevatorFloor, 4);
    }
  }
}

// The second note is 50 plus the floor, N50 to N59, so the pitch rises with the floor. L54 is a
// 54th note and L8 an eighth, hence the longer second tone.
TEST_F(ElevatorTest, ArrivalChimeNamesTheFloor) {
  struct Case {
    int from, to;
    float sound;
  };
  for (const Case c : {Case{1, 0, 2}, Case{8, 9, 2}, Case{4, 5, 2}, Case{1, 0, 0}, Case{8, 9, 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " sound " +
                 std::to_string(c.sound));
    PlaceCar(c.from);
    G.ElevatorTarget = c.to;
    G.SoundSetting = c.sound;
    const std::size_t eventsBefore = tones().Events().size();

    MoveElevator();

    // Checked before the sound setting is looked at, because the music text is set even when
    // nothing is played.
    EXPECT_EQ(G.MusicText, "MF T225 L54 N65 L8 N5" + std::to_string(c.to));
    const std::vector<ToneEvent> chime = SoundedSince(eventsBefore);
    if (c.sound == 0) {
      EXPECT_EQ(tones().Events().size(), eventsBefore) << "nothing is played with sound off";
      continue;
    }
    ASSERT_EQ(chime.size(), 2u);
    EXPECT_NEAR(chime[0].frequency, NoteHz(65), 1.0);
    EXPECT_NEAR(chime[1].frequency, NoteHz(50 + c.to), 1.0);
    EXPECT_GT(chime[1].length, chime[0].length);
  }
}

// The five units depend on MoveCause here, unlike the blocked car's charge, which is taken for a
// Rover tick too.
TEST_F(ElevatorTest, ArrivalCostsChargeOnlyWhenThePlayerDrove) {
  struct Case {
    Cause cause;
    int cost;
  };
  for (const Case c : {Case{kPlayerPass, 5}, Case{kRoverTick, 0}, Case{kNoCause, 0}}) {
    SCOPED_TRACE(std::string(Word(c.cause)));
    PlaceCar(3);
    G.ElevatorTarget = 7;
    G.MoveCause = c.cause;
    G.BatteryCharge = 300;
    MoveElevator();
    EXPECT_EQ(G.ElevatorFloor, 4) << "one floor per call";
    EXPECT_EQ(G.BatteryCharge, 300 - c.cost);
  }
}

TEST_F(ElevatorTest, RidersLeaveTheMapDuringTheRideAndComeBackAtTheNewFloor) {
  struct Case {
    bool player, rover;
    int from, to;
  };
  const Case cases[] = {
      {true, false, 8, 9}, {false, true, 1, 0}, {true, true, 4, 3}, {true, false, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // The case before leaves its riders in the map and their car states set, which would spoil the
    // blank-row checks below.
    ResetState();
    PlaceCar(c.from);
    const int roverCol = c.player ? 43 : 41;
    if (c.player) PlayerInCar();
    if (c.rover) RoverInCar(roverCol);
    G.ElevatorTarget = c.to;
    const int oldRow = RowOfFloor(c.from), newRow = RowOfFloor(c.to);
    const int playerX = G.PlayerX, roverX = G.RoverX;

    int looks = 0;
    bool blank = true;
    // The hook runs whenever host time passes, so it sees the map from inside MoveElevator,
    // between the riders' removal and their return.
    host().SetTimeHook([&](double, double) {
      ++looks;
      for (int row : {oldRow, newRow})
        for (int col : {41, 43}) blank = blank && G.Map(row).substr(col - 1, 2) == "  ";
    });
    MoveElevator();
    // The hook holds references to locals of this loop pass, so it must be taken off before they
    // go out of scope.
    host().SetTimeHook(nullptr);

    // Without a single look, blank would still be true from its initial value and prove nothing.
    EXPECT_GT(looks, 0);
    EXPECT_TRUE(blank) << "riders' cells must be blank while the car moves";
    EXPECT_EQ(G.Map(oldRow), std::string(80, ' '));
    if (c.player) {
      EXPECT_EQ(G.PlayerRow, newRow);
      EXPECT_EQ(G.PlayerY, CarY(c.to) + cells::kPlayerInCarY);
      EXPECT_EQ(G.PlayerX, playerX);
      EXPECT_EQ(G.Map(newRow).substr(40, 2), cells::kPlayer);
    }
    if (c.rover) {
      EXPECT_EQ(G.RoverRow, newRow);
      EXPECT_EQ(G.RoverY, CarY(c.to) + cells::kRoverInCarY);
      EXPECT_EQ(G.RoverX, roverX);
      EXPECT_EQ(G.Map(newRow).substr(static_cast<std::size_t>(roverCol - 1), 2), cells::kRover);
    }
  }
}

TEST_F(ElevatorTest, MovingCarAndRiderAreOnScreenWhileItPauses) {
  for (const int to : {6, 2}) {
    SCOPED_TRACE("to " + std::to_string(to));
    ResetState();
    PlaceCar(4);
    PlayerInCar();
    G.ElevatorTarget = to;
    int pauses = 0, shown = 0;
    host().SetTimeHook([&](double, double) {
      ++pauses;
      // Over the colour-1 shaft: the car's pixels, and the player's where it stands inside.
      bool match = true;
      for (int y = 0; y < 42; ++y) {
        for (int x = 0; x < 32; ++x) {
          // Shaft, car and player combine by Xor, so the expected colour is 1 ^ car ^ player, in
          // whatever order they were drawn. The player's 17 by 21 pixels begin 12 rows below the
          // car's top.
          int want = 1 ^ worldtest::PatternColour(x, y, 1);
          const int px = 312 + x - G.PlayerX, py = y - 12;
          if (px >= 0 && px < 17 && py >= 0 && py < 21) want ^= worldtest::PatternColour(px, py, 2);
          // ElevatorY is read afresh at each pause, so it has to agree with the car on screen at
          // every stop, not just on arrival.
          match = match && GetPixel(312 + x, G.ElevatorY + y) == want;
        }
      }
      shown += match;
    });
    MoveElevator();
    host().SetTimeHook(nullptr);
    // A minimum count keeps the comparison below from passing on a ride that hardly paused.
    EXPECT_GE(pauses, 14);
    EXPECT_EQ(shown, pauses) << "every pause shows the car with its rider";
  }
}

TEST_F(ElevatorTest, IndicatorShowsOneDigitBetweenBlanks) {
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{1, 0}, Case{4, 5}, Case{8, 9}, Case{9, 8}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    PlaceCar(c.from);  // the painted background stands in the indicator's cells
    G.ElevatorTarget = c.to;
    MoveElevator();
    const int row = cells::kFloorIndicator.row, col = cells::kFloorIndicator.col;
    const int width = cells::kFloorIndicatorWidth;
    // The digit and both blanks must be in colour 15; the blanks have to overwrite the painted
    // background, not leave it showing.
    EXPECT_EQ(CellPixels(row, col, width),
              ReferenceText(row, col, " " + std::to_string(c.to) + " ", 15));
    // The background pattern still stands in the neighbouring cells, so they match a printed blank
    // only if the indicator wrote too far.
    EXPECT_NE(CellPixels(row, col - 1, 1), ReferenceText(row, col - 1, " ", 15))
        << "the column before it is not touched";
    EXPECT_NE(CellPixels(row, col + width, 1), ReferenceText(row, col + width, " ", 15))
        << "the column after it is not touched";
  }
}

TEST_F(ElevatorTest, RoundTripWithRidersLeavesNoTrace) {
  struct Case {
    bool player, rover;
    int floor, other;
  };
  const Case cases[] = {
      {false, false, 4, 5}, {true, false, 4, 5}, {false, true, 0, 1}, {true, true, 9, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + " and " + std::to_string(c.other));
    ResetState();
    PlaceCar(c.floor);
    if (c.player) PlayerInCar();
    if (c.rover) RoverInCar(c.player ? 43 : 41);
    // The starting floor is printed before the snapshot, since the return trip prints it again;
    // otherwise the indicator cells alone would make the screens differ.
    MoveCursor(cells::kFloorIndicator.row, cells::kFloorIndicator.col, 0);
    SetColour(15, 0);
    PrintNumber(c.floor);
    const auto start = Screen();
    // A copy, not a reference, so the rides cannot change what the final rows are compared with.
    const auto startMap = G.Map;

    G.ElevatorTarget = c.other;
    MoveElevator();
    ASSERT_EQ(G.ElevatorFloor, c.other);
    const auto away = Screen();
    EXPECT_NE(away, start);
    // Only the car's two places, the riders in them and the indicator have changed.
    const int top = std::min(CarY(c.floor), CarY(c.other));
    // Floors lie 28 pixels apart and the car is 42 high, so both positions span top to top + 28 +
    // 41. The right edge goes past the car's last column, 343, to take in a Rover at column 43.
    const Rect moved{311, top, 352, top + 28 + 41};
    EXPECT_EQ(StrayDifferences(start, away, {moved, Rect{320, 28, 351, 41}}), 0);

    G.ElevatorTarget = c.floor;
    MoveElevator();
    EXPECT_EQ(G.ElevatorFloor, c.floor);
    // Equality needs each Xor put to be matched by one at the same place; a single unmatched put
    // of car or rider would leave its pattern behind.
    EXPECT_EQ(Screen(), start) << "the round trip must leave the screen as it was";
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(G.Map(row), startMap(row)) << "row " << row;
  }
}

}  // namespace
