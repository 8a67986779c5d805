#include "assets/MapRules.h"

#include <deque>
#include <map>

#include "platform/Quoted.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"

namespace maprules {

namespace {

using namespace cells;

char At(const Rows& rows, int row, int col) { return TextOf(rows, row, col, 1)[0]; }
char At(const Rows& rows, Place place) { return At(rows, place.row, place.col); }

std::string CellText(const Rows& rows, int row, int col) { return TextOf(rows, row, col); }
std::string CellText(const Rows& rows, Place place) { return CellText(rows, place.row, place.col); }

bool Free(const Rows& rows, int row, int col) { return CellText(rows, row, col) == kEmpty; }
bool Free(const Rows& rows, Place place) { return Free(rows, place.row, place.col); }

int LiftAt(int row, int col) {
  int liftNo = 0;
  std::string letter;
  FindLiftAt(row, col, liftNo, letter);
  return liftNo;
}

std::string Where(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}
std::string Where(Place place) { return Where(place.row, place.col); }

// Whether the player may walk into a cell that reads `cell` (boxes are picked up first).
bool Walkable(const std::string& cell, int row, int col) {
  if (cell == kEmpty) return true;
  if (IsBoxCell(cell)) return true;
  if (row == kTopDoor.row && col == kTopDoor.col && cell == kTopDoorShut)
    return true;  // opens with charge
  if (row == kStockDoor.row && col == kStockDoor.col && cell == kStockDoorShut)
    return true;  // left open by the Rover
  return false;
}

}  // namespace

Rows AfterOpening(const Rows& rows) {
  Rows out = rows;
  WriteInto(out, kShelfEndCell.row, kShelfEndCell.col, kShelfOpening);
  WriteInto(out, kRoverHome.row, kRoverHome.col, kRover.substr(0, 1));
  return out;
}

std::vector<Cell> BoxCells(const Rows& rows) {
  const Rows opened = AfterOpening(rows);
  std::vector<Cell> found;
  for (int row = kTopRow; row <= kGroundRow; row += kRowsPerStorey) {
    for (int col = kFirstBoxCol; col <= BoxColumnLimit(row); col += kCellWidth) {
      if (LiftAt(row, col) == 0 && Free(opened, row, col)) found.push_back({row, col});
    }
  }
  return found;
}

std::set<Cell> ReachableCells(const Rows& rows, bool andFromRoverHome) {
  // The shelf is written in, the Rover is not: it never stays at home for long.
  Rows map = AfterOpening(rows);
  WriteInto(map, kRoverHome.row, kRoverHome.col, std::string(1, At(rows, kRoverHome)));
  std::set<Cell> seen;
  std::deque<Cell> todo;
  auto visit = [&](int row, int col) {
    if (seen.insert({row, col}).second) todo.push_back({row, col});
  };
  // The opening leaves the player in the car at one of the floors 1-8; the car goes to
  // every floor, so every shaft cell is a start.
  for (int row = kTopRow; row <= kGroundRow; row += kRowsPerStorey) visit(row, kShaftCol);
  if (andFromRoverHome) visit(kRoverHome.row, kRoverHome.col);
  while (!todo.empty()) {
    const auto [row, col] = todo.front();
    todo.pop_front();
    // The elevator: from the shaft to the shaft of any floor.
    if (col == kShaftCol) {
      for (int r = kTopRow; r <= kGroundRow; r += kRowsPerStorey) visit(r, kShaftCol);
    }
    // A lift: from a rider's cell to its other stops.
    const int lift = LiftAt(row, col);
    if (IsLift(lift)) {
      const Lift& place = kLifts[static_cast<std::size_t>(lift)];
      for (int k = 0; k < place.stopCount; ++k)
        visit(place.stops[static_cast<std::size_t>(k)], col);
    }
    for (int step : {-kCellWidth, kCellWidth}) {
      const int next = col + step;
      if (next < 1 || next > kLastCellCol) continue;
      if (Walkable(CellText(map, row, next), row, next)) visit(row, next);
    }
  }
  return seen;
}

namespace {

std::string RowLengthProblem(const Rows& rows) {
  for (int row = 1; row <= kMapRows; ++row) {
    const std::size_t length = rows[static_cast<std::size_t>(row - 1)].size();
    if (length != static_cast<std::size_t>(kMapColumns)) {
      return "row " + std::to_string(row) + " has " + std::to_string(length) + " characters, not " +
             std::to_string(kMapColumns);
    }
  }
  return "";
}

// A lift's platform travels one storey above its top stop, and only the ceiling over that
// stop keeps a rider from being carried there, onto whatever stands in that cell.
std::string TopCeilingProblem(const Rows& rows) {
  for (int number = 1; number <= kLiftCount; ++number) {
    const Lift& lift = kLifts[static_cast<std::size_t>(number)];
    const int top = lift.TopStop();
    if (At(rows, top - 1, lift.column) != kCeiling) {
      return std::string("lift ") + LiftLetter(number) + ": no ceiling '─' at " +
             Where(top - 1, lift.column) + " over its top stop, so it would carry a rider past it";
    }
  }
  return "";
}

}  // namespace

std::string PlayableProblem(const Rows& rows) {
  if (std::string problem = RowLengthProblem(rows); !problem.empty()) return problem;

  // The opening draws cells at random until it finds a free one for each box in turn.
  const std::size_t free = BoxCells(rows).size();
  if (free < static_cast<std::size_t>(kBoxes)) {
    return "the play-field has " + std::to_string(free) + " free floor cell" +
           (free == 1 ? "" : "s") + "; the boxes need " + std::to_string(kBoxes);
  }

  // The Rover put at home writes only its "C": the cell shows the Rover only when the
  // character after it is a blank.
  if (At(rows, kRoverHome.row, kRoverHome.col + 1) != kBlank) {
    return "the Rover's home at " + Where(kRoverHome) + " is not followed by a blank";
  }

  // A cell that reads as a box where a figure stands or walks in would be picked up or
  // carried off as one: a ninth box, or a second copy of one of the eight. The Rover starts
  // at home, which may lie where the player never comes.
  const Rows map = AfterOpening(rows);
  for (const auto& [row, col] : ReachableCells(rows, true)) {
    for (int c : {col - kCellWidth, col, col + kCellWidth}) {
      const std::string cell = CellText(map, row, c);
      if (IsBoxCell(cell)) {
        return Where(row, c) + " reads \"" + cell + "\", which the game takes for box " +
               cell.substr(0, 1);
      }
    }
  }
  return TopCeilingProblem(rows);
}

std::vector<std::string> CheckMap(const Rows& rows) {
  std::vector<std::string> problems;
  auto fail = [&](const std::string& text) { problems.push_back(text); };

  if (std::string problem = RowLengthProblem(rows); !problem.empty()) return {problem};
  if (std::string problem = PlayableProblem(rows); !problem.empty()) fail(problem);

  // Figures only ever stand on the odd rows 5-23: a digit with a blank after it there
  // would be taken for a box, a "D" or "C" for a figure.
  for (int row = kTopRow; row <= kGroundRow; row += kRowsPerStorey) {
    for (int col = kFirstWalkCol; col <= kLastWalkCol; ++col) {
      const char c = At(rows, row, col);
      if ((c >= '0' && c <= '9') || c == kPlayer[0] || c == kRover[0]) {
        fail(Where(row, col) + ": " + Quoted(std::string(1, c)) + " on a floor row");
      }
    }
  }

  // Every floor has free cells where boxes may fall.
  const std::vector<Cell> boxCells = BoxCells(rows);
  for (int row = kTopRow; row <= kGroundRow; row += kRowsPerStorey) {
    bool any = false;
    for (const auto& cell : boxCells) any = any || cell.first == row;
    if (!any) fail("floor row " + std::to_string(row) + " has no free cell for a box");
  }

  // The lifts: platform cells blank at every stop, the column clear between the stops, and
  // a floor under the base stop.
  for (int number = 1; number <= kLiftCount; ++number) {
    const Lift& lift = kLifts[static_cast<std::size_t>(number)];
    const int c = lift.column;
    const std::string name = std::string("lift ") + LiftLetter(number);
    for (int i = 0; i < lift.stopCount; ++i) {
      const int row = lift.stops[static_cast<std::size_t>(i)];
      if (!Free(rows, row, c)) fail(name + ": its stop at " + Where(row, c) + " is not blank");
      if (!Free(rows, row, c - kCellWidth) && !Free(rows, row, c + kCellWidth)) {
        fail(name + ": no free cell beside its stop at " + Where(row, c));
      }
      if (i + 1 < lift.stopCount && !Free(rows, row + 1, c)) {
        fail(name + ": " + Where(row + 1, c) + " between two stops is not open");
      }
    }
    // The ceiling over the top stop is one of PlayableProblem's.
    const int base = lift.BaseStop();
    if (At(rows, base + 1, c) != kCeiling) {
      fail(name + ": no floor '─' under its base stop at " + Where(base + 1, c));
    }
  }

  // The shaft: its column free on every floor, the sign and the indicator left to the
  // set-up and the car, and nothing but floor lines inside the car's rectangle.
  for (int row = kTopRow; row <= kGroundRow; row += kRowsPerStorey) {
    if (!Free(rows, row, kShaftCol))
      fail("the shaft cell at " + Where(row, kShaftCol) + " is not blank");
  }
  const int signEnd = kElevatorSign.col + static_cast<int>(kElevatorSignText.size());
  for (int col = kElevatorSign.col; col < signEnd; ++col) {
    if (At(rows, kElevatorSign.row, col) != kBlank)
      fail("the sign's place " + Where(kElevatorSign.row, col) + " is not blank");
  }
  for (int col = kFloorIndicator.col; col < kFloorIndicator.col + kFloorIndicatorWidth; ++col) {
    if (At(rows, kFloorIndicator.row, col) != kBlank) {
      fail("the floor indicator's place " + Where(kFloorIndicator.row, col) + " is not blank");
    }
  }
  // The car is captured at floor 0 with what the map leaves inside it.
  for (int row = TextRowAt(CarY(0)); row <= TextRowAt(CarY(0) + kCarHeight - 1); ++row) {
    for (int col = TextColumnAt(kCarX); col <= TextColumnAt(kCarX + kCarWidth - 1); ++col) {
      const char c = At(rows, row, col);
      if (c != kBlank && c != kCeiling) {
        fail(Where(row, col) + " lies inside the car and holds more than a floor line");
      }
    }
  }

  // The stock room at the top left: the shelf, the Rover's home, the door.
  if (!Free(rows, kShelfFront))
    fail("the cell in front of the stash shelf, " + Where(kShelfFront) + ", is taken");
  if (!Free(rows, kRoverHome)) fail("the Rover's home " + Where(kRoverHome) + " is not blank");
  if (CellText(rows, kStockDoor) != kStockDoorShut)
    fail("the stock-room door at " + Where(kStockDoor) + " is not \" |\"");
  for (int col = kRoverHome.col + kCellWidth; col < kStockDoor.col; col += kCellWidth) {
    if (!Free(rows, kTopRow, col)) fail("the stock room is blocked at " + Where(kTopRow, col));
  }

  // The repair room at the top right.
  if (CellText(rows, kTopDoor) != kTopDoorShut)
    fail("the top-floor door at " + Where(kTopDoor) + " is not \"| \"");
  if (!Free(rows, kRepairFloor))
    fail("the repair room's floor at " + Where(kRepairFloor) + " is not blank");
  if (CellText(rows, kRepairStationCell) != kRepairStation)
    fail("the repair station at " + Where(kRepairStationCell) + " is not \" <\"");

  // The battery stock: rows 22 and 23, columns 5 to 14, met on row 23 from column 15.
  const int stockEnd = kStockFirstCol + kStockBatteriesPerRow;  // the first column after it
  for (int row = kStockFirstRow; row <= kStockLastRow; ++row) {
    for (int col = kStockFirstCol; col < stockEnd; ++col) {
      if (At(rows, row, col) != kBlock)
        fail("the battery stock lacks a battery at " + Where(row, col));
    }
  }
  if (!Free(rows, kStockLastRow, stockEnd))
    fail("nobody can stand beside the battery stock at " + Where(kStockLastRow, stockEnd));

  const std::set<Cell> reach = ReachableCells(rows);

  // The workbench, met on every floor row a part is fitted from.
  std::set<int> fittingRows;
  for (char part = '1'; part <= '8'; ++part) fittingRows.insert(FittingRow(std::string(1, part)));
  for (int row : fittingRows) {
    bool found = false;
    for (int col = kFirstWalkCol + kCellWidth; col <= kLastWalkCol && !found; col += kCellWidth) {
      if (CellText(rows, row, col) != kBenchCell) continue;
      found = reach.count({row, col - kCellWidth}) > 0 || reach.count({row, col + kCellWidth}) > 0;
    }
    if (!found) fail("no workbench \"∙ \" the player can reach on row " + std::to_string(row));
  }

  // The robot's place at the lower right stays clear for its parts.
  for (int row = kRobotCorner.firstRow; row <= kRobotCorner.lastRow; ++row) {
    for (int col = kRobotCorner.firstCol; col <= kRobotCorner.lastCol; ++col) {
      if (At(rows, row, col) != kBlank) fail(Where(row, col) + " lies under the robot");
    }
  }

  // The switch, met from the left so that the player's glide to x 411 ends at it.
  bool switchFound = false;
  for (int row = kTopRow; row <= kGroundRow; row += kRowsPerStorey) {
    if (IsSwitchCell(CellText(rows, row, kSwitchCol)) && reach.count({row, kSwitchStandCol}) > 0)
      switchFound = true;
  }
  if (!switchFound) {
    fail("no switch at column " + std::to_string(kSwitchCol) +
         " that the player reaches from column " + std::to_string(kSwitchStandCol));
  }

  // The gauge's housing, so that no fill reaches the gauge.
  for (int row = kGaugeHousing.firstRow; row <= kGaugeHousing.lastRow; ++row) {
    if (At(rows, row, kGaugeHousing.firstCol) != kFull ||
        At(rows, row, kGaugeHousing.lastCol) != kLeftHalf) {
      fail("the gauge housing is broken at row " + std::to_string(row));
    }
  }

  // Every box the opening can drop can be fetched.
  for (const auto& cell : boxCells) {
    if (reach.count(cell) == 0)
      fail("a box at " + Where(cell.first, cell.second) + " cannot be reached");
  }
  return problems;
}

}  // namespace maprules
