#include "assets/MapRules.h"

#include <deque>
#include <map>

#include "ui/Ui.h"

namespace maprules {

namespace {

// Code page 437 bytes the map is made of.
constexpr char kBlank = ' ';
constexpr char kCeiling = static_cast<char>(196);   // ─
constexpr char kBlock = static_cast<char>(254);     // ■
constexpr char kDouble = static_cast<char>(185);    // ╣
constexpr char kBench = static_cast<char>(249);     // ∙
constexpr char kFull = static_cast<char>(219);      // █
constexpr char kLeftHalf = static_cast<char>(221);  // ▌

struct LiftStops {
  int number;
  int column;
  std::vector<int> riderRows;  // from the top stop down to the base
};

const std::vector<LiftStops>& Lifts() {
  static const std::vector<LiftStops> lifts = {
      {1, 29, {5, 7, 9}}, {2, 13, {9, 11}},    {3, 21, {11, 13}},
      {4, 29, {13, 15}},  {5, 13, {15, 17}},   {6, 21, {17, 19}},
      {7, 29, {19, 21}},  {8, 67, {7, 9, 11}}, {9, 55, {9, 11, 13}},
  };
  return lifts;
}

char At(const Rows& rows, int row, int col) {
  if (row < 1 || row > 25 || col < 1) return '\0';
  const std::string& text = rows[static_cast<std::size_t>(row - 1)];
  return col <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(col - 1)] : '\0';
}

std::string CellText(const Rows& rows, int row, int col) {
  return std::string{At(rows, row, col), At(rows, row, col + 1)};
}

bool Free(const Rows& rows, int row, int col) { return CellText(rows, row, col) == "  "; }

int LiftAt(int row, int col) {
  int liftNo = 0;
  std::string letter;
  FindLiftAt(row, col, liftNo, letter);
  return liftNo;
}

std::string Where(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

bool IsSwitch(const std::string& cell) {
  return cell == std::string{kBlank, kBlock} || cell == std::string{kBlock, kDouble};
}

// Whether the player may walk into a cell that reads `cell` (boxes are picked up first).
bool Walkable(const std::string& cell, int row, int col) {
  if (cell == "  ") return true;
  if (cell[0] >= '1' && cell[0] <= '9' && cell[1] == ' ') return true;
  if (row == 5 && col == 59 && cell == "| ") return true;  // opens with charge
  if (row == 5 && col == 21 && cell == " |") return true;  // left open by the Rover
  return false;
}

}  // namespace

Rows AfterOpening(const Rows& rows) {
  Rows out = rows;
  std::string& top = out[4];
  if (top.size() >= 11) {
    top.replace(6, 3, "S  ");
    top[10] = 'C';
  }
  return out;
}

std::vector<Cell> BoxCells(const Rows& rows) {
  const Rows opened = AfterOpening(rows);
  std::vector<Cell> cells;
  for (int row = 5; row <= 23; row += 2) {
    const int limit = row > 15 ? 60 : 77;
    for (int col = 5; col <= limit; col += 2) {
      if (LiftAt(row, col) == 0 && Free(opened, row, col)) cells.push_back({row, col});
    }
  }
  return cells;
}

std::set<Cell> ReachableCells(const Rows& rows) {
  // The shelf is written in, the Rover is not: it never stays at home for long.
  Rows map = AfterOpening(rows);
  if (map[4].size() > 10) map[4][10] = rows[4][10];
  std::set<Cell> seen;
  std::deque<Cell> todo;
  auto visit = [&](int row, int col) {
    if (seen.insert({row, col}).second) todo.push_back({row, col});
  };
  // The opening leaves the player in the car at one of the floors 1-8; the car goes to
  // every floor, so every shaft cell is a start.
  for (int row = 5; row <= 23; row += 2) visit(row, 41);
  while (!todo.empty()) {
    const auto [row, col] = todo.front();
    todo.pop_front();
    // The elevator: from the shaft to the shaft of any floor.
    if (col == 41) {
      for (int r = 5; r <= 23; r += 2) visit(r, 41);
    }
    // A lift: from a rider's cell to its other stops.
    const int lift = LiftAt(row, col);
    if (lift >= 1 && lift <= 9) {
      for (int r : Lifts()[static_cast<std::size_t>(lift - 1)].riderRows) visit(r, col);
    }
    for (int step : {-2, 2}) {
      const int next = col + step;
      if (next < 1 || next > 79) continue;
      if (Walkable(CellText(map, row, next), row, next)) visit(row, next);
    }
  }
  return seen;
}

std::vector<std::string> CheckMap(const Rows& rows) {
  std::vector<std::string> problems;
  auto fail = [&](const std::string& text) { problems.push_back(text); };

  for (int row = 1; row <= 25; ++row) {
    const std::size_t length = rows[static_cast<std::size_t>(row - 1)].size();
    if (length != 80) {
      fail("row " + std::to_string(row) + " has " + std::to_string(length) + " characters, not 80");
    }
  }
  if (!problems.empty()) return problems;

  // Figures only ever stand on the odd rows 5-23: a digit with a blank after it there
  // would be taken for a box, a "D" or "C" for a figure.
  for (int row = 5; row <= 23; row += 2) {
    for (int col = 3; col <= 77; ++col) {
      const char c = At(rows, row, col);
      if ((c >= '0' && c <= '9') || c == 'D' || c == 'C') {
        fail(Where(row, col) + ": '" + std::string(1, c) + "' on a floor row");
      }
    }
  }

  // Every floor has free cells where boxes may fall.
  const std::vector<Cell> boxCells = BoxCells(rows);
  for (int row = 5; row <= 23; row += 2) {
    bool any = false;
    for (const auto& cell : boxCells) any = any || cell.first == row;
    if (!any) fail("floor row " + std::to_string(row) + " has no free cell for a box");
  }

  // The lifts: platform cells blank at every stop, the column clear between the stops, and
  // a ceiling over the top rider's head so that no lift lifts a rider into it.
  for (const auto& lift : Lifts()) {
    const int c = lift.column;
    const std::string name = std::string("lift ") + static_cast<char>('A' + lift.number - 1);
    for (std::size_t i = 0; i < lift.riderRows.size(); ++i) {
      const int row = lift.riderRows[i];
      if (!Free(rows, row, c)) fail(name + ": its stop at " + Where(row, c) + " is not blank");
      if (!Free(rows, row, c - 2) && !Free(rows, row, c + 2)) {
        fail(name + ": no free cell beside its stop at " + Where(row, c));
      }
      if (i + 1 < lift.riderRows.size() && !Free(rows, row + 1, c)) {
        fail(name + ": " + Where(row + 1, c) + " between two stops is not open");
      }
    }
    const int top = lift.riderRows.front();
    if (At(rows, top - 1, c) != kCeiling) {
      fail(name + ": no ceiling '─' at " + Where(top - 1, c) + " over its top stop");
    }
    const int base = lift.riderRows.back();
    if (At(rows, base + 1, c) != kCeiling) {
      fail(name + ": no floor '─' under its base stop at " + Where(base + 1, c));
    }
  }

  // The shaft: column 41 free on every floor, the sign and the indicator left to the
  // set-up and the car, and nothing but floor lines inside the car's rectangle.
  for (int row = 5; row <= 23; row += 2) {
    if (!Free(rows, row, 41)) fail("the shaft cell at " + Where(row, 41) + " is not blank");
  }
  for (int col = 38; col <= 45; ++col) {
    if (At(rows, 2, col) != kBlank) fail("the sign's place " + Where(2, col) + " is not blank");
  }
  for (int col = 41; col <= 43; ++col) {
    if (At(rows, 3, col) != kBlank) {
      fail("the floor indicator's place " + Where(3, col) + " is not blank");
    }
  }
  for (int row = 22; row <= 24; ++row) {
    for (int col = 40; col <= 43; ++col) {
      const char c = At(rows, row, col);
      if (c != kBlank && c != kCeiling) {
        fail(Where(row, col) + " lies inside the car and holds more than a floor line");
      }
    }
  }

  // The stock room at the top left: the shelf, the Rover's home, the door.
  if (!Free(rows, 5, 9))
    fail("the cell in front of the stash shelf, " + Where(5, 9) + ", is taken");
  if (!Free(rows, 5, 11)) fail("the Rover's home " + Where(5, 11) + " is not blank");
  if (CellText(rows, 5, 21) != " |")
    fail("the stock-room door at " + Where(5, 21) + " is not \" |\"");
  for (int col = 13; col <= 19; col += 2) {
    if (!Free(rows, 5, col)) fail("the stock room is blocked at " + Where(5, col));
  }

  // The repair room at the top right.
  if (CellText(rows, 5, 59) != "| ")
    fail("the top-floor door at " + Where(5, 59) + " is not \"| \"");
  if (!Free(rows, 5, 61)) fail("the repair room's floor at " + Where(5, 61) + " is not blank");
  if (CellText(rows, 5, 63) != " <")
    fail("the repair station at " + Where(5, 63) + " is not \" <\"");

  // The battery stock: rows 22 and 23, columns 5 to 14, met on row 23 from column 15.
  for (int row = 22; row <= 23; ++row) {
    for (int col = 5; col <= 14; ++col) {
      if (At(rows, row, col) != kBlock)
        fail("the battery stock lacks a battery at " + Where(row, col));
    }
  }
  if (!Free(rows, 23, 15)) fail("nobody can stand beside the battery stock at " + Where(23, 15));

  const std::set<Cell> reach = ReachableCells(rows);

  // The workbench, met on the floors 19, 21 and 23.
  for (int row : {19, 21, 23}) {
    bool found = false;
    for (int col = 5; col <= 77 && !found; col += 2) {
      if (CellText(rows, row, col) != std::string{kBench, kBlank}) continue;
      found = reach.count({row, col - 2}) > 0 || reach.count({row, col + 2}) > 0;
    }
    if (!found) fail("no workbench \"∙ \" the player can reach on row " + std::to_string(row));
  }

  // The robot's place at the lower right stays clear for its parts.
  for (int row = 18; row <= 23; ++row) {
    for (int col = 67; col <= 73; ++col) {
      if (At(rows, row, col) != kBlank) fail(Where(row, col) + " lies under the robot");
    }
  }

  // The switch, met from the left so that the player's glide to x 411 ends at it.
  bool switchFound = false;
  for (int row = 5; row <= 23; row += 2) {
    if (IsSwitch(CellText(rows, row, 53)) && reach.count({row, 51}) > 0) switchFound = true;
  }
  if (!switchFound) fail("no switch at column 53 that the player reaches from column 51");

  // The gauge's housing at x 624-635, y 196-349, so that no fill reaches the gauge.
  for (int row = 15; row <= 25; ++row) {
    if (At(rows, row, 79) != kFull || At(rows, row, 80) != kLeftHalf) {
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
