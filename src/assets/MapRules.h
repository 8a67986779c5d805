// What the rest of the game looks up in the play-field map, as checks on the 25 rows of a
// data file: the floors, the lifts and their ceilings, the shaft, the rooms, the battery
// stock, the workbench, the switch, the gauge housing, and that the player can reach every
// cell where the round opening may drop a box. Used by the mapcheck tool and the tests.
#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/MapCells.h"

namespace maprules {

using Rows = cells::Rows;          // code page 437, row 1 first
using Cell = std::pair<int, int>;  // (row, column), 1-based

// Every broken requirement, one line each; empty when the map is sound. The first line is
// PlayableProblem's when there is one.
std::vector<std::string> CheckMap(const Rows& rows);

// What makes a map one the game cannot play at all, or "" when it can: the round opening
// would search for ever for free cells for the eight boxes, a cell the player or the Rover
// can come to would be taken for a ninth box or a second copy of one, or the Rover's home
// could not show the Rover. The loader refuses such a map. A map that breaks only the other
// rules of CheckMap (an odd-looking or unwinnable factory) is played as it stands.
std::string PlayableProblem(const Rows& rows);

// How many part boxes the round opening drops.
constexpr int kBoxes = 8;

// The rows as the round opening leaves them before the boxes fall: the stash shelf and
// the Rover written into row 5.
Rows AfterOpening(const Rows& rows);

// Cells where the opening may put a box (free, plain, inside its column limits).
std::vector<Cell> BoxCells(const Rows& rows);

// Cells the player can stand on, starting from the car, with the lifts and the elevator.
// Doors count as passable: the top-floor door opens for charge, the stock-room door is
// left open by the Rover. `andFromRoverHome` adds the cells reached from the Rover's home,
// where the Rover starts every round, by the same moves.
std::set<Cell> ReachableCells(const Rows& rows, bool andFromRoverHome = false);

}  // namespace maprules
