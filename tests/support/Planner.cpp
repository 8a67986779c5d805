// The planner: a shortest-path search over the floors, the lifts and the elevator, run
// afresh at every answer on the live map, and a short list of goals in order of urgency.
//
// The world model, in map cells (row, column), figures on the odd rows 5-23 and odd columns:
// - walking: into a blank cell; a box cell opens the pick-up prompt; the closed door of
//   the repair room opens with more than a battery of charge; the Rover blocks for now;
// - a lift cell on one of its floors: walked into when the platform is on that floor (the
//   planner moves the platform there first), or dropped into from above when the platform
//   is lower; a rider goes up a storey per key press, and down only from a middle stop (a
//   rider at the top stop would hit the ceiling: he walks off and drops in again instead);
// - the elevator shaft, column 41: entered from beside it only when the car stands at that
//   floor with nowhere to go; in the car a digit rides to any floor.
// Never stand beside the shaft while the car has somewhere to go (it complains and costs
// charge at every pass), never walk into the shaft without the car, never enter the stock
// room (its door may close behind the player).
#include "support/Planner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "shell/GameState.h"
#include "shell/ScreenText.h"
#include "ui/Ui.h"

namespace {

constexpr int kTopRow = 5, kGroundRow = 23;
constexpr int kFirstCol = 3, kLastCol = 77;
constexpr int kShaftCol = 41;
constexpr int kBenchCol = 61;                    // where the player stands at the workbench
constexpr int kRepairRow = 5, kRepairCol = 61;   // in front of the repair station
constexpr int kSwitchRow = 17, kSwitchCol = 51;  // in front of the robot's switch
constexpr Decimal kSlowestRover = 50000;         // 5 s between the Rover's ticks
constexpr int kMaxAsks = 60000;

constexpr int kRows = 26, kCols = 81;

int FloorOf(int row) { return (kGroundRow - row) / 2; }
int RowOf(int floor) { return kGroundRow - 2 * floor; }

// Two characters of the live map from (row, col), NUL beyond the row's end.
std::string Cell(int row, int col) {
  std::string s(2, '\0');
  const std::string& line = G.Map(row);
  for (int i = 0; i < 2; ++i) {
    const int at = col - 1 + i;
    if (at >= 0 && at < static_cast<int>(line.size())) s[static_cast<std::size_t>(i)] = line[at];
  }
  return s;
}

bool IsBox(const std::string& cell) { return cell[0] >= '1' && cell[0] <= '8' && cell[1] == ' '; }

int LiftAt(int row, int col) {
  int lift = 0;
  std::string letter;
  FindLiftAt(row, col, lift, letter);
  return lift;
}

// The row of a lift's platform now.
int PlatformRow(int lift) {
  int x = 0, base = 0, travel = 0, row = 0;
  GetLiftGeometry(lift, G.LiftPos, x, base, travel, row);
  return row;
}

// The floors a lift serves, top first.
std::vector<int> Stops(int lift, int col) {
  std::vector<int> rows;
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    if (LiftAt(r, col) == lift) rows.push_back(r);
  }
  return rows;
}

std::string LiftKey(int lift) { return std::string(1, static_cast<char>('A' + lift - 1)); }
std::string DigitKey(int floor) { return std::string(1, static_cast<char>('0' + floor)); }
std::string ArrowKey(int dir) { return dir < 0 ? "Left" : "Right"; }

bool CarIdleAt(int row) {
  return G.ElevatorFloor == FloorOf(row) && G.ElevatorTarget == G.ElevatorFloor;
}

bool CanCarry() { return G.FullBatteries + G.BoxesCarried < 4; }

enum class Move { Walk, IntoLift, Drop, Ride, IntoCar, CarRide };

struct Edge {
  Move move;
  int row, col;  // where it leads
  int dir;       // -1 left, +1 right for the moves on foot
  int lift;
  int cost;
};

struct Node {
  int row, col;
};

// The moves from a cell, judged on the state as it is now; moves that need machinery first
// cost more, since the planner has to bring the machinery over.
std::vector<Edge> EdgesFrom(int row, int col) {
  std::vector<Edge> out;
  const int here = LiftAt(row, col);
  for (int dir : {-1, +1}) {
    const int c = col + 2 * dir;
    if (c < kFirstCol || c > kLastCol) continue;
    const int lift = LiftAt(row, c);
    if (lift >= 1 && lift <= 9) {
      const int platform = PlatformRow(lift);
      out.push_back({Move::IntoLift, row, c, dir, lift, platform == row ? 1 : 6});
      for (int stop : Stops(lift, c)) {
        if (stop > row) out.push_back({Move::Drop, stop, c, dir, lift, platform == stop ? 3 : 8});
      }
      continue;
    }
    if (lift == 10) {
      out.push_back({Move::IntoCar, row, c, dir, 0, CarIdleAt(row) ? 1 : 6});
      continue;
    }
    const std::string cell = Cell(row, c);
    int cost = -1;
    if (cell == "  " || cell == "D ") cost = 1;
    if (cell == "C ") cost = 8;
    if (IsBox(cell) && CanCarry()) cost = 2;
    if (cell == "| " && G.BatteryCharge > G.BatteryFull) cost = 1;
    if (cost > 0) out.push_back({Move::Walk, row, c, dir, 0, cost});
  }
  if (here >= 1 && here <= 9) {
    const std::vector<int> stops = Stops(here, col);
    const bool top = !stops.empty() && stops.front() == row;
    if (std::find(stops.begin(), stops.end(), row - 2) != stops.end())
      out.push_back({Move::Ride, row - 2, col, 0, here, 4});
    if (!top && std::find(stops.begin(), stops.end(), row + 2) != stops.end())
      out.push_back({Move::Ride, row + 2, col, 0, here, 4});
  }
  if (here == 10 && col == kShaftCol) {
    for (int f = 0; f <= 9; ++f) {
      if (RowOf(f) == row) continue;
      out.push_back({Move::CarRide, RowOf(f), col, 0, 0, 2 + std::abs(RowOf(f) - row)});
    }
  }
  return out;
}

struct Search {
  std::array<std::array<int, kCols>, kRows> dist{};
  std::array<std::array<Edge, kCols>, kRows> via{};
  std::array<std::array<Node, kCols>, kRows> from{};
};

constexpr int kFar = 1 << 28;

void Run(Search& s, int row, int col) {
  for (auto& r : s.dist) r.fill(kFar);
  using Item = std::pair<int, std::pair<int, int>>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  s.dist[row][col] = 0;
  queue.push({0, {row, col}});
  while (!queue.empty()) {
    const auto [d, at] = queue.top();
    queue.pop();
    const auto [r, c] = at;
    if (d > s.dist[r][c]) continue;
    for (const Edge& e : EdgesFrom(r, c)) {
      const int nd = d + e.cost;
      if (nd < s.dist[e.row][e.col]) {
        s.dist[e.row][e.col] = nd;
        s.via[e.row][e.col] = e;
        s.from[e.row][e.col] = {r, c};
        queue.push({nd, {e.row, e.col}});
      }
    }
  }
}

// The first two moves of the shortest way to (row, col); false when there is none.
bool FirstMoves(const Search& s, int fromRow, int fromCol, int row, int col, Edge& first,
                Edge& second, bool& hasSecond) {
  if (s.dist[row][col] >= kFar) return false;
  std::vector<Edge> path;
  int r = row, c = col;
  while (r != fromRow || c != fromCol) {
    path.push_back(s.via[r][c]);
    const Node n = s.from[r][c];
    r = n.row;
    c = n.col;
  }
  if (path.empty()) return false;
  first = path.back();
  hasSecond = path.size() > 1;
  if (hasSecond) second = path[path.size() - 2];
  return true;
}

int BenchRow(const std::string& part) {
  if (part == "1") return 19;
  if (part >= "2" && part <= "4") return 21;
  return 23;
}

// The message line, as the player reads it.
bool MessageShows(const std::string& text) {
  return screen::ReadText(CurrentEga(), 25, 4, static_cast<int>(text.size())) == text;
}

}  // namespace

std::string Planner::Answer(const std::string& keys) {
  if (std::getenv("PLANNER_TRACE") != nullptr)
    std::fprintf(stderr, "%s | %s\n", keys.c_str(), Progress().c_str());
  script_ += keys;
  script_ += '\n';
  return keys;
}

std::string Planner::GiveUp(const std::string& why) {
  if (trouble_.empty()) trouble_ = why;
  return "";
}

// A wait is a harmless key now (Z does nothing in the play loop) and the pause after it, in
// place of the play loop's extra look: the host's answers must never be two waits in a row.
std::string Planner::Wait(double seconds) {
  drainSeconds_ = seconds;
  return Answer("Z");
}

std::string Planner::Progress() const {
  char text[160];
  std::snprintf(text, sizeof text,
                "asks %d, fitted %d, carried %d, charge %d, at (%d,%d), goal %s, batteries %d, "
                "repairs %d",
                asks_, G.PartsFitted, G.BoxesCarried, G.BatteryCharge, G.PlayerRow, G.PlayerCol,
                lastGoal_.c_str(), batteries_, repairs_);
  return text;
}

std::string Planner::Next() {
  if (!trouble_.empty()) return "";
  if (++asks_ > kMaxAsks) return GiveUp("no win after " + std::to_string(kMaxAsks) + " keys");
  // The play loop reads every key waiting and looks once more before it acts on the last:
  // that look comes before the key has done anything, so it is let go by.
  if (drain_) {
    drain_ = false;
    char text[32];
    std::snprintf(text, sizeof text, "+%.3f", drainSeconds_);
    drainSeconds_ = 0.001;
    script_ += text;
    script_ += '\n';
    return text;
  }
  std::string keys = Decide();
  // Keys for the play loop are followed by its extra look; a prompt takes its key and goes.
  const bool forPrompt = keys == "Up" || keys == "W" || keys == "R" || keys == "n";
  drain_ = !keys.empty() && !forPrompt;
  return keys;
}

std::string Planner::Decide() {
  // The title's sound question: play in silence, the test needs no tones.
  if (CurrentEga().CurrentDisplay() == Display::Title) return Answer("n");
  if (G.RobotState == 2) return "";

  // A prompt opened by the last step.
  const Awaiting awaiting = awaiting_;
  awaiting_ = Awaiting::None;
  if (awaiting == Awaiting::PickUp && MessageShows(" Press <UP ARROW> to pick up Box! ")) {
    targetRow_ = 0;
    return Answer("Up");
  }
  if (awaiting == Awaiting::Bench && MessageShows(" Press <W> key to work on robot! ")) {
    return Answer("W");
  }
  if (awaiting == Awaiting::Repair && MessageShows(" Press letter for selection: _ ")) {
    ++repairs_;
    return Answer("R");
  }

  // The Rover slowed to its slowest first, so it rarely meets the player or the boxes.
  if (G.TickDelay < kSlowestRover) return Answer("ShiftTab");

  // Nobody may stand in the car's way while it has somewhere to go: call it off.
  const bool carBusy = G.ElevatorTarget != G.ElevatorFloor;
  if (carBusy && (G.PlayerCarState == 1 || G.RoverCarState == 1)) {
    return Answer(DigitKey(G.ElevatorFloor));
  }

  // The goal: a cell to stand on and the arrow that bumps into what is beside it.
  int goalRow = 0, goalCol = 0, bump = 0;
  Awaiting opens = Awaiting::None;
  bool battery = false;
  const int charge = G.BatteryCharge;
  const bool anyBroken = [] {
    for (int i = 1; i <= G.BoxesCarried; ++i) {
      const std::string& part = G.CarriedBox(i);
      if (!part.empty() && G.PartStatus(part[0] - '0') == "Broke") return true;
    }
    return false;
  }();

  if (G.RobotState == 1) {
    // The charge left is carried into the next round: switch on with a good store of it.
    if (charge < 3 * G.BatteryFull + 30 && G.FullBatteries < 4) {
      battery = true;
    } else {
      goalRow = kSwitchRow, goalCol = kSwitchCol, bump = +1;
      lastGoal_ = "switch";
    }
  } else if (G.BoxesCarried > 0 && anyBroken) {
    if (charge <= G.BatteryFull + G.BatteryFull / 4 * G.BoxesCarried + 20) {
      battery = true;
    } else {
      goalRow = kRepairRow, goalCol = kRepairCol, bump = +1, opens = Awaiting::Repair;
      lastGoal_ = "repair";
    }
  } else if (G.BoxesCarried > 0) {
    if (charge <= G.BatteryFull / 2 + 30) {
      battery = true;
    } else {
      goalRow = BenchRow(G.CarriedBox(G.BoxesCarried)), goalCol = kBenchCol, bump = +1;
      opens = Awaiting::Bench;
      lastGoal_ = "bench " + G.CarriedBox(G.BoxesCarried);
    }
  } else if (G.FullBatteries < 3 &&
             charge < (targetRow_ != 0 ? G.BatteryFull + 20 : 2 * G.BatteryFull)) {
    // Set out for a box with two batteries' worth; on the way only a low charge turns back.
    battery = true;
  }

  Search search;
  Run(search, G.PlayerRow, G.PlayerCol);

  if (battery) {
    // The stock is met on the ground floor from its right: the rightmost cell still
    // holding a battery.
    for (int c = 13; c >= 5; c -= 2) {
      const std::string cell = Cell(kGroundRow, c);
      if (cell == "\xFE\xFE" || cell == "\xFE ") {
        goalRow = kGroundRow, goalCol = c + 2, bump = -1;
        break;
      }
    }
    if (bump == 0) return GiveUp("no battery left in the stock");
    if (!CanCarry()) return GiveUp("a battery is needed but four things are carried");
    lastGoal_ = "battery";
  } else if (goalRow == 0) {
    // The next box: keep the one chosen while it still lies there, else the nearest.
    if (targetRow_ != 0 && !IsBox(Cell(targetRow_, targetCol_))) targetRow_ = 0;
    if (targetRow_ == 0) {
      int best = kFar;
      for (int r = kTopRow; r <= kGroundRow; r += 2) {
        for (int c = kFirstCol + 2; c <= kLastCol; c += 2) {
          if (!IsBox(Cell(r, c))) continue;
          for (int side : {-1, +1}) {
            const int sc = c + 2 * side;
            if (sc < kFirstCol || sc > kLastCol) continue;
            if (search.dist[r][sc] < best) {
              best = search.dist[r][sc];
              targetRow_ = r;
              targetCol_ = c;
            }
          }
        }
      }
      if (targetRow_ == 0) {
        for (int i = 1; i <= 8; ++i) {
          if (!G.Stash(i).empty()) return GiveUp("a box lies on the Rover's shelf");
        }
        return GiveUp("no box to be found");
      }
    }
    // Stand on the nearer side of it.
    const int left = targetCol_ - 2, right = targetCol_ + 2;
    const int dl = left >= kFirstCol ? search.dist[targetRow_][left] : kFar;
    const int dr = right <= kLastCol ? search.dist[targetRow_][right] : kFar;
    goalRow = targetRow_;
    if (dl <= dr) {
      goalCol = left, bump = +1;
    } else {
      goalCol = right, bump = -1;
    }
    opens = Awaiting::PickUp;
    lastGoal_ = "box " + std::string(1, Cell(targetRow_, targetCol_)[0]);
  }

  // There: bump into it.
  if (G.PlayerRow == goalRow && G.PlayerCol == goalCol) {
    if (battery) ++batteries_;
    awaiting_ = opens;
    return Answer(ArrowKey(bump));
  }

  Edge first{}, second{};
  bool hasSecond = false;
  if (!FirstMoves(search, G.PlayerRow, G.PlayerCol, goalRow, goalCol, first, second, hasSecond)) {
    // Perhaps only for now (the Rover, a platform elsewhere): let the world move.
    return Wait(0.5);
  }

  switch (first.move) {
    case Move::Walk: {
      const std::string cell = Cell(first.row, first.col);
      if (cell == "C ") return Wait(0.5);
      const bool besideShaft = first.col == kShaftCol - 2 || first.col == kShaftCol + 2;
      if (besideShaft && G.ElevatorTarget != G.ElevatorFloor) return Wait(0.2);
      if (besideShaft && hasSecond && second.move == Move::IntoCar && !CarIdleAt(first.row)) {
        // Call the car from outside its way, unless the Rover blocks it.
        if (G.RoverCarState == 1 || G.RoverCarState == 2) return Wait(0.5);
        return Answer(DigitKey(FloorOf(first.row)));
      }
      if (IsBox(cell)) awaiting_ = Awaiting::PickUp;
      return Answer(ArrowKey(first.dir));
    }
    case Move::IntoLift:
    case Move::Drop:
      if (PlatformRow(first.lift) == first.row) return Answer(ArrowKey(first.dir));
      ++liftPresses_;
      return Answer(LiftKey(first.lift));
    case Move::Ride:
      ++liftPresses_;
      return Answer(LiftKey(first.lift));
    case Move::IntoCar:
      if (CarIdleAt(first.row)) return Answer(ArrowKey(first.dir));
      // Beside the shaft without the car: step back out of its way.
      for (const Edge& e : EdgesFrom(G.PlayerRow, G.PlayerCol)) {
        if (e.move == Move::Walk && e.dir == -first.dir && Cell(e.row, e.col) == "  ")
          return Answer(ArrowKey(e.dir));
      }
      return Wait(0.5);
    case Move::CarRide:
      if (G.RoverCarState == 1) return Wait(0.5);
      return Answer(DigitKey(FloorOf(first.row)));
  }
  return Wait(0.5);
}
