#include "autopilot/Search.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "autopilot/Reading.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace autopilot {
namespace {

using cells::FloorOfRow;
using cells::kGroundRow;
using cells::kShaftCol;
using cells::kTopRow;
using cells::RowOfFloor;

constexpr int kFarTicks = std::numeric_limits<int>::max();

std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

Search::Search() {
  for (auto& row : dist_) row.fill(kFar);
  for (auto& row : ticks_) row.fill(kFarTicks);
}

void Search::NoteTheWorld() {
  for (int lift = 1; lift <= cells::kLiftCount; ++lift) platformRows_[At(lift)] = PlatformRow(lift);
  const bool exposed = G.BoxesCarried > 0;
  roverRow_ = exposed ? G.RoverRow : 0;
  roverCol_ = G.RoverCol;
  // Nothing on the map moves while the search runs: a cell is read by its index.
  for (int row = 0; row < kRows; ++row) {
    auto& line = map_[At(row)];
    line.fill('\0');
    if (row < 1 || row > 25) continue;
    const std::string& text = G.Map(row);
    const std::size_t n = std::min(text.size(), line.size() - 1);
    std::copy_n(text.begin(), n, line.begin() + 1);
  }
}

std::string_view Search::CellAt(int row, int col) const { return {map_[At(row)].data() + col, 2}; }

// Whether a cell lies where the Rover, a few steps on, could meet the player and take a box.
bool Search::NearTheRover(int row, int col) const {
  return row == roverRow_ && std::abs(col - roverCol_) <= kRoverReach;
}

// Whether the player may walk into (row, col) now, and at what extra cost in ticks.
bool Search::Walkable(int fromRow, int fromCol, int row, int col, const Access& access,
                      int& extra) const {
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

int Search::MovesFrom(int row, int col, const Access& access, Moves& moves) const {
  int count = 0;
  const auto out = [&](const Edge& e) {
    Edge& added = moves[At(count++)];
    added = e;
    if (NearTheRover(e.row, e.col)) added.cost += kRoverNearTicks;
  };
  const int here = LiftAt(row, col);
  for (int dir : {-1, +1}) {
    const int c = col + 2 * dir;
    if (c < kFirstCol || c > kLastCol) continue;
    const int lift = LiftAt(row, c);
    if (cells::IsLift(lift)) {
      const int platform = platformRows_[At(lift)];
      const int call = std::abs(platform - row) / 2 * kStoreyTicks + kCallTicks;
      out({Move::IntoLift, row, c, dir, lift, kStepTicks + (platform == row ? 0 : call)});
      const cells::Lift& served = cells::kLifts[At(lift)];
      for (int k = 0; k < served.stopCount; ++k) {
        const int stop = served.stops[At(k)];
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
  if (cells::IsLift(here)) {
    const cells::Lift& served = cells::kLifts[At(here)];
    const bool top = served.TopStop() == row;
    const int storey = kStoreyTicks * (Broken(here) ? 2 : 1);
    // A platform goes on the way it last went and turns only at the ends of its travel: at
    // a middle stop, going up it comes to the top stop, where a rider cannot press it down
    // again (the ceiling stops it), and going down the way up is by the base stop first.
    const bool middle = !top && served.StopsAt(row - 2) && served.StopsAt(row + 2);
    const int platform = platformRows_[At(here)];
    const int dir = platform == row ? G.LiftDir(here) : (platform < row ? -1 : +1);
    if (!top && served.StopsAt(row - 2))
      out({Move::Ride, row - 2, col, 0, here, middle && dir < 0 ? 3 * storey : storey});
    if (served.StopsAt(row + 2) && !top && !(middle && dir > 0))
      out({Move::Ride, row + 2, col, 0, here, storey});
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

void Search::Run(int row, int col, const Access& access) {
  NoteTheWorld();
  Moves moves;
  for (int k = 0; k < reachedCount_; ++k) {
    const int r = reached_[At(k)] / kCols;
    const int c = reached_[At(k)] % kCols;
    dist_[At(r)][At(c)] = kFar;
    ticks_[At(r)][At(c)] = kFarTicks;
  }
  reachedCount_ = 0;
  startRow_ = row, startCol_ = col;
  queue_.Restart();
  ticks_[At(row)][At(col)] = 0;
  queue_.Put(row * kCols + col, 0);
  while (!queue_.Empty()) {
    int at = 0;
    const int cell = queue_.Take(at);
    const int r = cell / kCols, c = cell % kCols;
    dist_[At(r)][At(c)] = static_cast<double>(at) / kTicksPerSecond;
    reached_[At(reachedCount_++)] = static_cast<std::int16_t>(cell);
    const int count = MovesFrom(r, c, access, moves);
    for (int k = 0; k < count; ++k) {
      const Edge& e = moves[At(k)];
      const int t = at + e.cost;
      if (t < ticks_[At(e.row)][At(e.col)]) {
        ticks_[At(e.row)][At(e.col)] = t;
        via_[At(e.row)][At(e.col)] = e;
        from_[At(e.row)][At(e.col)] = {r, c};
        queue_.Put(e.row * kCols + e.col, t);
      }
    }
  }
}

double Search::Dist(int row, int col) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return kFar;
  return dist_[At(row)][At(col)];
}

bool Search::FirstMoves(int row, int col, Edge& first, Edge& second, bool& hasSecond) const {
  if (Dist(row, col) >= kFar) return false;
  // Back from the end: the last move met is the first one, the one met before it the second.
  std::size_t moves = 0;
  int r = row, c = col;
  while (r != startRow_ || c != startCol_) {
    second = first;
    first = via_[At(r)][At(c)];
    const auto [pr, pc] = from_[At(r)][At(c)];
    r = pr;
    c = pc;
    if (++moves > kCells) return false;
  }
  hasSecond = moves > 1;
  return moves > 0;
}

bool Search::IntoCarOnTheWay(int row, int col, int onRow) const {
  for (std::size_t guard = 0;
       Dist(row, col) > 0 && Dist(row, col) < kFar && guard < static_cast<std::size_t>(kCells);
       ++guard) {
    const Edge& e = via_[At(row)][At(col)];
    if (e.move == Move::IntoCar && e.row == onRow) return true;
    const auto [r, c] = from_[At(row)][At(col)];
    row = r, col = c;
  }
  return false;
}

int Search::BoxesOnTheWay(int row, int col) const {
  int boxes = 0;
  for (std::size_t guard = 0;
       Dist(row, col) > 0 && Dist(row, col) < kFar && guard < static_cast<std::size_t>(kCells);
       ++guard) {
    boxes += cells::IsBoxCell(MapText(row, col));
    const auto [r, c] = from_[At(row)][At(col)];
    row = r, col = c;
  }
  return boxes;
}

BoxSpot Search::NearestBox(const std::string& digits, bool onlyThose) const {
  BoxSpot best;
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    for (int c = kFirstCol + 2; c <= kLastCol; c += 2) {
      const std::string_view cell = CellAt(r, c);
      if (cell == cells::kEmpty) continue;
      if (!cells::IsBoxCell(cell) || (digits.find(cell[0]) != std::string::npos) != onlyThose)
        continue;
      for (int side : {-1, +1}) {
        const int sc = c + 2 * side;
        if (sc < kFirstCol || sc > kLastCol || dist_[At(r)][At(sc)] >= best.dist) continue;
        best = {r, c, sc, -side, dist_[At(r)][At(sc)]};
      }
    }
  }
  return best;
}

}  // namespace autopilot
