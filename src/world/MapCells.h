// Small helpers for reading and writing cells of the live map rows.
//
// Map rows are meant to be 80 characters, but a short row (a hand-edited data file) must not
// make a lookup run off its end: reads past the end see a blank and writes pad with blanks.
#pragma once

#include <string>

#include "shell/GameState.h"

namespace world {

// Code page 437 characters the machinery writes into and looks for in the map.
constexpr char kCeiling = '\xC4';  // "─"
constexpr char kColumn = '\xB0';   // "░"

inline bool MapRowValid(int row) { return row >= MapTable::first && row <= MapTable::last; }

// The character at text column `col` (1-based) of map row `row`; a blank outside the map.
inline char MapChar(int row, int col) {
  if (!MapRowValid(row) || col < 1) return ' ';
  const std::string& line = G.Map(row);
  const auto index = static_cast<std::size_t>(col - 1);
  return index < line.size() ? line[index] : ' ';
}

// Writes `text` into map row `row` from text column `col`, padding a short row with blanks
// first so the text always lands where it is meant.
inline void WriteMap(int row, int col, const std::string& text) {
  if (!MapRowValid(row) || col < 1) return;
  std::string& line = G.Map(row);
  const auto index = static_cast<std::size_t>(col - 1);
  if (line.size() < index + text.size()) line.resize(index + text.size(), ' ');
  line.replace(index, text.size(), text);
}

}  // namespace world
