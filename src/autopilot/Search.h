// The autopilot's search: the shortest ways in virtual time from the player's cell to every
// cell of the live map, over the floors, the lifts and the car.
//
// The world model, in map cells (row, column), figures on the odd rows 5-23, odd columns:
// - walking: into a blank cell; a box cell opens the pick-up prompt; the repair room's door
//   opens with more than a battery of charge; the stock-room door only when it stands open;
// - a lift cell on one of its floors: walked into when the platform is on that floor (the
//   platform is called there first), or dropped into from above when the platform is lower;
//   a rider goes a storey per key press the way the platform last went (turning at the ends
//   of its travel), never up into the ceiling at the top stop;
// - the shaft, column 41: entered only when the car stands at that floor with nowhere to go,
//   called there from outside its way; in the car a digit rides to any floor, pressed again
//   whenever a drifting car has wandered off.
// Carrying a box, the cells near the Rover cost more: meeting it there costs a box.
//
// A search reads, when it runs, the map, the player's cell, the lifts' platforms, the way
// each last went and which lifts are broken, the car's floor and target and whether it is broken,
// the Rover's cell and whether it stands in the car's way, the boxes carried and whether a hand is
// free, and the charge against a battery's worth (for the repair room's door).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "autopilot/BucketQueue.h"
#include "autopilot/Reading.h"
#include "ui/MapCells.h"

namespace autopilot {

constexpr int kRows = 26, kCols = 81;
constexpr int kCells = kRows * kCols;
constexpr double kFar = 1e18;  // the distance of a cell there is no way to

// Rough virtual seconds of the moves. The search counts them in ticks, fortieths of a
// second, in which every one of them is a whole number.
constexpr int kTicksPerSecond = 40;
constexpr int Ticks(double seconds) { return static_cast<int>(seconds * kTicksPerSecond + 0.5); }
constexpr int kStepTicks = Ticks(0.45);
constexpr int kStoreyTicks = Ticks(0.65);       // a lift moving one storey
constexpr int kFloorTicks = Ticks(0.75);        // the car moving one floor
constexpr int kDriftFloorTicks = Ticks(1.875);  // a broken car's floor, drifting on its way
constexpr int kCallTicks = Ticks(0.3);          // a platform called to another storey
constexpr int kDropTicks = Ticks(1.5);          // dropping into a lift from above
constexpr int kCarWaitTicks = Ticks(2);         // the car called to this floor
constexpr int kBoardTicks = Ticks(0.5);         // a digit pressed in the car
constexpr int kPastRoverTicks = Ticks(6);       // a step into the Rover's cell
constexpr int kBoxTicks = Ticks(1);             // a step into a box: its prompt answered

// Carrying a box, the cells within kRoverReach of the Rover are avoided, at this cost:
// meeting it there costs a box and the Rover's take of the charge.
constexpr int kRoverNearTicks = Ticks(20);

// The longest single move the search knows: the broken car across every floor, by the Rover.
constexpr int kLongestMoveTicks = kBoardTicks + 9 * kDriftFloorTicks + kRoverNearTicks;
static_assert(kLongestMoveTicks < BucketQueue<kCells>::kBuckets);

enum class Move { Walk, IntoLift, Drop, Ride, IntoCar, CarRide };

struct Edge {
  Move move = Move::Walk;
  int row = 0, col = 0;  // where it leads
  int dir = 0;           // -1 left, +1 right for the moves on foot
  int lift = 0;
  int cost = 0;  // ticks
};

// Whether the stock room may be entered and left now, and how boxes on the way count.
struct Access {
  bool enter = false, leave = false;
  bool boxes = true;      // whether boxes on the way may be picked up
  bool anyHands = false;  // whether they count as free to pick up even with no hand free
};

// A box lying on a floor and the cell beside it to stand on, `bump` the arrow from there.
struct BoxSpot {
  int row = 0, col = 0, standCol = 0, bump = 0;
  double dist = kFar;
};

// The most moves from one cell: into a lift and dropping to each of its stops on both sides,
// riding up and down, and the car to each other floor.
constexpr int kMostMoves =
    2 * (1 + static_cast<int>(std::tuple_size_v<decltype(cells::Lift::stops)>)) + 2 + 9;
using Moves = std::array<Edge, kMostMoves>;

class Search {
 public:
  Search();

  // The shortest ways from (row, col) to every cell, on the state as it is now.
  void Run(int row, int col, const Access& access);

  // Virtual seconds from the start of the last run to (row, col), kFar where there is no
  // way (or it lies off the rows and columns searched).
  double Dist(int row, int col) const;
  // The first two moves of the shortest way from the last run's start to (row, col); false
  // when there is none.
  bool FirstMoves(int row, int col, Edge& first, Edge& second, bool& hasSecond) const;
  // Whether the shortest way to (row, col) steps into the car on floor row `onRow`.
  bool IntoCarOnTheWay(int row, int col, int onRow) const;
  // How many boxes lie on the live map on the shortest way to (row, col): each takes a hand
  // when met.
  int BoxesOnTheWay(int row, int col) const;
  // The box lying nearest, leaving out the boxes named in `digits` (or, with `onlyThose`,
  // looking only at them); row 0 when there is none. The map is read as the last run
  // copied it.
  BoxSpot NearestBox(const std::string& digits, bool onlyThose) const;

  // The moves from (row, col) into `moves`, judged on the state as it is now, and their
  // number; moves that need the machinery brought over first cost more.
  int MovesFrom(int row, int col, const Access& access, Moves& moves) const;

 private:
  template <class T>
  using Grid = std::array<std::array<T, kCols>, kRows>;

  void NoteTheWorld();
  std::string_view CellAt(int row, int col) const;
  bool Walkable(int fromRow, int fromCol, int row, int col, const Access& access, int& extra) const;
  bool NearTheRover(int row, int col) const;

  // The state one run reads more than once: the live map's rows (NUL off the map and past
  // the end of a row, as the map's own accessors read it), the platforms' rows, and the
  // Rover's cell while the player carries a box it could take (row 0 otherwise).
  std::array<std::array<char, kCols + 2>, kRows> map_{};
  std::array<int, 10> platformRows_{};
  int roverRow_ = 0, roverCol_ = 0;
  int startRow_ = 0, startCol_ = 0;

  Grid<double> dist_;  // virtual seconds, kFar where there is no way
  Grid<Edge> via_{};
  Grid<std::pair<int, int>> from_{};
  // The search's own count, in ticks, and the cells it reached (and must clear next time).
  Grid<int> ticks_;
  std::array<std::int16_t, kCells> reached_{};
  int reachedCount_ = 0;
  BucketQueue<kCells> queue_;
};

}  // namespace autopilot
