// The battery stock as the map shows it, for the tests that follow the charge.
#pragma once

#include "state/GameState.h"
#include "ui/MapCells.h"

namespace testsupport {

// The batteries still standing in the stock, both rows, counted off the map.
inline int StockInMap() {
  int n = 0;
  for (int row = cells::kStockFirstRow; row <= cells::kStockLastRow; ++row) {
    for (int col = cells::kStockFirstCol;
         col < cells::kStockFirstCol + cells::kStockBatteriesPerRow; ++col) {
      n += G.Map(row)[col - 1] == cells::kBlock;
    }
  }
  return n;
}

}  // namespace testsupport
