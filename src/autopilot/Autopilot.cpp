// The autopilot's play: a shortest-time search over the floors, the lifts and the car, run
// afresh on the live map at every key, and a short list of goals in order of urgency.
//
// The world model, in map cells (row, column), figures on the odd rows 5-23, odd columns:
// - walking: into a blank cell; a box cell opens the pick-up prompt; the repair room's door
//   opens with more than a battery of charge; the stock-room door only when it stands open;
// - a lift cell on one of its floors: walked into when the platform is on that floor (the
//   platform is called there first), or dropped into from above when the platform is lower;
//   a rider goes a storey per key press, never up into the ceiling at the top stop;
// - the shaft, column 41: entered only when the car stands at that floor with nowhere to go,
//   called there from outside its way; in the car a digit rides to any floor, pressed again
//   whenever a drifting car has wandered off.
// Nobody stands beside the shaft while the car has somewhere to go (it complains and costs
// charge at every pass), nobody walks into the shaft without the car, and the stock room is
// entered only with its door open and the Rover off the top floor's west end.
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/KeyScript.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace autopilot {
namespace {

using cells::FloorOfRow;
using cells::kGroundRow;
using cells::kShaftCol;
using cells::kTopRow;
using cells::RowOfFloor;

constexpr int kFirstCol = cells::kFirstWalkCol, kLastCol = cells::kLastWalkCol;
constexpr double kGiveUpSeconds = kRoundLimitSeconds - 60;
constexpr double kStuckSeconds = 30;  // the longest stay in one place with nothing changing
// The things the hands hold, boxes and full batteries together: as many as the carried-box
// table has places, the limit CanCarryMore() checks.
constexpr int kHands = decltype(GameState::CarriedBox)::last;
constexpr int kFitMargin = 20;  // charge kept over a fitting and the way down after it

// Rough virtual seconds of the moves, for the search. It counts them in ticks, fortieths of
// a second, in which every one of them is a whole number: the cells wait for their turn in a
// bucket queue, one bucket a tick.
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

constexpr int kRows = 26, kCols = 81;
// Carrying a box, the cells this near the Rover (in map columns) are avoided, at this cost:
// meeting it there costs a box and the Rover's take of the charge.
constexpr int kRoverReach = 6;
constexpr int kRoverNearTicks = Ticks(20);

// Where the player stands to fit a part on floor row `row`: left of the workbench the map
// shows there; 0 when it shows none.
int BenchStandCol(int row) {
  for (int col = kFirstCol + 2; col <= kLastCol; col += 2)
    if (MapCellIs(row, col, cells::kBenchCell)) return col - 2;
  return 0;
}

// The floor row where the map shows the robot's switch, 0 when it shows none.
int SwitchRow() {
  for (int row = kTopRow; row <= kGroundRow; row += 2)
    if (cells::IsSwitchCell(MapText(row, cells::kSwitchCol))) return row;
  return 0;
}

// What FindLiftAt says of every cell, looked up once: the search asks it at every edge.
using LiftTable = std::array<std::array<int, 82>, 27>;
const LiftTable& Lifts() {
  static const LiftTable table = [] {
    LiftTable t{};
    for (int r = 0; r < 27; ++r) {
      for (int c = 0; c < 82; ++c) {
        std::string letter;
        FindLiftAt(r, c, t[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], letter);
      }
    }
    return t;
  }();
  return table;
}
int LiftAt(int row, int col) {
  const LiftTable& table = Lifts();
  if (row < 0 || row > 26 || col < 0 || col > 81) {
    int lift = 0;
    std::string letter;
    FindLiftAt(row, col, lift, letter);
    return lift;
  }
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

int PlatformRow(int lift) {
  int x = 0, base = 0, travel = 0, row = 0;
  GetLiftGeometry(lift, G.LiftPos, x, base, travel, row);
  return row;
}

// The platforms' rows, looked up once for a search: it asks at every edge into a lift.
std::array<int, 10> gPlatformRows{};
// The lift table, for the search's cells, which all lie on it.
const LiftTable* gLifts = nullptr;
int LiftOnTheMap(int row, int col) {
  return (*gLifts)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}
// The Rover's cell while the player carries a box it could take, row 0 otherwise.
int gRoverRow = 0, gRoverCol = 0;
void NoteTheWorld() {
  gLifts = &Lifts();
  for (int lift = 1; lift <= 9; ++lift)
    gPlatformRows[static_cast<std::size_t>(lift)] = PlatformRow(lift);
  const bool exposed = G.BoxesCarried > 0;
  gRoverRow = exposed ? G.RoverRow : 0;
  gRoverCol = G.RoverCol;
}

// Whether a cell lies where the Rover, a few steps on, could meet the player and take a box.
bool NearTheRover(int row, int col) {
  return row == gRoverRow && std::abs(col - gRoverCol) <= kRoverReach;
}

// Where a box put down by a player standing at `col` lands: beside it, away from the shaft.
int DropCol(int col) { return col + (col < kShaftCol ? -2 : 2); }

// Whether (row, col) lies between the shaft and column `target` of that row (0: none).
bool Between(int col, int target) {
  return target != 0 && (target < kShaftCol) == (col < kShaftCol) &&
         std::abs(col - kShaftCol) <= std::abs(target - kShaftCol);
}

// Whether a box lying at (row, col) would stand between the shaft and a place the round
// needs on that floor: a workbench, the stock, the repair station, the switch, the shelf.
bool InTheWay(int row, int col) {
  return Between(col, BenchStandCol(row)) ||
         (row == cells::kStockLastRow &&
          Between(col, cells::kStockFirstCol + cells::kStockBatteriesPerRow)) ||
         (row == cells::kRepairFloor.row && Between(col, cells::kRepairFloor.col)) ||
         (row == kTopRow && Between(col, cells::kShelfFront.col)) ||
         (row == SwitchRow() && Between(col, cells::kSwitchStandCol));
}

// Where a box may go down for a while: out of every way the round needs, or (for a box
// put down only until the part under it is fitted) out of the way to this floor's bench.
bool MayPark(bool untilFitted, int row, int col) {
  return untilFitted ? !Between(col, BenchStandCol(row)) : !InTheWay(row, col);
}

// Whether the top carried box can be put down where the player stands: off the car and
// its doors, onto an empty cell that is no lift, on the side away from the shaft.
bool RoomForBox() {
  if (G.BoxesCarried == 0 || G.PlayerCarState != kCarAway ||
      (G.PlayerCol >= cells::kShaftDoorLeftCol && G.PlayerCol <= cells::kShaftDoorRightCol))
    return false;
  const int col = DropCol(G.PlayerCol);
  return MapCellIs(G.PlayerRow, col, cells::kEmpty) && LiftAt(G.PlayerRow, col) == 0;
}

// Whether the player, carrying a box, would stand at (row, col) within a couple of the
// Rover's steps while it comes that way (or rides the car, which it leaves either way).
bool RoverComing(int row, int col) {
  if (G.BoxesCarried == 0 || G.RoverRow != row || std::abs(G.RoverCol - col) > kRoverReach - 2)
    return false;
  const bool toTheRight = G.RoverCol < col;
  return G.RoverCarState == kInCar || toTheRight == (G.RoverHeading != 7);
}

// The full batteries' worth the player holds, each taking a hand; none below nothing.
int Batteries() { return std::max(G.FullBatteries, 0); }

// The hands a battery from the stock leaves taken: the batteries' worth after it and the
// boxes carried.
int HandsAfterABattery() {
  const int after =
      G.BatteryFull > 0 ? (std::max(G.BatteryCharge, 0) + charge::kBattery) / G.BatteryFull : 1;
  return after + G.BoxesCarried;
}

std::string LiftKey(int lift) { return std::string(1, cells::LiftLetter(lift)); }
std::string DigitKey(int floor) { return std::string(1, static_cast<char>('0' + floor)); }
std::string ArrowKey(int dir) { return dir < 0 ? "Left" : "Right"; }

bool CarIdleAt(int row) {
  return G.ElevatorFloor == FloorOfRow(row) && G.ElevatorTarget == G.ElevatorFloor;
}
bool CarBusy() { return G.ElevatorTarget != G.ElevatorFloor; }
bool Broken(int machine) { return G.MachineStatus(machine) == "Broke"; }
bool PartBroken(const std::string& part) {
  return !part.empty() && G.PartStatus(part[0] - '0') == "Broke";
}
bool InStockRoom(int row, int col) {
  return row == cells::kStockDoor.row && col < cells::kStockDoor.col;
}

// The charge it takes to come down from a row to the ground floor, a drifting car included.
// The car has to come to the row first, and both of its trips cost a car floor's charge a
// floor (a broken car drifts on its way, about 2.4 times as far); a margin of three passes
// in the car's way.
int Reserve(int row) {
  const int floors = FloorOfRow(row) + std::abs(G.ElevatorFloor - FloorOfRow(row));
  const int perFloor = Broken(cells::kElevator) ? charge::kCarFloor * 12 / 5 : charge::kCarFloor;
  return 3 * charge::kInTheWay + floors * perFloor;
}

int ShelfBoxes() {
  int n = 0;
  for (int i = 1; i <= 8; ++i) n += !G.Stash(i).empty();
  return n;
}

enum class Move { Walk, IntoLift, Drop, Ride, IntoCar, CarRide };

struct Edge {
  Move move = Move::Walk;
  int row = 0, col = 0;  // where it leads
  int dir = 0;           // -1 left, +1 right for the moves on foot
  int lift = 0;
  int cost = 0;  // ticks
};

// Whether the stock room may be entered and left now.
struct Access {
  bool enter = false, leave = false;
  bool boxes = true;      // whether boxes on the way may be picked up
  bool anyHands = false;  // whether they count as free to pick up even with no hand free
};

// The live map's rows, copied at the start of a search (nothing in it moves while the search
// runs), so that a cell is read by its index: column `col` of row `row` is gMap[row][col],
// NUL off the map and past the end of a row, as the map's own accessors read it.
std::array<std::array<char, kCols + 2>, kRows> gMap{};
void CopyTheMap() {
  for (int row = 0; row < kRows; ++row) {
    auto& line = gMap[static_cast<std::size_t>(row)];
    line.fill('\0');
    if (row < 1 || row > 25) continue;
    const std::string& text = G.Map(row);
    const std::size_t n = std::min(text.size(), line.size() - 1);
    std::copy_n(text.begin(), n, line.begin() + 1);
  }
}
std::string_view CellAt(int row, int col) {
  return {gMap[static_cast<std::size_t>(row)].data() + col, 2};
}

// Whether the player may walk into (row, col) now, and at what extra cost in ticks.
bool Walkable(int fromRow, int fromCol, int row, int col, const Access& access, int& extra) {
  extra = 0;
  const bool stockDoor = row == cells::kStockDoor.row && col == cells::kStockDoor.col;
  const std::string_view cell = CellAt(row, col);
  if (!stockDoor && cell == cells::kEmpty) return true;  // most cells: plain floor
  if (stockDoor) {
    // The stock-room door, open; from inside only while it cannot close in the player's
    // face. Walking in is judged only at the door itself, so the way there is planned.
    if (cell != cells::kEmpty && cell != cells::kPlayer) return false;
    if (fromRow == G.PlayerRow && fromCol == G.PlayerCol)
      return fromCol < col ? access.leave : access.enter;
    return true;
  }
  if (cell == cells::kEmpty || cell == cells::kPlayer) return true;
  if (cell == cells::kRover) {
    extra = kPastRoverTicks;
    return true;
  }
  if (cells::IsBoxCell(cell)) {
    if (!access.boxes || !(CanCarryMore() || access.anyHands)) return false;
    extra = kBoxTicks;
    return true;
  }
  if (cell == cells::kTopDoorShut) return G.BatteryCharge > G.BatteryFull;
  return false;
}

// The most moves from one cell: into a lift and dropping to each of its stops on both sides,
// riding up and down, and the car to each other floor.
constexpr int kMostMoves =
    2 * (1 + static_cast<int>(std::tuple_size_v<decltype(cells::Lift::stops)>)) + 2 + 9;
using Moves = std::array<Edge, kMostMoves>;

// The moves from a cell into `moves`, judged on the state as it is now, and their number;
// moves that need the machinery brought over first cost more.
int MovesFrom(int row, int col, const Access& access, Moves& moves) {
  int count = 0;
  const auto out = [&](const Edge& e) {
    Edge& added = moves[static_cast<std::size_t>(count++)];
    added = e;
    if (NearTheRover(e.row, e.col)) added.cost += kRoverNearTicks;
  };
  const int here = LiftOnTheMap(row, col);
  for (int dir : {-1, +1}) {
    const int c = col + 2 * dir;
    if (c < kFirstCol || c > kLastCol) continue;
    const int lift = LiftOnTheMap(row, c);
    if (lift >= 1 && lift <= 9) {
      const int platform = gPlatformRows[static_cast<std::size_t>(lift)];
      const int call = std::abs(platform - row) / 2 * kStoreyTicks + kCallTicks;
      out({Move::IntoLift, row, c, dir, lift, kStepTicks + (platform == row ? 0 : call)});
      const cells::Lift& served = cells::kLifts[static_cast<std::size_t>(lift)];
      for (int k = 0; k < served.stopCount; ++k) {
        const int stop = served.stops[static_cast<std::size_t>(k)];
        if (stop <= row) continue;
        const int fetch =
            platform == stop ? 0 : std::abs(platform - stop) / 2 * kStoreyTicks + kCallTicks;
        out({Move::Drop, stop, c, dir, lift, kStepTicks + kDropTicks + fetch});
      }
      continue;
    }
    if (lift == cells::kElevator) {
      // With the Rover at a door of the car on this floor, neither can get in and out.
      if (G.RoverCarState == kCarInWay && G.RoverRow == row) continue;
      const int wait =
          CarIdleAt(row)
              ? 0
              : kCarWaitTicks + std::abs(G.ElevatorFloor - FloorOfRow(row)) * kFloorTicks;
      out({Move::IntoCar, row, c, dir, 0, kStepTicks + wait});
      continue;
    }
    int extra = 0;
    const bool plain = CellAt(row, c) == cells::kEmpty &&
                       !(row == cells::kStockDoor.row && c == cells::kStockDoor.col);
    if (plain || Walkable(row, col, row, c, access, extra))
      out({Move::Walk, row, c, dir, 0, kStepTicks + extra});
  }
  if (here >= 1 && here <= 9) {
    const cells::Lift& served = cells::kLifts[static_cast<std::size_t>(here)];
    const bool top = served.TopStop() == row;
    const int storey = kStoreyTicks * (Broken(here) ? 2 : 1);
    if (!top && served.StopsAt(row - 2)) out({Move::Ride, row - 2, col, 0, here, storey});
    if (served.StopsAt(row + 2) && !top) out({Move::Ride, row + 2, col, 0, here, storey});
  }
  if (here == cells::kElevator && col == kShaftCol) {
    const int perFloor = Broken(cells::kElevator) ? kDriftFloorTicks : kFloorTicks;
    for (int f = 0; f <= 9; ++f) {
      if (RowOfFloor(f) == row) continue;
      out({Move::CarRide, RowOfFloor(f), col, 0, 0,
           kBoardTicks + std::abs(RowOfFloor(f) - row) / 2 * perFloor});
    }
  }
  return count;
}

void EdgesFrom(int row, int col, const Access& access, std::vector<Edge>& out) {
  Moves moves;
  out.assign(moves.begin(), moves.begin() + MovesFrom(row, col, access, moves));
}

constexpr double kFar = 1e18;
constexpr int kCells = kRows * kCols;
constexpr int kFarTicks = std::numeric_limits<int>::max();

template <class T>
using Grid = std::array<std::array<T, kCols>, kRows>;
template <class T>
Grid<T> Filled(T value) {
  Grid<T> grid;
  for (auto& row : grid) row.fill(value);
  return grid;
}

struct Search {
  Grid<double> dist = Filled(kFar);  // virtual seconds, kFar where there is no way
  Grid<Edge> via{};
  Grid<std::pair<int, int>> from{};
  // The search's own count, in ticks, and the cells it reached (and must clear next time).
  Grid<int> ticks = Filled(kFarTicks);
  std::array<std::int16_t, kCells> reached{};
  int reachedCount = 0;
};

// The longest single move the search knows: the broken car across every floor, by the Rover.
constexpr int kLongestMoveTicks = kBoardTicks + 9 * kDriftFloorTicks + kRoverNearTicks;

// The cells waiting for their turn, by their ticks from the start. No move is longer than
// the ring of buckets, so the cells waiting never span more than it: a bucket is the ticks
// modulo its size. Each cell waits in at most one bucket (a shorter way moves it), the
// buckets being lists through the cells; a bit a bucket marks those holding any.
class BucketQueue {
 public:
  static constexpr int kBuckets = 2048;
  static_assert(kLongestMoveTicks < kBuckets);

  BucketQueue() {
    head_.fill(kNone);
    bucketOf_.fill(kNone);
  }
  // Starts again from tick 0; a search always empties the queue.
  void Restart() { now_ = 0; }
  bool Empty() const { return waiting_ == 0; }
  // Puts a cell in the bucket of `ticks` (never earlier than the last one taken), out of
  // the one it was waiting in.
  void Put(int cell, int ticks) {
    Remove(cell);
    const int b = ticks & (kBuckets - 1);
    next_[Index(cell)] = head_[Index(b)];
    prev_[Index(cell)] = kNone;
    if (head_[Index(b)] != kNone) prev_[Index(head_[Index(b)])] = static_cast<std::int16_t>(cell);
    head_[Index(b)] = static_cast<std::int16_t>(cell);
    bucketOf_[Index(cell)] = static_cast<std::int16_t>(b);
    used_[Index(b >> 6)] |= std::uint64_t{1} << (b & 63);
    ++waiting_;
  }
  // Takes a cell of the earliest bucket holding any; `ticks` becomes that bucket's ticks.
  int Take(int& ticks) {
    for (;;) {
      const int b = now_ & (kBuckets - 1);
      const std::uint64_t bits = used_[Index(b >> 6)] >> (b & 63);
      if (bits != 0) {
        now_ += std::countr_zero(bits);
        break;
      }
      now_ += 64 - (b & 63);
    }
    ticks = now_;
    const int cell = head_[Index(now_ & (kBuckets - 1))];
    Remove(cell);
    return cell;
  }

 private:
  static constexpr std::int16_t kNone = -1;
  static_assert(kCells <= 32767);
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  void Remove(int cell) {
    const int b = bucketOf_[Index(cell)];
    if (b == kNone) return;
    const int before = prev_[Index(cell)], after = next_[Index(cell)];
    if (before != kNone)
      next_[Index(before)] = static_cast<std::int16_t>(after);
    else
      head_[Index(b)] = static_cast<std::int16_t>(after);
    if (after != kNone) prev_[Index(after)] = static_cast<std::int16_t>(before);
    if (head_[Index(b)] == kNone) used_[Index(b >> 6)] &= ~(std::uint64_t{1} << (b & 63));
    bucketOf_[Index(cell)] = kNone;
    --waiting_;
  }

  std::array<std::int16_t, kBuckets> head_{};
  std::array<std::uint64_t, kBuckets / 64> used_{};
  std::array<std::int16_t, kCells> next_{}, prev_{}, bucketOf_{};
  int waiting_ = 0, now_ = 0;
};

// The shortest ways from (row, col) to every cell, by the moves' ticks.
void RunSearch(Search& s, int row, int col, const Access& access) {
  NoteTheWorld();
  CopyTheMap();
  // Kept from search to search: a decision runs one or two of them.
  static BucketQueue queue;
  Moves moves;
  for (int k = 0; k < s.reachedCount; ++k) {
    const int r = s.reached[static_cast<std::size_t>(k)] / kCols;
    const int c = s.reached[static_cast<std::size_t>(k)] % kCols;
    s.dist[r][c] = kFar;
    s.ticks[r][c] = kFarTicks;
  }
  s.reachedCount = 0;
  queue.Restart();
  s.ticks[row][col] = 0;
  queue.Put(row * kCols + col, 0);
  while (!queue.Empty()) {
    int at = 0;
    const int cell = queue.Take(at);
    const int r = cell / kCols, c = cell % kCols;
    s.dist[r][c] = static_cast<double>(at) / kTicksPerSecond;
    s.reached[static_cast<std::size_t>(s.reachedCount++)] = static_cast<std::int16_t>(cell);
    const int count = MovesFrom(r, c, access, moves);
    for (int k = 0; k < count; ++k) {
      const Edge& e = moves[static_cast<std::size_t>(k)];
      const int t = at + e.cost;
      if (t < s.ticks[e.row][e.col]) {
        s.ticks[e.row][e.col] = t;
        s.via[e.row][e.col] = e;
        s.from[e.row][e.col] = {r, c};
        queue.Put(e.row * kCols + e.col, t);
      }
    }
  }
}

// The first two moves of the shortest way to (row, col); false when there is none.
bool FirstMoves(const Search& s, int fromRow, int fromCol, int row, int col, Edge& first,
                Edge& second, bool& hasSecond) {
  if (s.dist[row][col] >= kFar) return false;
  // Back from the end: the last move met is the first one, the one met before it the second.
  std::size_t moves = 0;
  int r = row, c = col;
  while (r != fromRow || c != fromCol) {
    second = first;
    first = s.via[r][c];
    const auto [pr, pc] = s.from[r][c];
    r = pr;
    c = pc;
    if (++moves > kRows * kCols) return false;
  }
  hasSecond = moves > 1;
  return moves > 0;
}

// How many boxes lie on the shortest way to (row, col): each takes a hand when met.
int BoxesOnTheWay(const Search& s, int row, int col) {
  int boxes = 0;
  for (std::size_t guard = 0; s.dist[row][col] > 0 && s.dist[row][col] < kFar &&
                              guard < static_cast<std::size_t>(kRows * kCols);
       ++guard) {
    boxes += cells::IsBoxCell(MapText(row, col));
    const auto [r, c] = s.from[row][col];
    row = r, col = c;
  }
  return boxes;
}

// A box lying on a floor and the cell beside it to stand on, `bump` the arrow from there.
struct BoxSpot {
  int row = 0, col = 0, standCol = 0, bump = 0;
  double dist = kFar;
};

// The box lying nearest by the search, leaving out the boxes named in `digits` (or, with
// `onlyThose`, looking only at them); row 0 when there is none. The map is read as the
// search copied it.
BoxSpot NearestBox(const Search& s, const std::string& digits, bool onlyThose) {
  BoxSpot best;
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    for (int c = kFirstCol + 2; c <= kLastCol; c += 2) {
      const std::string_view cell = CellAt(r, c);
      if (cell == cells::kEmpty) continue;
      if (!cells::IsBoxCell(cell) || (digits.find(cell[0]) != std::string::npos) != onlyThose)
        continue;
      for (int side : {-1, +1}) {
        const int sc = c + 2 * side;
        if (sc < kFirstCol || sc > kLastCol || s.dist[r][sc] >= best.dist) continue;
        best = {r, c, sc, -side, s.dist[r][sc]};
      }
    }
  }
  return best;
}

// Whether the top carried box cannot be dealt with from here for now: no way to its bench
// (or, broken, to the repair station), or too little charge to fit it and come down.
bool TopBoxStuck(const Search& s, const std::string& top, int charge, int full) {
  if (PartBroken(top))
    return s.dist[cells::kRepairFloor.row][cells::kRepairFloor.col] >= kFar || charge <= full;
  const int row = cells::FittingRow(top), stand = BenchStandCol(row);
  return stand == 0 || s.dist[row][stand] >= kFar ||
         charge <= charge::Fitting(full) + Reserve(row) + kFitMargin;
}

Decimal Now() { return ClockNow(); }
double SecondsSince(Decimal then) {
  Decimal d = Now() - then;
  if (d < 0) d += ToDecimal(86400);
  return static_cast<double>(d) / 10000.0;
}

bool IsWait(const std::string& token) { return !token.empty() && token[0] == '+'; }

char Upper(const std::string& token) {
  if (token.size() != 1) return 0;
  const char c = token[0];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won:
      return "won";
    case Outcome::Stranded:
      return "stranded";
    case Outcome::OutOfBatteries:
      return "out of batteries";
    case Outcome::LockedIn:
      return "locked in";
    case Outcome::GaveUp:
      break;
  }
  return "gave up";
}

Autopilot::Autopilot(Options options) : options_(options) {}

std::string Autopilot::Progress() const {
  char text[240];
  std::snprintf(text, sizeof text,
                "round %zu, fitted %d, carried %d, charge %d, at (%d,%d), goal %s, batteries %d, "
                "rover (%d,%d) heading %d car %d, door '%s', shelf %d",
                rounds_.size() + 1, G.PartsFitted, G.BoxesCarried, G.BatteryCharge, G.PlayerRow,
                G.PlayerCol, goal_.c_str(), batteries_, G.RoverRow, G.RoverCol, G.RoverHeading,
                G.RoverCarState, MapText(cells::kStockDoor).c_str(), ShelfBoxes());
  return text;
}

// Where the game waits now: a question when no round is on, else what the keys say.
Autopilot::Waiting Autopilot::Where() {
  const bool title = G.Map(kTopRow).empty();
  if (title || G.RoundEnded) {
    if (inRound_) EndRound();
    waiting_ = Waiting::Question;
    return waiting_;
  }
  if (!inRound_) StartRound();
  if (waiting_ == Waiting::Question) waiting_ = Waiting::Loop;
  if (waiting_ == Waiting::LoopSecond) {
    // The key the play loop has just read takes effect now: see what it opens.
    waiting_ = Waiting::Loop;
    if (loopKey_ == "Left" || loopKey_ == "Right") {
      const std::string ahead = MapText(G.PlayerRow, G.PlayerCol + (loopKey_ == "Left" ? -2 : 2));
      if (cells::IsBoxCell(ahead)) {
        waiting_ = Waiting::PickUp;
        openedBy_ = loopKey_;
      } else if (ahead == cells::kShelfEnd) {
        waiting_ = Waiting::Shelf;
      } else if (ahead == cells::kRepairStation) {
        if (G.BatteryCharge > G.BatteryFull) waiting_ = Waiting::Repair;
      } else if (ahead == cells::kBenchCell) {
        waiting_ = Waiting::Bench;
      } else if (cells::IsStockCell(ahead) && CanCarryMore() &&
                 !(G.BatteryRow == cells::kStockLastRow && G.BatteryLeft == 0)) {
        ++batteries_;
      }
    }
    lastWasWait_ = false;
    return Waiting::LoopSecond;
  }
  return waiting_;
}

void Autopilot::Typed(const std::string& token, Waiting where) {
  if (IsWait(token)) return;
  const char c = Upper(token);
  switch (where) {
    case Waiting::Loop:
    case Waiting::LoopSecond:
      loopKey_ = token;
      waiting_ = Waiting::LoopSecond;
      break;
    case Waiting::PickUp:
      if (token != openedBy_) waiting_ = Waiting::Loop;
      break;
    case Waiting::Shelf:
      waiting_ = Waiting::Loop;
      break;
    case Waiting::Bench:
      if (c == 'W') waiting_ = Waiting::Loop;
      break;
    case Waiting::Repair:
      if (c == 'E' || c == 'R' || token == "Esc") waiting_ = Waiting::Loop;
      if (c == 'H') waiting_ = Waiting::RepairLift;
      break;
    case Waiting::RepairLift:
      if (c >= 'A' && c <= 'I') waiting_ = Waiting::Loop;
      break;
    case Waiting::Question:
      if (c == 'Y' || c == 'N' || token == "Enter" || token == "Esc") {
        waiting_ = Waiting::Loop;
        const bool title = G.Map(kTopRow).empty();
        if (!title && !(c == 'Y' || token == "Enter")) finished_ = true;
        if (title && token == "Esc") finished_ = false;
      }
      break;
  }
}

std::string Autopilot::Emit(const std::string& text) {
  if (options_.keepKeys) {
    keys_ += text;
    keys_ += '\n';
  }
  if (std::getenv("AUTOPILOT_TRACE") != nullptr)
    std::fprintf(stderr, "%s | %s\n", text.c_str(), Progress().c_str());
  return text;
}

std::string Autopilot::Type(const std::string& text) {
  Waiting where = Where();
  if (where == Waiting::LoopSecond) where = waiting_;
  bool allWaits = true;
  for (const KeyScriptToken& t : KeyScriptTokens(text)) {
    const std::string& token = t.text;
    Typed(token, where);
    if (!IsWait(token)) {
      allWaits = false;
      where = waiting_;
    }
  }
  lastWasWait_ = allWaits;
  return Emit(text);
}

std::string Autopilot::Next() {
  const Waiting where = Where();
  if (where == Waiting::LoopSecond) {
    // The play loop's second look comes before the key has done anything: let it go by,
    // with the pause the last decision asked for.
    char text[32];
    std::snprintf(text, sizeof text, "+%.3f", pendingWait_);
    pendingWait_ = 0.001;
    lastWasWait_ = true;
    return Emit(text);
  }
  std::string key = Decide();
  if (key.empty()) key = "Z";
  // The same key again and again with nothing changing (a prompt declined, a refusal): let
  // a second go by instead, so that a stuck position never spins at the machine's speed.
  const std::string look = std::to_string(G.PlayerRow) + "," + std::to_string(G.PlayerCol) + "," +
                           std::to_string(G.BoxesCarried) + "," + std::to_string(G.BatteryCharge) +
                           "," + std::to_string(G.PartsFitted);
  if (look != lastLook_ || SecondsSince(lookSince_) > 2) {
    lastLook_ = look;
    lookSince_ = Now();
    repeats_ = 0;
  }
  if (++repeats_ >= 40 && waiting_ == Waiting::Loop) {
    key = Wait(1.0);
    repeats_ = 0;
  }
  Typed(key, where);
  lastWasWait_ = false;
  return Emit(key);
}

void Autopilot::StartRound() {
  inRound_ = true;
  roundStart_ = static_cast<double>(Now());
  batteries_ = 0;
  trouble_.clear();
  goal_.clear();
  repairs_.clear();
  carCall_ = -1;
  roverBlocks_ = 0;
  dodgeRow_ = 0;
  stillLook_.clear();
  stillSince_ = 0;
  progress_.clear();
  visits_.clear();
  lastVisit_.clear();
  noPickUp_ = false;
  parked_.clear();
  digFor_.clear();
  waiting_ = Waiting::Loop;
}

void Autopilot::EndRound() {
  inRound_ = false;
  RoundReport r;
  r.seconds = SecondsSince(static_cast<Decimal>(roundStart_));
  r.score = static_cast<int>(G.Score);
  r.batteries = batteries_;
  if (G.RobotState == kRobotOn) {
    r.outcome = Outcome::Won;
  } else if (G.StockLock == "Stock") {
    r.outcome = Outcome::LockedIn;
  } else if (G.BatteryCharge <= 0 && G.PlayerRow < kGroundRow) {
    r.outcome = Outcome::Stranded;
  } else if (G.BatteryCharge <= 0) {
    r.outcome = Outcome::OutOfBatteries;
  } else {
    r.outcome = Outcome::GaveUp;
    r.reason = trouble_.empty() ? "Esc typed" : trouble_;
  }
  rounds_.push_back(r);
}

std::string Autopilot::GiveUp(const std::string& why) {
  if (trouble_.empty()) trouble_ = why;
  return "Esc";
}

// A key that does nothing in the play loop, and a pause before the next look.
std::string Autopilot::Wait(double seconds) {
  pendingWait_ = seconds;
  return "Z";
}

std::string Autopilot::Decide() {
  switch (waiting_) {
    case Waiting::Question:
      if (G.Map(kTopRow).empty()) return options_.sound ? "y" : "n";
      if (options_.rounds == 0 || static_cast<int>(rounds_.size()) < options_.rounds) return "y";
      return "n";
    case Waiting::PickUp:
      return CanCarryMore() && (goal_ != "battery" || HandsAfterABattery() < kHands) &&
                     !(noPickUp_ && goal_.rfind("box", 0) != 0)
                 ? "Up"
                 : "Z";
    case Waiting::Shelf:
      return "Up";
    case Waiting::Bench:
      return "W";
    case Waiting::Repair: {
      if (repairs_.empty()) return "Esc";
      const std::string choice = repairs_.front();
      repairs_.erase(repairs_.begin());
      return choice;
    }
    case Waiting::RepairLift:
      return repairLift_ >= 1 && repairLift_ <= 9 ? LiftKey(repairLift_) : "A";
    case Waiting::Loop:
    case Waiting::LoopSecond:
      break;
  }
  return DecideInRound();
}

// What one decision sees: the state it reads more than once, the stock room's safety and
// the search from where the player stands.
struct Autopilot::Look {
  explicit Look(Search& s) : search(s) {}
  int charge = 0, full = 0, carried = 0;
  std::string top;  // the top carried box, "" for none
  bool anyBroken = false;
  bool doorOpen = false, inside = false, roverInRoom = false;
  Access access;
  Search& search;
  // The nearest box lying on a floor, and the cell beside it to stand on.
  int boxRow = 0, boxCol = 0, standCol = 0, boxBump = 0;
  double boxDist = kFar;
};

// Where the chosen goal leads: the cell to go to and the arrow to bump into there (0: none),
// or the key to answer at once.
struct Autopilot::Plan {
  int row = 0, col = 0, bump = 0;
  bool battery = false;  // to the stock for a battery
  std::string key;       // answered now, without a way to go
};

// The goals in order of urgency: the first that applies is the one followed.
const std::array<Autopilot::Goal, 11> Autopilot::kGoals = {{
    {"in the stock room", &Autopilot::LeaveStockRoom},
    {"robot complete", &Autopilot::SwitchOn},
    {"a lower box fits here", &Autopilot::ReachLowerBox},
    {"broken parts carried", &Autopilot::RepairParts},
    {"parts carried", &Autopilot::FitPart},
    {"hands full of batteries", &Autopilot::SpendCharge},
    {"car broken", &Autopilot::RepairCar},
    {"charge low", &Autopilot::FetchBattery},
    {"a box on a floor", &Autopilot::FetchBox},
    {"boxes on the shelf", &Autopilot::FetchFromShelf},
    {"nothing to do", &Autopilot::Idle},
}};

std::string Autopilot::DecideInRound() {
  if (SecondsSince(static_cast<Decimal>(roundStart_)) > kGiveUpSeconds)
    return GiveUp("no win within " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s, at " +
                  goal_);
  if (std::string key = KeepClearOfTheCar(); !key.empty()) return key;
  if (std::string key = GetUnstuck(); !key.empty()) return key;
  if (std::string key = EvadeTheRover(); !key.empty()) return key;

  // Kept from decision to decision: the search fills in what it reads.
  static Search search;
  Look look(search);
  LookAround(look);
  repairs_.clear();
  Plan plan;
  for (const Goal& goal : kGoals) {
    if ((this->*goal.applies)(look, plan)) break;
  }
  if (!plan.key.empty()) return plan.key;
  if (plan.battery) {
    if (std::string key = PlanBatteryTrip(look, plan); !key.empty()) return key;
  }
  if (std::string key = DodgeTheRover(look, plan); !key.empty()) return key;
  // There: bump into it.
  if (G.PlayerRow == plan.row && G.PlayerCol == plan.col) {
    if (plan.bump == 0) return Wait(0.5);
    return ArrowKey(plan.bump);
  }
  return GoThere(look, plan);
}

// The car's safety: nobody in its way while it has somewhere to go, and no car moving that
// the player has not called (every floor it travels costs charge). "" when all is well.
std::string Autopilot::KeepClearOfTheCar() {
  // The Rover at a door of the car the player stands in: it can neither come in nor turn
  // away, and the car cannot move. Step out on the other side.
  const int awayDir = G.RoverCol < G.PlayerCol ? +1 : -1;
  const std::string awayCell = MapText(G.PlayerRow, G.PlayerCol + 2 * awayDir);
  if (G.PlayerCarState == kInCar && G.RoverCarState == kCarInWay && G.RoverRow == G.PlayerRow &&
      awayCell == cells::kEmpty)
    return ArrowKey(awayDir);
  // Nobody may stand in the car's way while it has somewhere to go: with the Rover in it,
  // step out of its way; else call it here.
  if (CarBusy() && G.PlayerCarState == kCarInWay) {
    const int out = G.PlayerCol < kShaftCol ? -1 : +1;
    if (MapCellIs(G.PlayerRow, G.PlayerCol + 2 * out, cells::kEmpty)) return ArrowKey(out);
    carCall_ = -1;
    return DigitKey(G.ElevatorFloor);
  }
  if (CarBusy() && G.RoverCarState == kCarInWay) return DigitKey(G.ElevatorFloor);
  // Every floor the car travels costs the player charge, the Rover's rides too: stop a car
  // the player has not called.
  if (G.PlayerCarState == kInCar) carCall_ = -1;
  // But while boxes wait on the shelf, let the Rover ride away from the top floor.
  const bool roverLeavingTop =
      (ShelfBoxes() > 0 || dodgeRow_ != 0) &&
      ((G.RoverRow == kTopRow && G.RoverCarState != kInCar) || dodgeRow_ != 0) &&
      G.BatteryCharge > Reserve(G.PlayerRow) + 40;
  if (CarBusy() && G.PlayerCarState != kInCar && G.ElevatorTarget != carCall_ && !roverLeavingTop)
    return DigitKey(carCall_ >= 0 ? carCall_ : G.ElevatorFloor);
  return "";
}

// Carrying a box with the Rover close on the player's floor and coming this way (or riding
// the car, which it leaves towards the player): a step back, off the lifts and out of the
// car's way, keeps the box and the charge it would take. "" when there is no need or room.
// With no room to step back, the top box put down in the Rover's way saves the charge.
std::string Autopilot::EvadeTheRover() {
  if (G.PlayerCarState != kCarAway || !RoverComing(G.PlayerRow, G.PlayerCol)) return "";
  const int away = G.RoverCol < G.PlayerCol ? +1 : -1;
  const int col = G.PlayerCol + 2 * away;
  if (col < kFirstCol || col > kLastCol || col == cells::kShaftDoorLeftCol ||
      col == cells::kShaftDoorRightCol)
    return "";
  const int lift = LiftAt(G.PlayerRow, col);
  const bool floor = lift == 0 && MapCellIs(G.PlayerRow, col, cells::kEmpty);
  // A lift whose platform stands here takes the player off the floor altogether.
  const bool platform = lift >= 1 && lift <= 9 && PlatformRow(lift) == G.PlayerRow &&
                        lift != G.RoverLift && MapCellIs(G.PlayerRow, col, cells::kEmpty);
  if (floor || platform) {
    goal_ = "out of the Rover's way";
    return ArrowKey(away);
  }
  // Cornered: a box put down between the two is taken from the floor, at no charge.
  const int side = G.PlayerCol < kShaftCol ? -1 : +1;
  const int boxCol = G.PlayerCol + 2 * side;
  if (side == -away && MapCellIs(G.PlayerRow, boxCol, cells::kEmpty) &&
      LiftAt(G.PlayerRow, boxCol) == 0) {
    goal_ = "a box for the Rover";
    return "Down";
  }
  return "";
}

// Nothing but the charge has changed for kStuckSeconds (the player in one place, the same
// load, the same parts fitted and batteries left): whatever it waits for is not coming. Put
// the top box down where there is room, else take a step, and let the goals look afresh.
std::string Autopilot::GetUnstuck() {
  const double now = SecondsSince(static_cast<Decimal>(roundStart_));
  BreakCycles(now);
  char look[64];
  std::snprintf(look, sizeof look, "%d,%d,%d,%d,%d,%d", G.PlayerRow, G.PlayerCol, G.BoxesCarried,
                G.PartsFitted, G.BatteryRow, G.BatteryLeft);
  if (look != stillLook_ || now < stillSince_) {
    stillLook_ = look;
    stillSince_ = now;
    return "";
  }
  if (now - stillSince_ < kStuckSeconds) return "";
  stillSince_ = now;
  if (RoomForBox()) {
    goal_ = "stuck: put a box down";
    return "Down";
  }
  goal_ = "stuck: a step";
  for (int dir : {unstickDir_, -unstickDir_}) {
    if (MapCellIs(G.PlayerRow, G.PlayerCol + 2 * dir, cells::kEmpty)) {
      unstickDir_ = -dir;
      return ArrowKey(dir);
    }
  }
  return "";
}

// A cycle is a round of moves that comes back to where it began with nothing achieved (a
// box put down to free a hand and picked up again on the way, steps to and fro): the same
// place and load come to kCycleVisits times since the round last achieved anything (a part
// fitted, a battery taken, a box off the shelf, a repair). Then for kStuckSeconds no box is
// picked up on the way, which leaves the goals other ways to look at. Places on foot only:
// rides pass the cells of a shaft or a lift's column again and again.
void Autopilot::BreakCycles(double now) {
  constexpr int kCycleVisits = 5;
  int broken = 0;
  for (int machine = 1; machine <= cells::kElevator; ++machine) broken += Broken(machine);
  for (int part = 1; part <= 8; ++part) broken += G.PartStatus(part) == "Broke";
  char progress[64], visit[48];
  std::snprintf(progress, sizeof progress, "%d,%d,%d,%d,%d,%d", G.PartsFitted, G.BatteryRow,
                G.BatteryLeft, ShelfBoxes(), broken, G.RobotState);
  if (progress != progress_) {
    progress_ = progress;
    visits_.clear();
    noPickUp_ = false;
  }
  if (noPickUp_ && now >= noPickUpUntil_) noPickUp_ = false;
  std::snprintf(visit, sizeof visit, "%d,%d,%d,%s", G.PlayerRow, G.PlayerCol, G.BoxesCarried,
                G.BoxesCarried > 0 ? G.CarriedBox(G.BoxesCarried).c_str() : "");
  if (visit == lastVisit_ || G.PlayerCarState != kCarAway || LiftAt(G.PlayerRow, G.PlayerCol) != 0)
    return;
  lastVisit_ = visit;
  auto seen = std::find_if(visits_.begin(), visits_.end(),
                           [&](const auto& v) { return v.first == lastVisit_; });
  if (seen == visits_.end()) {
    visits_.emplace_back(lastVisit_, 1);
  } else if (++seen->second >= kCycleVisits) {
    visits_.clear();
    noPickUp_ = true;
    noPickUpUntil_ = now + kStuckSeconds;
  }
}

void Autopilot::LookAround(Look& look) {
  look.charge = G.BatteryCharge;
  look.full = G.BatteryFull;
  look.carried = G.BoxesCarried;
  look.top = look.carried > 0 ? G.CarriedBox(look.carried) : "";
  for (int i = 1; i <= look.carried; ++i)
    look.anyBroken = look.anyBroken || PartBroken(G.CarriedBox(i));

  // Stock-room safety: the room is entered only with its door open and the Rover neither in
  // it nor on its way there, and left only while the Rover cannot close the door in the
  // player's face (it does so when it bumps into the shelf).
  const std::string doorCell = MapText(cells::kStockDoor);
  look.doorOpen = doorCell == cells::kEmpty || doorCell == cells::kPlayer;
  look.inside = InStockRoom(G.PlayerRow, G.PlayerCol);
  look.roverInRoom = InStockRoom(G.RoverRow, G.RoverCol);
  const bool roverComing = (G.RoverRow == kTopRow && G.RoverCol < kShaftCol) ||
                           ((G.RoverCarState == kInCar || G.RoverCarState == kCarCalled) &&
                            G.ElevatorTarget == FloorOfRow(kTopRow)) ||
                           G.RoverLift == 1;
  look.access.enter = look.doorOpen && !look.roverInRoom && !roverComing;
  look.access.leave =
      look.doorOpen &&
      !(look.roverInRoom && G.RoverCol <= cells::kShelfFront.col + 2 && G.RoverHeading == 7);
  look.access.boxes = !noPickUp_;
  RunSearch(look.search, G.PlayerRow, G.PlayerCol, look.access);
  // The box lying nearest (by the search), but for those put down to reach a lower one.
  const BoxSpot box = NearestBox(look.search, digFor_.empty() ? "" : parked_, false);
  look.boxRow = box.row, look.boxCol = box.col, look.standCol = box.standCol;
  look.boxBump = box.bump, look.boxDist = box.dist;

  // Above the ground floor the charge must never run out: keep enough to come down.
  if (G.PlayerRow < kGroundRow && look.charge < Reserve(G.PlayerRow) &&
      G.RobotState == kRobotIncomplete && !look.inside && CanCarryMore())
    goal_ = "battery";
}

void Autopilot::GoForBox(const Look& look, Plan& plan) {
  plan.row = look.boxRow, plan.col = look.standCol, plan.bump = look.boxBump;
  goal_ = "box " + std::string(1, MapText(look.boxRow, look.boxCol)[0]);
}

void Autopilot::GoRepair(Plan& plan, const char* goal, const char* choice) {
  plan.row = cells::kRepairFloor.row, plan.col = cells::kRepairFloor.col, plan.bump = +1;
  goal_ = goal;
  repairs_ = {choice};
}

bool Autopilot::LeaveStockRoom(Look& look, Plan& plan) {
  if (!look.inside) return false;
  if (MapText(cells::kStockDoor) == cells::kStockDoorShut && look.roverInRoom &&
      G.RoverCol < G.PlayerCol) {
    // Only the Rover opens the shut door, and it turns at the player between it and the
    // door: nobody gets out again.
    plan.key = GiveUp("shut in the stock room with the Rover");
  } else if (look.roverInRoom && G.RoverCol > G.PlayerCol) {
    goal_ = "wait in the stock room";
    plan.key = Wait(0.5);
  } else if (!look.roverInRoom && ShelfBoxes() > 0 && CanCarryMore() &&
             G.BoxesCarried < kHands - 1) {
    plan.row = kTopRow, plan.col = cells::kShelfFront.col, plan.bump = -1, goal_ = "shelf";
  } else if (!look.roverInRoom && look.boxRow != 0 && InStockRoom(look.boxRow, look.boxCol) &&
             CanCarryMore()) {
    GoForBox(look, plan);  // a box that fell into the stock room
  } else {
    plan.row = kTopRow, plan.col = cells::kStockDoor.col + 2, goal_ = "leave the stock room";
  }
  return true;
}

bool Autopilot::SwitchOn(Look& look, Plan& plan) {
  if (G.RobotState != kRobotComplete) return false;
  if (look.charge < look.full + 30 && G.FullBatteries < kHands) {
    plan.battery = true;
  } else {
    plan.row = SwitchRow(), plan.col = cells::kSwitchStandCol, plan.bump = +1, goal_ = "switch";
  }
  return true;
}

bool Autopilot::RepairParts(Look& look, Plan& plan) {
  if (look.carried == 0 || !look.anyBroken) return false;
  // The repair menu opens with more than a battery's worth; on the way only that counts.
  const int need = goal_ == "repair parts"
                       ? look.full + 5
                       : look.full + charge::PartRepair(look.full) * look.carried + 30;
  if (look.charge <= need) {
    plan.battery = true;
  } else {
    GoRepair(plan, "repair parts", "R");
  }
  return true;
}

// The carried box (its place in the stack, 1 the bottom) that fits at this floor's bench
// while the top one cannot be dealt with for now, with the charge for the fitting and the
// way down after it; 0 for none.
int Autopilot::LowerBoxThatFits(const Look& look) const {
  const int row = G.PlayerRow;
  if (look.carried < 2 || G.PlayerCarState != kCarAway || BenchStandCol(row) == 0 ||
      (cells::FittingRow(look.top) == row && !PartBroken(look.top)) ||
      look.charge <= charge::Fitting(look.full) + Reserve(row) + kFitMargin ||
      !TopBoxStuck(look.search, look.top, look.charge, look.full))
    return 0;
  for (int i = look.carried - 1; i >= 1; --i) {
    const std::string& box = G.CarriedBox(i);
    if (cells::FittingRow(box) == row && !PartBroken(box)) return i;
  }
  return 0;
}

// The bench fits only the top box. When one lower in the stack fits on this floor, the
// boxes above it go down on this floor out of the way to the bench, one by one; once it is
// fitted they are fetched back before anything else.
bool Autopilot::ReachLowerBox(Look& look, Plan& plan) {
  bool carried = false;
  for (int i = 1; i <= look.carried; ++i) carried = carried || G.CarriedBox(i) == digFor_;
  if (!carried) digFor_.clear();
  const int lower = LowerBoxThatFits(look);
  if (lower != 0 && (digFor_.empty() || digFor_ == G.CarriedBox(lower))) {
    const std::string key = PutTopBoxDown(look, plan, "down to reach a lower box", true);
    if (key.empty() && plan.row == 0) return false;  // nowhere to put it: fit as it comes
    digFor_ = G.CarriedBox(lower);
    if (key == "Down") parked_ += look.top;
    plan.key = key;
    return true;
  }
  // The box reached is fitted first.
  return digFor_.empty() && FetchParked(look, plan);
}

// The nearest box put down to reach a lower one, gone for while a hand is free; false when
// none is left lying on a floor (the list is then forgotten).
bool Autopilot::FetchParked(Look& look, Plan& plan) {
  if (parked_.empty()) return false;
  const BoxSpot box = NearestBox(look.search, parked_, true);
  if (box.row == 0 || box.dist >= kFar) {
    parked_.clear();
    return false;
  }
  if (!CanCarryMore()) return false;
  plan.row = box.row, plan.col = box.standCol, plan.bump = box.bump;
  goal_ = "box " + std::string(1, MapText(box.row, box.col)[0]) + " back";
  return true;
}

bool Autopilot::FitPart(Look& look, Plan& plan) {
  if (look.carried == 0) return false;
  // After the fitting there must be charge left to come down to the stock.
  const int row = cells::FittingRow(look.top);
  const int fitting = charge::Fitting(look.full);
  const int need =
      goal_.rfind("bench", 0) == 0 ? fitting + Reserve(row) : fitting + Reserve(row) + kFitMargin;
  // Fitting costs half a battery; keep a little over for the way.
  const int perBox = fitting + 15;
  if (look.charge <= need) {
    plan.battery = true;
  } else if (CanCarryMore() && look.carried < kHands - 1 && look.boxRow != 0 && look.boxDist < 6 &&
             look.charge > perBox * (look.carried + 1)) {
    GoForBox(look, plan);  // another box close by: take it along
  } else {
    plan.row = row, plan.col = BenchStandCol(row), plan.bump = +1, goal_ = "bench " + look.top;
  }
  return true;
}

bool Autopilot::SpendCharge(Look&, Plan& plan) {
  if (G.FullBatteries < kHands) return false;
  // Four batteries' worth leaves no hand free for a box: spend some.
  if (Broken(cells::kElevator)) {
    GoRepair(plan, "repair the car", "E");
    return true;
  }
  goal_ = "spend charge";
  for (int lift = 1; lift <= 9; ++lift) {
    if (lift != G.PlayerLift && lift != G.RoverLift) {
      plan.key = LiftKey(lift);
      return true;
    }
  }
  return true;
}

bool Autopilot::RepairCar(Look& look, Plan& plan) {
  if (!Broken(cells::kElevator) || look.charge <= charge::CarRepair(look.full) + 75 ||
      G.PartsFitted != 0)
    return false;
  GoRepair(plan, "repair the car", "E");
  return true;
}

bool Autopilot::FetchBattery(Look& look, Plan& plan) {
  // At the stock, take more than one: with the car broken every trip costs much more, so
  // stock up to three (a hand left free for a box).
  const bool stockUp = Broken(cells::kElevator) && look.charge < 3 * look.full &&
                       Batteries() + G.BoxesCarried < kHands - 1;
  if (!(look.charge < look.full ||
        (goal_ == "battery" && look.charge < look.full + 50 && G.FullBatteries < 2) ||
        (goal_ == "battery" && stockUp) || (goal_ == "battery" && G.PlayerRow < kGroundRow)))
    return false;
  plan.battery = true;
  return true;
}

bool Autopilot::FetchBox(Look& look, Plan& plan) {
  if (look.boxRow == 0) return false;
  GoForBox(look, plan);
  return true;
}

bool Autopilot::FetchFromShelf(Look& look, Plan& plan) {
  if (ShelfBoxes() == 0) return false;
  plan.row = kTopRow, plan.col = cells::kShelfFront.col, plan.bump = -1, goal_ = "shelf";
  if (look.access.enter || (G.PlayerRow == kTopRow && G.PlayerCol < 33 && look.doorOpen &&
                            !look.roverInRoom && G.RoverRow != kTopRow))
    return true;
  // Wait out of the Rover's way for the door and the Rover to be right. The Rover leaves
  // the top floor only by the car: park the car there and wait east of the shaft, out of
  // the Rover's way, for it to ride off and leave the door open.
  goal_ = "wait for the stock room";
  plan.row = kTopRow, plan.col = cells::kShaftDoorRightCol + 2, plan.bump = 0;
  if (G.PlayerRow == plan.row && G.PlayerCol == plan.col) {
    if (!CarBusy() && G.ElevatorFloor != FloorOfRow(kTopRow) && G.RoverCarState == kCarAway &&
        G.RoverRow == kTopRow) {
      carCall_ = FloorOfRow(kTopRow);
      plan.key = DigitKey(carCall_);
    } else {
      plan.key = Wait(0.5);
    }
  } else if (look.search.dist[plan.row][plan.col] >= kFar) {
    plan.key = Wait(0.5);
  }
  return true;
}

bool Autopilot::Idle(Look&, Plan& plan) {
  goal_ = "no box to be found";
  plan.key = Wait(0.5);
  return true;
}

// The way to a battery: the stock's rightmost cell still holding one, met on the ground
// floor from its right; with no hand free, a box put down first. A key to answer now, or "".
std::string Autopilot::PlanBatteryTrip(Look& look, Plan& plan) {
  constexpr int kLastStockCol = cells::kStockFirstCol + cells::kStockBatteriesPerRow - 2;
  for (int c = kLastStockCol; c >= cells::kStockFirstCol; c -= 2) {
    if (cells::IsStockCell(MapText(cells::kStockLastRow, c))) {
      plan.row = cells::kStockLastRow, plan.col = c + 2, plan.bump = -1;
      break;
    }
  }
  if (plan.bump == 0) return GiveUp("no battery left in the stock");
  // Four things carried and a battery needed: put the top box down first.
  if (!CanCarryMore()) return PutTopBoxDown(look, plan, "put a box down", false);
  goal_ = "battery";
  // The boxes on the way are taken along while that leaves a hand for the battery; else
  // a way round them, else boxes put down (out of the way) until the hands suffice.
  const int onTheWay = BoxesOnTheWay(look.search, plan.row, plan.col);
  if (look.search.dist[plan.row][plan.col] >= kFar || HandsAfterABattery() + onTheWay <= kHands ||
      G.BoxesCarried == 0)
    return "";
  look.access.boxes = false;
  RunSearch(look.search, G.PlayerRow, G.PlayerCol, look.access);
  if (look.search.dist[plan.row][plan.col] < kFar) return "";
  look.access.boxes = !noPickUp_;
  RunSearch(look.search, G.PlayerRow, G.PlayerCol, look.access);
  return PutTopBoxDown(look, plan, "put a box down to clear the way", false);
}

// The top carried box put down where it blocks no way the round needs (`untilFitted`: on
// this floor, out of the way to its bench): beside the player (on the side away from the
// shaft), else at the nearest such place (made the plan's cell), else anywhere, a step aside
// first. `why` becomes the goal. A key to answer now, or "".
std::string Autopilot::PutTopBoxDown(Look& look, Plan& plan, const char* why, bool untilFitted) {
  goal_ = why;
  if (RoomForBox() && MayPark(untilFitted, G.PlayerRow, DropCol(G.PlayerCol))) return "Down";
  if (ParkingPlace(look, plan, untilFitted)) return "";
  if (untilFitted) return "";
  if (RoomForBox()) return "Down";
  if (MapCellIs(G.PlayerRow, G.PlayerCol + 2, cells::kEmpty)) return "Right";
  if (MapCellIs(G.PlayerRow, G.PlayerCol - 2, cells::kEmpty)) return "Left";
  return Wait(0.5);
}

// The nearest cell (by the search) where the top box can go down out of every way the
// round needs, made the plan's cell; false when there is none.
bool Autopilot::ParkingPlace(Look& look, Plan& plan, bool untilFitted) {
  double best = kFar;
  // Short of the charge for the way down it stays on its floor: rides cost charge.
  const bool thisFloor = untilFitted || look.charge < Reserve(G.PlayerRow);
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    if (thisFloor && r != G.PlayerRow) continue;
    for (int c = kFirstCol; c <= kLastCol; c += 2) {
      const int drop = DropCol(c);
      if (look.search.dist[r][c] >= best ||
          (c >= cells::kShaftDoorLeftCol && c <= cells::kShaftDoorRightCol) || drop < kFirstCol ||
          drop > kLastCol || LiftAt(r, c) != 0 || LiftAt(r, drop) != 0 ||
          !MapCellIs(r, drop, cells::kEmpty) || !MayPark(untilFitted, r, drop) || InStockRoom(r, c))
        continue;
      best = look.search.dist[r][c];
      plan.row = r, plan.col = c, plan.bump = 0;
    }
  }
  return best < kFar;
}

// Dodging the Rover: away from its floor for a while, to the nearest other floor. A key to
// answer now, or "".
std::string Autopilot::DodgeTheRover(Look& look, Plan& plan) {
  const double now = SecondsSince(static_cast<Decimal>(roundStart_));
  if (dodgeRow_ != 0 && now >= dodgeUntil_) dodgeRow_ = 0;
  if (dodgeRow_ == 0 || plan.row != dodgeRow_ || G.RobotState == kRobotOn) return "";
  double best = kFar;
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    if (r == dodgeRow_) continue;
    for (int c = kFirstCol; c <= kLastCol; c += 2) {
      if (look.search.dist[r][c] < best && LiftAt(r, c) == 0 && MapCellIs(r, c, cells::kEmpty)) {
        best = look.search.dist[r][c];
        plan.row = r, plan.col = c, plan.bump = 0;
      }
    }
  }
  goal_ += " (dodging the Rover)";
  if (G.PlayerRow != dodgeRow_ && G.PlayerCarState == kCarAway) return Wait(0.5);
  return "";
}

// No way to the plan's cell. A battery out of reach behind boxes the hands cannot take:
// work with what is carried first, fitting the top box or having the parts repaired (the
// plan then leads there). Boxes in the way with every hand holding a battery's worth: spend
// charge on a lift's ride to free one. Else perhaps the way is shut only for now (the
// Rover, a platform elsewhere): let the world move. "" when the plan leads somewhere now.
std::string Autopilot::NoWayThere(Look& look, Plan& plan) {
  if (!CanCarryMore() && Batteries() > 0 && Batteries() + G.BoxesCarried == kHands) {
    Search& s = look.search;
    look.access.anyHands = true;
    RunSearch(s, G.PlayerRow, G.PlayerCol, look.access);
    look.access.anyHands = false;
    const bool wayWithAHand = s.dist[plan.row][plan.col] < kFar;
    RunSearch(s, G.PlayerRow, G.PlayerCol, look.access);
    for (int lift = 1; lift <= 9 && wayWithAHand; ++lift) {
      if (lift != G.PlayerLift && lift != G.RoverLift) {
        goal_ += " (spending charge for a free hand)";
        return LiftKey(lift);
      }
    }
  }
  if (!plan.battery || look.carried == 0) return Wait(0.5);
  const bool repair = look.anyBroken && look.charge > look.full;
  const int row = repair ? cells::kRepairFloor.row : cells::FittingRow(look.top);
  if (!(repair || (!PartBroken(look.top) && look.charge > charge::Fitting(look.full))))
    return Wait(0.5);
  plan.row = row;
  plan.col = repair ? cells::kRepairFloor.col : BenchStandCol(row);
  plan.bump = +1;
  goal_ = repair ? "repair parts" : "bench " + look.top;
  if (repair) repairs_ = {"R"};
  return "";
}

// The first move of the shortest way to the plan's cell, as a key.
std::string Autopilot::GoThere(Look& look, Plan& plan) {
  Edge first{}, second{};
  bool hasSecond = false;
  if (!FirstMoves(look.search, G.PlayerRow, G.PlayerCol, plan.row, plan.col, first, second,
                  hasSecond)) {
    if (std::string key = NoWayThere(look, plan); !key.empty()) return key;
    if (!FirstMoves(look.search, G.PlayerRow, G.PlayerCol, plan.row, plan.col, first, second,
                    hasSecond))
      return Wait(0.5);
  }
  switch (first.move) {
    case Move::Walk:
      // A step towards a Rover coming this way would meet it: let it pass or turn first.
      if (RoverComing(first.row, first.col) &&
          std::abs(first.col - G.RoverCol) < std::abs(G.PlayerCol - G.RoverCol))
        return Wait(0.3);
      return WalkKey(first.row, first.col, first.dir, hasSecond && second.move == Move::IntoCar);
    case Move::IntoLift:
    case Move::Drop:
      if (PlatformRow(first.lift) == first.row) return ArrowKey(first.dir);
      if (G.RoverLift == first.lift) return Wait(0.3);
      return LiftKey(first.lift);
    case Move::Ride:
      return LiftKey(first.lift);
    case Move::IntoCar:
      return IntoCarKey(look, first.row, first.col, first.dir);
    case Move::CarRide:
      if (G.RoverCarState == kCarInWay) return Wait(0.5);
      if (G.ElevatorTarget == FloorOfRow(first.row)) return Wait(0.2);
      return DigitKey(FloorOfRow(first.row));
  }
  return Wait(0.5);
}

// A step along a floor to (row, col), `dir` the arrow's; `thenIntoCar` when the next move
// goes into the car.
std::string Autopilot::WalkKey(int row, int col, int dir, bool thenIntoCar) {
  const std::string cell = MapText(row, col);
  if (cell == cells::kRover) {
    // The Rover in the way: it turns at the player and at whatever lies behind it, so
    // after a while leave the floor to it.
    if (++roverBlocks_ >= 8) {
      roverBlocks_ = 0;
      dodgeRow_ = G.PlayerRow;
      dodgeUntil_ = SecondsSince(static_cast<Decimal>(roundStart_)) + 30;
    }
    return Wait(0.3);
  }
  const bool besideShaft = col == cells::kShaftDoorLeftCol || col == cells::kShaftDoorRightCol;
  if (besideShaft && CarBusy()) return Wait(0.2);
  if (besideShaft && thenIntoCar && !CarIdleAt(row)) {
    // Call the car from outside its way, unless the Rover blocks it.
    if (G.RoverCarState == kCarInWay || G.RoverCarState == kInCar) return Wait(0.5);
    carCall_ = FloorOfRow(row);
    return DigitKey(carCall_);
  }
  return ArrowKey(dir);
}

// A step into the car at (row, col), `dir` the arrow's.
std::string Autopilot::IntoCarKey(const Look& look, int row, int col, int dir) {
  if (MapCellIs(row, col, cells::kRover)) {
    // The Rover in the car, turning between the player and whatever lies beyond: after
    // a while step back to let it out.
    if (++roverBlocks_ >= 8 && MapCellIs(G.PlayerRow, G.PlayerCol - 2 * dir, cells::kEmpty)) {
      roverBlocks_ = 0;
      return ArrowKey(-dir);
    }
    return Wait(0.3);
  }
  if (CarIdleAt(row)) return ArrowKey(dir);
  // Beside the shaft without the car: step back out of its way.
  std::vector<Edge> edges;
  EdgesFrom(G.PlayerRow, G.PlayerCol, look.access, edges);
  for (const Edge& e : edges) {
    if (e.move == Move::Walk && e.dir == -dir && MapCellIs(e.row, e.col, cells::kEmpty))
      return ArrowKey(e.dir);
  }
  return Wait(0.5);
}

}  // namespace autopilot
