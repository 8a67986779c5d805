// The autopilot's search on the test factory (the ground floor walled at columns 3 and 77,
// the shaft at 41, the stock room behind its door at column 21 of the top floor, the repair
// room behind its door at 59): how long each way takes in virtual seconds, which cells it
// cannot reach, and its first moves; and the bucket queue it waits in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autopilot/BucketQueue.h"
#include "autopilot/Search.h"
#include "play/PlayFixture.h"
#include "state/GameState.h"
#include "ui/MapCells.h"

namespace {

using autopilot::Access;
using autopilot::kFar;
using autopilot::Move;
using autopilot::Search;
using cells::kGroundRow;
using cells::kTopRow;
using playtest::PlayTest;

class SearchTest : public PlayTest {
 public:
  // A quiet factory round, every machine sound, the ground and top floors clear of boxes,
  // the car idle on the ground floor, nothing carried, the charge at a battery and a half,
  // the Rover asleep at the top floor's east end, the player at (row, col).
  void SetUpFactory(int row, int col) {
    FactoryRound(3);
    ClearBoxesFromRow(kGroundRow);
    ClearBoxesFromRow(kTopRow);
    MoveCarTo(0);
    for (int machine = 1; machine <= cells::kElevator; ++machine) G.MachineStatus(machine) = kOk;
    PlaceRover(kTopRow, 75);
    PlacePlayer(row, col);
    SetCharge(150);
  }

  // Lift `lift`'s platform `pos` pixels above its base, last gone the way `dir` says, the
  // floor row of its middle stop clear of boxes.
  void LiftAt(int lift, int pos, int dir) {
    ClearBoxesFromRow(cells::kLifts[static_cast<std::size_t>(lift)].stops[1]);
    SetLift(lift, pos);
    G.LiftDir(lift) = dir;
  }
};

struct WayCase {
  const char* name;
  int fromRow, fromCol;
  std::function<void(SearchTest&)> arrange;  // after the factory is set up
  Access access;
  int row, col;    // where to
  double seconds;  // kFar for no way
  Move first;      // the first move of the way (when there is one)
  int firstDir;
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class WayTest : public SearchTest, public ::testing::WithParamInterface<WayCase> {};

Access Open() {
  Access a;
  a.enter = a.leave = true;
  return a;
}
Access With(bool enter, bool boxes, bool anyHands) {
  Access a;
  a.enter = enter, a.leave = true, a.boxes = boxes, a.anyHands = anyHands;
  return a;
}

void OpenStockDoor(SearchTest&) {
  WriteMap(cells::kStockDoor.row, cells::kStockDoor.col, cells::kEmpty);
}

TEST_P(WayTest, TakesThisLongOrHasNoWay) {
  const WayCase& c = GetParam();
  SetUpFactory(c.fromRow, c.fromCol);
  if (c.arrange) c.arrange(*this);
  Search search;
  search.Run(c.fromRow, c.fromCol, c.access);
  if (c.seconds >= kFar) {
    EXPECT_GE(search.Dist(c.row, c.col), kFar) << DumpMap();
    autopilot::Edge first, second;
    bool hasSecond = false;
    EXPECT_FALSE(search.FirstMoves(c.row, c.col, first, second, hasSecond));
    return;
  }
  EXPECT_NEAR(search.Dist(c.row, c.col), c.seconds, 1e-9) << DumpMap();
  autopilot::Edge first, second;
  bool hasSecond = false;
  ASSERT_TRUE(search.FirstMoves(c.row, c.col, first, second, hasSecond));
  EXPECT_EQ(first.move, c.first);
  EXPECT_EQ(first.dir, c.firstDir);
  EXPECT_EQ(search.Dist(c.fromRow, c.fromCol), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Search, WayTest,
    ::testing::Values(
        // A step on foot takes 0.45 s.
        WayCase{"TwoStepsEast", kGroundRow, 45, nullptr, Open(), kGroundRow, 49, 0.9, Move::Walk,
                +1},
        WayCase{"ThreeStepsWest", kGroundRow, 59, nullptr, Open(), kGroundRow, 53, 1.35, Move::Walk,
                -1},
        // A box on the way is a second more, its prompt answered; with boxes left alone, or
        // no hand free, the ground floor east of the shaft has no way round it.
        WayCase{"ThroughABox", kGroundRow, 47, [](SearchTest& t) { t.PutBox('1', kGroundRow, 49); },
                Open(), kGroundRow, 51, 1.9, Move::Walk, +1},
        WayCase{"BoxesLeftAlone", kGroundRow, 47,
                [](SearchTest& t) { t.PutBox('1', kGroundRow, 49); }, With(true, false, false),
                kGroundRow, 51, kFar, Move::Walk, 0},
        WayCase{"NoHandFree", kGroundRow, 47,
                [](SearchTest& t) {
                  t.PutBox('1', kGroundRow, 49);
                  t.GiveBoxes("2345");
                },
                Open(), kGroundRow, 51, kFar, Move::Walk, 0},
        // Counted as free (to see whether a free hand would open the way), it is open.
        WayCase{"NoHandFreeCountedFree", kGroundRow, 47,
                [](SearchTest& t) {
                  t.PutBox('1', kGroundRow, 49);
                  t.GiveBoxes("2345");
                },
                With(true, true, true), kGroundRow, 51, 1.9, Move::Walk, +1},
        // Carrying a box, a cell within six columns of the Rover costs 20 s more; with
        // nothing to take, only the Rover's own cell costs more, 6 s.
        WayCase{"NearTheRoverCarrying", kGroundRow, 45,
                [](SearchTest& t) {
                  t.GiveBoxes("1");
                  t.PlaceRover(kGroundRow, 57);
                },
                Open(), kGroundRow, 51, 21.35, Move::Walk, +1},
        WayCase{"JustOutOfTheRoversReach", kGroundRow, 45,
                [](SearchTest& t) {
                  t.GiveBoxes("1");
                  t.PlaceRover(kGroundRow, 57);
                },
                Open(), kGroundRow, 49, 0.9, Move::Walk, +1},
        WayCase{"NearTheRoverEmptyHanded", kGroundRow, 45,
                [](SearchTest& t) { t.PlaceRover(kGroundRow, 57); }, Open(), kGroundRow, 51, 1.35,
                Move::Walk, +1},
        WayCase{"PastTheRover", kGroundRow, 45, [](SearchTest& t) { t.PlaceRover(kGroundRow, 47); },
                Open(), kGroundRow, 49, 6.9, Move::Walk, +1},
        // Into the idle car beside it (0.45 s) and a floor up (0.5 s for the digit, 0.75 s a
        // floor); a car three floors away is called first (2 s and 0.75 s a floor); a
        // broken car drifts, 1.875 s a floor.
        WayCase{"TheCarAFloorUp", kGroundRow, 43, nullptr, Open(), kGroundRow - 2, 41, 1.7,
                Move::IntoCar, -1},
        WayCase{"TheCarCalledFromFloor3", kGroundRow, 43, [](SearchTest& t) { t.MoveCarTo(3); },
                Open(), kGroundRow - 2, 41, 5.95, Move::IntoCar, -1},
        WayCase{"TheBrokenCarAFloorUp", kGroundRow, 43,
                [](SearchTest&) { G.MachineStatus(cells::kElevator) = kBroke; }, Open(),
                kGroundRow - 2, 41, 2.825, Move::IntoCar, -1},
        // The open stock-room door: from the cell beside it only when the room may be
        // entered now; from farther off the way through it is planned all the same.
        WayCase{"IntoTheStockRoom", kTopRow, 23, OpenStockDoor, Open(), kTopRow, 19, 0.9,
                Move::Walk, -1},
        WayCase{"IntoTheStockRoomNotNow", kTopRow, 23, OpenStockDoor, With(false, true, false),
                kTopRow, 19, kFar, Move::Walk, 0},
        WayCase{"TowardsTheStockRoomNotNow", kTopRow, 25, OpenStockDoor, With(false, true, false),
                kTopRow, 19, 1.35, Move::Walk, -1},
        WayCase{"TheStockRoomShut", kTopRow, 23, nullptr, Open(), kTopRow, 19, kFar, Move::Walk, 0},
        // The repair room's door opens with more than a battery's worth of charge.
        WayCase{"IntoTheRepairRoom", kTopRow, 57, nullptr, Open(), cells::kRepairFloor.row,
                cells::kRepairFloor.col, 0.9, Move::Walk, +1},
        WayCase{"TheRepairRoomAtABattery", kTopRow, 57, [](SearchTest& t) { t.SetCharge(100); },
                Open(), cells::kRepairFloor.row, cells::kRepairFloor.col, kFar, Move::Walk, 0},
        // Lift H (column 67, stops 7, 9 and 11) with its platform at the middle stop: a
        // step onto it (0.45 s) and a storey (0.65 s) the way it last went; the other way
        // down is a drop onto it from above, called to the base first (2.9 s), and up by
        // the base stop, three storeys.
        WayCase{"ALiftTheWayItWent", 9, 65, [](SearchTest& t) { t.LiftAt(8, 28, -1); }, Open(), 11,
                67, 1.1, Move::IntoLift, +1},
        WayCase{"ALiftUpAgainstItsWay", 9, 65, [](SearchTest& t) { t.LiftAt(8, 28, -1); }, Open(),
                7, 67, 2.4, Move::IntoLift, +1},
        WayCase{"ALiftGoingUpNeverDown", 9, 65, [](SearchTest& t) { t.LiftAt(8, 28, +1); }, Open(),
                11, 67, 2.9, Move::Drop, +1},
        WayCase{"ALiftGoingUp", 9, 65, [](SearchTest& t) { t.LiftAt(8, 28, +1); }, Open(), 7, 67,
                1.1, Move::IntoLift, +1},
        // Walls at both ends: no way off the map's columns.
        WayCase{"PastTheWall", kGroundRow, 75, nullptr, Open(), kGroundRow, 79, kFar, Move::Walk,
                0}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return info.param.name; });

// The way to the car's door and into it: the second move is the step into the car.
TEST_F(SearchTest, TheFirstTwoMovesOfAWayIntoTheCar) {
  SetUpFactory(kGroundRow, 47);
  Search search;
  search.Run(kGroundRow, 47, Open());
  autopilot::Edge first, second;
  bool hasSecond = false;
  ASSERT_TRUE(search.FirstMoves(kGroundRow, 41, first, second, hasSecond));
  EXPECT_EQ(first.move, Move::Walk);
  EXPECT_EQ(first.col, 45);
  ASSERT_TRUE(hasSecond);
  EXPECT_EQ(second.move, Move::Walk);
  EXPECT_EQ(second.col, 43);
  // One move away: no second.
  ASSERT_TRUE(search.FirstMoves(kGroundRow, 45, first, second, hasSecond));
  EXPECT_FALSE(hasSecond);
  // Where the player stands there is no move at all.
  EXPECT_FALSE(search.FirstMoves(kGroundRow, 47, first, second, hasSecond));
  // A floor up: into the car on this floor, not on that one; along the floor: not at all.
  EXPECT_TRUE(search.IntoCarOnTheWay(kGroundRow - 2, 41, kGroundRow));
  EXPECT_FALSE(search.IntoCarOnTheWay(kGroundRow - 2, 41, kGroundRow - 2));
  EXPECT_FALSE(search.IntoCarOnTheWay(kGroundRow, 43, kGroundRow));
}

// The boxes counted on the way, the nearest box and its side, and the boxes left out or
// looked at alone; a search run again from elsewhere forgets the last one's ways.
TEST_F(SearchTest, BoxesOnTheWayAndTheNearestBox) {
  SetUpFactory(kGroundRow, 45);
  PutBox('1', kGroundRow, 51);
  PutBox('2', kGroundRow, 55);
  Search search;
  search.Run(kGroundRow, 45, Open());
  EXPECT_EQ(search.BoxesOnTheWay(kGroundRow, 49), 0);
  EXPECT_EQ(search.BoxesOnTheWay(kGroundRow, 53), 1);
  EXPECT_EQ(search.BoxesOnTheWay(kGroundRow, 57), 2);

  const autopilot::BoxSpot nearest = search.NearestBox("", false);
  EXPECT_EQ(nearest.row, kGroundRow);
  EXPECT_EQ(nearest.col, 51);
  EXPECT_EQ(nearest.standCol, 49);
  EXPECT_EQ(nearest.bump, +1);
  EXPECT_NEAR(nearest.dist, 0.9, 1e-9);
  const autopilot::BoxSpot second = search.NearestBox("1", false);
  EXPECT_EQ(second.col, 55);
  EXPECT_EQ(second.standCol, 53);
  EXPECT_NEAR(second.dist, 2.8, 1e-9);  // through box 1
  EXPECT_EQ(search.NearestBox("2", true).col, 55);
  // Both left out: the nearest is one of the boxes moved off the ground floor.
  const autopilot::BoxSpot other = search.NearestBox("12", false);
  ASSERT_NE(other.row, 0);
  EXPECT_NE(other.row, kGroundRow);
  EXPECT_EQ(search.NearestBox("9", true).row, 0);  // no box 9

  // From the east the nearer side of box 2 is its east one.
  PlacePlayer(kGroundRow, 59);
  search.Run(kGroundRow, 59, Open());
  EXPECT_NEAR(search.Dist(kGroundRow, 45), 5.15, 1e-9);  // through both boxes
  const autopilot::BoxSpot fromEast = search.NearestBox("", false);
  EXPECT_EQ(fromEast.col, 55);
  EXPECT_EQ(fromEast.standCol, 57);
  EXPECT_EQ(fromEast.bump, -1);
  EXPECT_EQ(search.BoxesOnTheWay(kGroundRow, 45), 2);
}

// The queue hands cells out by their ticks, the earliest first, however they were put; a
// cell put again at fewer ticks waits only there; ticks past the ring's size wrap round
// without mixing with the earlier ones.
TEST(BucketQueueTest, TakesCellsInTheOrderOfTheirTicks) {
  autopilot::BucketQueue<100> queue;
  struct Put {
    int cell, ticks;
  };
  const std::vector<Put> puts = {{7, 30}, {3, 5}, {9, 64}, {4, 63}, {5, 5}, {7, 12}, {1, 200}};
  for (const Put& p : puts) queue.Put(p.cell, p.ticks);
  // Cell 7 moved from 30 to 12; at 5 the last put comes first.
  const std::vector<Put> expected = {{5, 5}, {3, 5}, {7, 12}, {4, 63}, {9, 64}, {1, 200}};
  for (const Put& e : expected) {
    ASSERT_FALSE(queue.Empty());
    int ticks = -1;
    EXPECT_EQ(queue.Take(ticks), e.cell);
    EXPECT_EQ(ticks, e.ticks);
  }
  EXPECT_TRUE(queue.Empty());

  // On from tick 200: cells put up to a ring later come out in order, the ring wrapping.
  const int ring = autopilot::BucketQueue<100>::kBuckets;
  queue.Put(2, 200 + ring - 1);
  queue.Put(6, 201);
  queue.Put(8, 200 + ring / 2);
  for (const Put& e : std::vector<Put>{{6, 201}, {8, 200 + ring / 2}, {2, 200 + ring - 1}}) {
    int ticks = -1;
    EXPECT_EQ(queue.Take(ticks), e.cell);
    EXPECT_EQ(ticks, e.ticks);
  }
  // A restart counts from 0 again and forgets what waited.
  queue.Put(2, 3000);
  queue.Restart();
  EXPECT_TRUE(queue.Empty());
  queue.Put(4, 1);
  int ticks = -1;
  EXPECT_EQ(queue.Take(ticks), 4);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
