// The glyph tables: box-drawing and block characters must meet their neighbours edge to edge
// in both cell heights, and the code page must be laid out as the PC has it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Glyphs.h"

namespace {

struct Height {
  const char* name;
  int rows;
};
const Height kHeights[] = {{"8x14", glyphs::kTallHeight}, {"8x8", glyphs::kShortHeight}};

std::vector<std::uint8_t> Rows(std::uint8_t code, int height) {
  const std::uint8_t* g = glyphs::ForHeight(code, height);
  return std::vector<std::uint8_t>(g, g + height);
}

// Arms of a box-drawing character: 0 none, 1 single line, 2 double line.
struct Box {
  std::uint8_t code;
  int up, down, left, right;
};
const Box kBoxes[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

TEST(EgaGlyphs, StraightLinesSpanTheWholeCell) {
  for (const Height& h : kHeights) {
    SCOPED_TRACE(h.name);
    // "─" and "═": whole rows, nothing else; "│" and "║": the same columns on every row.
    for (const std::uint8_t code : {std::uint8_t{0xC4}, std::uint8_t{0xCD}}) {
      int full = 0;
      for (const std::uint8_t row : Rows(code, h.rows)) {
        EXPECT_TRUE(row == 0x00 || row == 0xFF) << int(code);
        full += row == 0xFF;
      }
      EXPECT_EQ(full, code == 0xC4 ? 1 : 2) << int(code);
    }
    for (const std::uint8_t code : {std::uint8_t{0xB3}, std::uint8_t{0xBA}}) {
      const std::vector<std::uint8_t> rows = Rows(code, h.rows);
      EXPECT_NE(rows[0], 0) << int(code);
      for (const std::uint8_t row : rows) EXPECT_EQ(row, rows[0]) << int(code);
    }
    // The double lines are two lines apart from each other.
    const std::uint8_t vertical = Rows(0xBA, h.rows)[0];
    EXPECT_EQ(std::popcount(vertical), 2 * std::popcount(Rows(0xB3, h.rows)[0]));
  }
}

TEST(EgaGlyphs, BoxDrawingArmsMeetTheirNeighbours) {
  for (const Height& h : kHeights) {
    SCOPED_TRACE(h.name);
    const std::uint8_t verticalBits[3] = {0, Rows(0xB3, h.rows)[0], Rows(0xBA, h.rows)[0]};
    std::vector<bool> horizontalRows[3];
    for (int kind = 1; kind <= 2; ++kind) {
      for (const std::uint8_t row : Rows(kind == 1 ? 0xC4 : 0xCD, h.rows)) {
        horizontalRows[kind].push_back(row == 0xFF);
      }
    }
    for (const Box& box : kBoxes) {
      SCOPED_TRACE("code " + std::to_string(box.code));
      const std::vector<std::uint8_t> rows = Rows(box.code, h.rows);
      // Up and down: the edge row is exactly the vertical line of that kind (or empty), so
      // that it continues into the cell above or below.
      EXPECT_EQ(rows.front(), verticalBits[box.up]);
      EXPECT_EQ(rows.back(), verticalBits[box.down]);
      // Left and right: the edge column is lit exactly on the rows of that kind of line.
      for (int y = 0; y < h.rows; ++y) {
        const bool leftLit = rows[y] & 0x80, rightLit = rows[y] & 0x01;
        EXPECT_EQ(leftLit, box.left != 0 && horizontalRows[box.left][y]) << "row " << y;
        EXPECT_EQ(rightLit, box.right != 0 && horizontalRows[box.right][y]) << "row " << y;
      }
    }
  }
}

TEST(EgaGlyphs, BlocksFillTheirPartOfTheCell) {
  for (const Height& h : kHeights) {
    SCOPED_TRACE(h.name);
    const std::vector<std::uint8_t> full = Rows(0xDB, h.rows), top = Rows(0xDF, h.rows),
                                    bottom = Rows(0xDC, h.rows), left = Rows(0xDD, h.rows),
                                    right = Rows(0xDE, h.rows);
    int topRows = 0;
    for (int y = 0; y < h.rows; ++y) {
      EXPECT_EQ(full[y], 0xFF) << y;
      EXPECT_EQ(left[y], 0xF0) << y;
      EXPECT_EQ(right[y], 0x0F) << y;
      // "▀" and "▄" split the cell between them, with no gap and no overlap.
      EXPECT_TRUE(top[y] == 0xFF || top[y] == 0x00) << y;
      EXPECT_EQ(top[y] ^ bottom[y], 0xFF) << y;
      topRows += top[y] == 0xFF;
    }
    EXPECT_EQ(topRows, h.rows / 2);
    EXPECT_EQ(top.front(), 0xFF);
    EXPECT_EQ(bottom.back(), 0xFF);
  }
}

TEST(EgaGlyphs, ShadesTileWithoutSeams) {
  for (const Height& h : kHeights) {
    SCOPED_TRACE(h.name);
    int previousDensity = 0;
    for (const std::uint8_t code : {std::uint8_t{0xB0}, std::uint8_t{0xB1}, std::uint8_t{0xB2}}) {
      SCOPED_TRACE("code " + std::to_string(code));
      const std::vector<std::uint8_t> rows = Rows(code, h.rows);
      // Vertically the pattern repeats with a period that divides the cell height, so the
      // last row of one cell runs on into the first row of the cell below.
      int period = 0;
      for (int p = 1; p < h.rows && period == 0; ++p) {
        if (h.rows % p != 0) continue;
        bool repeats = true;
        for (int y = 0; y < h.rows; ++y) repeats = repeats && rows[y] == rows[(y + p) % h.rows];
        if (repeats) period = p;
      }
      EXPECT_GT(period, 0);
      EXPECT_LE(period, 4);
      // Horizontally the light and medium shades repeat within 4 pixels, so neighbouring
      // cells join up (the dark shade of the 8 x 8 set has its own irregular weave).
      int density = 0;
      for (const std::uint8_t row : rows) {
        if (code != 0xB2) {
          EXPECT_EQ(row >> 4, row & 0x0F) << int(row);
        }
        EXPECT_NE(row, 0);
        density += std::popcount(row);
      }
      // Light, medium, dark: a quarter, a half and three quarters of the pixels.
      const int cells = 8 * h.rows;
      EXPECT_GT(density, previousDensity);
      EXPECT_NEAR(density, cells * (code - 0xAF) / 4, cells / 8);
      previousDensity = density;
    }
  }
}

TEST(EgaGlyphs, CodePageLayout) {
  for (const Height& h : kHeights) {
    SCOPED_TRACE(h.name);
    // Blank cells are exactly NUL, the space and 0xFF; everything else shows something, and
    // the printable characters all differ.
    std::set<std::vector<std::uint8_t>> seen;
    for (int code = 0; code < 256; ++code) {
      const std::vector<std::uint8_t> rows = Rows(static_cast<std::uint8_t>(code), h.rows);
      bool blank = true;
      for (const std::uint8_t row : rows) blank = blank && row == 0;
      const bool shouldBeBlank = code == 0x00 || code == 0x20 || code == 0xFF;
      EXPECT_EQ(blank, shouldBeBlank) << "code " << code;
      if (code > 0x20 && code < 0x7F) {
        EXPECT_TRUE(seen.insert(rows).second) << "code " << code << " repeats a glyph";
      }
    }
    // Capitals stand on one baseline; the descenders of g, p, q, y reach below it and stay
    // in the cell.
    auto lastRow = [&](char c) {
      const std::vector<std::uint8_t> rows = Rows(static_cast<std::uint8_t>(c), h.rows);
      int last = -1;
      for (int y = 0; y < h.rows; ++y) {
        if (rows[y] != 0) last = y;
      }
      return last;
    };
    const int baseline = lastRow('H');
    for (const char c : std::string("ABDEFHIKLMNPRTUVWXYZ")) EXPECT_EQ(lastRow(c), baseline) << c;
    for (const char c : std::string("gpqy")) {
      EXPECT_GT(lastRow(c), baseline) << c;
      EXPECT_LT(lastRow(c), h.rows) << c;
    }
    // The pictographs below 0x20 sit where the PC has them: two different faces, and the
    // down arrow is the up arrow upside down.
    const std::vector<std::uint8_t> face = Rows(0x01, h.rows), dark = Rows(0x02, h.rows);
    EXPECT_NE(face, dark);
    auto inked = [&](std::uint8_t code) {
      std::vector<std::uint8_t> rows;
      for (const std::uint8_t row : Rows(code, h.rows)) {
        if (row != 0) rows.push_back(row);
      }
      return rows;
    };
    const std::vector<std::uint8_t> up = inked(0x18), down = inked(0x19);
    EXPECT_EQ(std::vector<std::uint8_t>(up.rbegin(), up.rend()), down);
    EXPECT_NE(up, down);
  }
}

}  // namespace
