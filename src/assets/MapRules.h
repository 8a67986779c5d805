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

// Every broken requirement, one line each; empty when the map is sound.
std::vector<std::string> CheckMap(const Rows& rows);

// The rows as the round opening leaves them before the boxes fall: the stash shelf and
// the Rover written into row 5.
Rows AfterOpening(const Rows& rows);

// Cells where the opening may put a box (free, plain, inside its column limits).
std::vector<Cell> BoxCells(const Rows& rows);

// Cells the player can stand on, starting from the car, with the lifts and the elevator.
// Doors count as passable: the top-floor door opens for charge, the stock-room door is
// left open by the Rover.
std::set<Cell> ReachableCells(const Rows& rows);

}  // namespace maprules
