// The map's one pair of accessors, for the live map and for rows held elsewhere, and the
// door bars drawn over it.
#include "ui/MapCells.h"

#include "platform/Services.h"
#include "state/GameState.h"

namespace {

// Rows count from 1. The accessors below test this before they index a row, and hand on a null
// line when it fails.
bool OnMap(int row) { return row >= 1 && row <= cells::kMapRows; }

// The edge rule: NUL off the map or past the end of the row.
char CharOfLine(const std::string* line, int col) {
  if (line == nullptr || col < 1 || col > static_cast<int>(line->size())) return '\0';
  return (*line)[static_cast<std::size_t>(col - 1)];
}

// The result has exactly `length` characters, NUL wherever the line has none: from column 0,
// length 2 gives NUL and the first character. A zero or negative length gives an empty string.
std::string TextOfLine(const std::string* line, int col, int length) {
  std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  for (int k = 0; k < length; ++k) out[static_cast<std::size_t>(k)] = CharOfLine(line, col + k);
  return out;
}

// Clips character by character, so text that straddles an edge still writes the part that fits.
void WriteIntoLine(std::string* line, int col, std::string_view text) {
  if (line == nullptr) return;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int at = col - 1 + static_cast<int>(k);
    if (at >= 0 && at < static_cast<int>(line->size()))
      (*line)[static_cast<std::size_t>(at)] = text[k];
  }
}

}  // namespace

namespace cells {

bool IsBoxCell(std::string_view cell) {
  auto less = [](std::string_view a, std::string_view b) {
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
      // With signed characters "9\xB0" would sort below "9 " and pass for a box.
      auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  };
  // Both ends are inclusive: "9 " passes, while "9!" sorts after it and fails.
  return !less(cell, "1 ") && !less("9 ", cell);
}

// Compares as text, so pass the bare digit: "4 " sorts between "4" and "5" and gives 0.
int FittingRow(std::string_view part) {
  if (part == "1") return 19;
  if (part >= "2" && part <= "4") return 21;
  if (part >= "5" && part <= "8") return 23;
  return 0;
}

std::string TextOf(const std::string& line, int col, int length) {
  return TextOfLine(&line, col, length);
}

std::string TextOf(const Rows& rows, int row, int col, int length) {
  return TextOfLine(OnMap(row) ? &rows[static_cast<std::size_t>(row - 1)] : nullptr, col, length);
}

void WriteInto(Rows& rows, int row, int col, std::string_view text) {
  WriteIntoLine(OnMap(row) ? &rows[static_cast<std::size_t>(row - 1)] : nullptr, col, text);
}

}  // namespace cells

bool RoundIsSetUp() { return !G.Map(cells::kTopRow).empty(); }

std::string MapText(int row, int col, int length) {
  return TextOfLine(OnMap(row) ? &G.Map(row) : nullptr, col, length);
}

void WriteMap(int row, int col, std::string_view text) {
  WriteIntoLine(OnMap(row) ? &G.Map(row) : nullptr, col, text);
}

char MapChar(int row, int col) { return CharOfLine(OnMap(row) ? &G.Map(row) : nullptr, col); }

// Stops at the first mismatch. An empty `cell` matches anywhere, even off the map.
bool MapCellIs(int row, int col, std::string_view cell) {
  const std::string* line = OnMap(row) ? &G.Map(row) : nullptr;
  for (std::size_t k = 0; k < cell.size(); ++k)
    if (CharOfLine(line, col + static_cast<int>(k)) != cell[k]) return false;
  return true;
}

// Draws pixels only; the door's map text is left as it was.
void cells::DrawDoorBar(const PixelBox& bar, int colour) {
  DrawBox(bar.x1, bar.y1, bar.x2, bar.y2, colour);
}
