// Reads text back from the pixels of a graphics page: each cell is matched against the
// card's glyphs (glyph pixels in one colour, the rest colour 0), so a test can ask what a
// player would read at a row and column.
#pragma once

#include <string>

#include "platform/Ega.h"
#include "platform/Glyphs.h"

namespace screen {

struct Cell {
  char ch = '?';    // '?' when the cell holds no glyph in a single colour on 0
  int colour = -1;  // the glyph's colour, -1 for a blank cell or no match
};

inline Cell ReadCell(const Ega& ega, int page, int row, int col) {
  const int height =
      ega.CurrentDisplay() == Display::Title ? glyphs::kShortHeight : glyphs::kTallHeight;
  const int x0 = (col - 1) * glyphs::kWidth;
  const int y0 = (row - 1) * height;
  int colour = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < glyphs::kWidth; ++x) {
      const int p = ega.PagePixel(page, x0 + x, y0 + y);
      if (p == 0) continue;
      if (colour != 0 && p != colour) return {};
      colour = p;
    }
  }
  // Blank first, then the printable characters, then the rest.
  auto matches = [&](int code) {
    const std::uint8_t* rows = glyphs::ForHeight(static_cast<std::uint8_t>(code), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < glyphs::kWidth; ++x) {
        const bool bit = (rows[y] >> (7 - x)) & 1;
        if (bit != (ega.PagePixel(page, x0 + x, y0 + y) != 0)) return false;
      }
    }
    return true;
  };
  if (matches(' ')) return {' ', colour == 0 ? -1 : colour};
  for (int code = 33; code < 256; ++code) {
    if (matches(code)) return {static_cast<char>(code), colour};
  }
  return {};
}

// `count` characters from (row, col) of the shown page.
inline std::string ReadText(const Ega& ega, int row, int col, int count) {
  std::string s;
  for (int c = col; c < col + count; ++c) s += ReadCell(ega, ega.ShownPage(), row, c).ch;
  return s;
}

// The colour of the first non-blank cell of the text, -1 if all blank.
inline int TextColour(const Ega& ega, int row, int col, int count) {
  for (int c = col; c < col + count; ++c) {
    const Cell cell = ReadCell(ega, ega.ShownPage(), row, c);
    if (cell.ch != ' ' && cell.colour >= 0) return cell.colour;
  }
  return -1;
}

}  // namespace screen
