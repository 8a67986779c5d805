// A factory with very few free floor cells: every cell where a box could fall is walled off
// but a chosen few. What the game needs blank stays blank: the lifts' cells, the elevator
// shaft, the stock-room door and the Rover's home, where the opening writes the Rover.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/MapCells.h"
#include "ui/Ui.h"

namespace testsupport {

using FloorCell = std::pair<int, int>;  // row, column

// Eight cells of the built map, each beside something the opening must not take for a free
// cell: the stash shelf and the Rover's home, the stock-room door, lift A's top stop, the
// shaft on either side, the right end of an upper floor, the last column boxes reach on a
// lower floor, and the battery stock.
inline const std::vector<FloorCell> kEightCells = {{5, 9},   {5, 23},  {5, 31},  {11, 37},
                                                   {13, 45}, {15, 75}, {19, 59}, {23, 15}};

// `rows` with every blank cell of the floors a box could fall on walled off, but those in
// `keep`: from column 5 to the floor's column limit, no lift, shaft or door cell, and not the
// Rover's home. The walls take turns at "░░", " ░" and "░ ", so that a cell only half blank
// is never taken for a free one.
inline cells::Rows WalledOffBut(cells::Rows rows, const std::vector<FloorCell>& keep) {
  static const char* const kWalls[] = {"\xB0\xB0", " \xB0", "\xB0 "};
  int walled = 0;
  for (int row = cells::kTopRow; row <= cells::kGroundRow; row += 2) {
    for (int col = cells::kFirstBoxCol; col <= cells::BoxColumnLimit(row); col += 2) {
      std::string& text = rows[static_cast<std::size_t>(row - 1)];
      if (text.compare(static_cast<std::size_t>(col - 1), 2, "  ") != 0) continue;
      int lift = 0;
      std::string letter;
      FindLiftAt(row, col, lift, letter);
      const FloorCell cell{row, col};
      if (lift != 0 || cell == FloorCell{cells::kRoverHome.row, cells::kRoverHome.col}) continue;
      bool kept = false;
      for (const FloorCell& k : keep) kept = kept || k == cell;
      if (!kept) text.replace(static_cast<std::size_t>(col - 1), 2, kWalls[walled++ % 3]);
    }
  }
  return rows;
}

}  // namespace testsupport
