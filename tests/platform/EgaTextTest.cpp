// Text on the emulated card: cells over graphics, the text display, wrapping, PrintLine's
// scrolling, the number format and the cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ega.h"
#include "platform/Glyphs.h"

namespace {

// Both kinds of display have 25 text rows: 200 pixel rows give cells of 8, and 350 give cells of
// 14.
int CellHeightOf(const Ega& ega) {
  return ega.CurrentDisplay() == Display::Title ? glyphs::kShortHeight : glyphs::kTallHeight;
}

// Whether text cell (row, col) of the drawing page shows `code` in colour `fg` on colour 0,
// pixel for pixel.
::testing::AssertionResult CellShows(const Ega& ega, int row, int col, std::uint8_t code, int fg) {
  // The position counts from 1, as it does for MoveCursor. With cells 14 high, cell 3,5 starts at
  // x 32, y 28. The top bit of a glyph byte is its leftmost pixel, and clear bits are expected to
  // be colour 0, so text must have been printed on background 0. The result carries a message for
  // EXPECT_TRUE and also works as a plain condition, as in ShownAt.
  const int h = CellHeightOf(ega);
  const std::uint8_t* glyph = glyphs::ForHeight(code, h);
  for (int gy = 0; gy < h; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      const int expected = (glyph[gy] & (0x80 >> gx)) ? fg : 0;
      const int x = (col - 1) * 8 + gx, y = (row - 1) * h + gy;
      if (ega.GetPixel(x, y) != expected) {
        return ::testing::AssertionFailure()
               << "cell " << row << "," << col << " pixel " << x << "," << y << " is "
               << ega.GetPixel(x, y) << ", not " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The text of a row of the text display, columns from..to.
std::string TextRow(const Ega& ega, int row, int from = 1, int to = 80) {
  std::string s;
  for (int col = from; col <= to; ++col) s += static_cast<char>(ega.TextChar(row, col));
  return s;
}

// This works in the graphics displays, where SetPixel succeeds, and fills the drawing page.
void FillPixels(Ega& ega, int colour) {
  for (int y = 0; y < ega.Height(); ++y) {
    for (int x = 0; x < ega.Width(); ++x) ASSERT_TRUE(ega.SetPixel(x, y, colour));
  }
}

TEST(EgaText, PrintTextReplacesWholeCellsOverGraphics) {
  struct Case {
    Display display;
    int row, col;
  };
  // Two cases end exactly on the last cell: three characters from column 78 of 80 and from column
  // 38 of 40.
  const Case cases[] = {{Display::Play, 3, 5},   {Display::Play, 25, 78},
                        {Display::Title, 1, 1},  {Display::Title, 25, 38},
                        {Display::Play, 12, 40}, {Display::Title, 13, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) +
                 (c.display == Display::Title ? " title" : " play"));
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(c.display, 0, 0));
    FillPixels(ega, 9);  // every pixel under the text must be replaced
    ega.SetColour(12, 0);
    ASSERT_TRUE(ega.MoveCursor(c.row, c.col, 0));
    ega.PrintText("A\xDB\xB0");  // a letter, the full block, the light shade
    EXPECT_TRUE(CellShows(ega, c.row, c.col, 'A', 12));
    EXPECT_TRUE(CellShows(ega, c.row, c.col + 1, 0xDB, 12));
    EXPECT_TRUE(CellShows(ega, c.row, c.col + 2, 0xB0, 12));
    // After the text, or still on the last cell of the screen when the text ends there.
    const bool atEnd = c.row == 25 && c.col + 3 > ega.TextColumns();
    EXPECT_EQ(ega.CursorRow(), c.row);
    EXPECT_EQ(ega.CursorColumn(), atEnd ? ega.TextColumns() : c.col + 3);
    // The neighbours keep their pixels.
    const int h = CellHeightOf(ega);
    // The value left is the pixel column just before the text and becomes -1 for column 1. For
    // column 5 it is 31: the text covers x 32 to 55, left + 1 is its first column and left + 25 =
    // 56 the first one after its three cells. The conditions below skip neighbours that would be
    // off the screen.
    const int left = (c.col - 1) * 8 - 1, top = (c.row - 1) * h;
    if (left >= 0) {
      EXPECT_EQ(ega.GetPixel(left, top), 9);
    }
    if (top > 0) {
      EXPECT_EQ(ega.GetPixel(left + 1, top - 1), 9);
    }
    if (c.row < 25) {
      EXPECT_EQ(ega.GetPixel(left + 1, top + h), 9);
    }
    if (c.col + 3 <= ega.TextColumns()) {
      EXPECT_EQ(ega.GetPixel(left + 25, top), 9);
    }
  }
}

TEST(EgaText, TextRunsOnToTheNextRowAndStopsAtTheLastCell) {
  struct Case {
    Display display;
    int row, col;
    std::string text;
    int endRow, endCol;
    int drawn;  // characters that reach the screen
  };
  // From 1,79 the text abc puts a and b at the end of row 1 and c at 2,1, leaving the cursor at
  // 2,2. Eighty characters from 4,1 fill the row and the cursor has already moved to 5,1. From
  // 25,79 just a and b of abcd fit; the rest is dropped and the cursor stays on 25,80.
  const Case cases[] = {
      {Display::Play, 1, 79, "abc", 2, 2, 3},
      {Display::Play, 4, 1, std::string(80, 'x'), 5, 1, 80},
      {Display::Play, 24, 80, "ab", 25, 2, 2},
      {Display::Play, 25, 79, "abcd", 25, 80, 2},
      {Display::Play, 25, 80, "z", 25, 80, 1},
      {Display::Title, 1, 39, "abc", 2, 2, 3},
      {Display::Title, 25, 39, "abcd", 25, 40, 2},
      {Display::Text, 25, 79, "abcd", 25, 80, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " " + c.text);
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(c.display, 0, 0));
    ega.SetColour(14);
    const int columns = ega.TextColumns();
    ASSERT_TRUE(ega.MoveCursor(c.row, c.col, 0));
    ega.PrintText(c.text);
    EXPECT_EQ(ega.CursorRow(), c.endRow);
    EXPECT_EQ(ega.CursorColumn(), c.endCol);
    // The expected cell is tracked here separately from the card's cursor, wrapping to column 1 of
    // the next row in the same way.
    int row = c.row, col = c.col;
    for (int i = 0; i < c.drawn; ++i) {
      // Plain char may be signed, so codes from 0x80 up would turn negative without this cast.
      const auto ch = static_cast<std::uint8_t>(c.text[i]);
      if (c.display == Display::Text) {
        EXPECT_EQ(ega.TextChar(row, col), ch);
      } else {
        EXPECT_TRUE(CellShows(ega, row, col, ch, 14));
      }
      if (++col > columns) {
        col = 1;
        ++row;
      }
    }
    // Nothing wrapped round to the top of the screen.
    if (c.row == 25) {
      // The cases on row 25 are the ones that run out of screen, so the top must still be empty.
      // In the graphics displays an empty cell is one that matches the space.
      if (c.display == Display::Text) {
        EXPECT_EQ(TextRow(ega, 1), std::string(80, ' '));
      } else {
        EXPECT_TRUE(CellShows(ega, 1, 1, ' ', 14));
      }
    }
  }
}

TEST(EgaText, TextDisplayCellsTakeCharacterAndColours) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Text, 0, 0));
  ega.SetColour(14, 5);
  ASSERT_TRUE(ega.MoveCursor(23, 24, 0));
  ega.PrintText(" <Hi> ");
  EXPECT_EQ(TextRow(ega, 23, 24, 29), " <Hi> ");
  // The attribute holds the background in its upper four bits and the text colour in the lower
  // four, so 14 on 5 is 0x5E. The cells on either side still have 0x07, colour 7 on 0.
  for (int col = 24; col <= 29; ++col) EXPECT_EQ(ega.TextAttr(23, col), 0x5E);
  EXPECT_EQ(ega.TextAttr(23, 23), 0x07);
  EXPECT_EQ(ega.TextAttr(23, 30), 0x07);
  // SetColour with one argument keeps the background.
  ega.SetColour(3);
  // The six characters printed from column 24 left the cursor at 30, which is where this one goes.
  // Its attribute 0x53 combines the new colour 3 with the earlier background 5.
  ega.PrintText("!");
  EXPECT_EQ(ega.TextAttr(23, 30), 0x53);
  // The text display's background colour is not a palette change.
  EXPECT_EQ(ega.Palette(), Ega::DefaultPalette());
  // ClearScreen blanks every cell in the current colours and homes the cursor.
  ega.SetColour(7, 1);
  ega.ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    ASSERT_EQ(TextRow(ega, row), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(ega.TextAttr(row, col), 0x17);
  }
  EXPECT_EQ(ega.CursorRow(), 1);
  EXPECT_EQ(ega.CursorColumn(), 1);
}

// Marks every text row with its own letter in column 1 ("A" for row 1 ... "Y" for row 25).
void MarkRows(Ega& ega) {
  // The letters are printed in the current colour, and the cursor ends up at row 25, column 2, so
  // callers set the colour before and the position after this call.
  for (int row = 1; row <= 25; ++row) {
    ASSERT_TRUE(ega.MoveCursor(row, 1, 0));
    ega.PrintText(std::string(1, static_cast<char>('A' + row - 1)));
  }
}

std::uint8_t ShownAt(const Ega& ega, int row, int col) {
  if (ega.CurrentDisplay() == Display::Text) return ega.TextChar(row, col);
  // More than one code can have an empty glyph, so a blank cell is tested for first and always
  // comes back as a space. The search recognises colour 15 on 0, which the test using it sets
  // before printing.
  if (CellShows(ega, row, col, ' ', 15)) return ' ';
  for (int code = 0; code < 256; ++code) {
    if (CellShows(ega, row, col, static_cast<std::uint8_t>(code), 15)) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return 0xFF;  // no glyph in colour 15 matches
}

TEST(EgaText, PrintLineMovesDownAndScrollsRowsOneTo24) {
  struct Case {
    Display display;
    int row;
    int endRow;
    bool scrolls;
  };
  // Row 25 is outside the scrolling area, yet a line printed there still scrolls rows 1 to 24 and
  // brings the cursor back to row 24.
  const Case cases[] = {
      {Display::Play, 1, 2, false},  {Display::Play, 23, 24, false}, {Display::Play, 24, 24, true},
      {Display::Play, 25, 24, true}, {Display::Text, 10, 11, false}, {Display::Text, 24, 24, true},
      {Display::Text, 25, 24, true}, {Display::Title, 24, 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) +
                 (c.display == Display::Text    ? " text"
                  : c.display == Display::Title ? " title"
                                                : " play"));
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(c.display, 0, 0));
    ega.SetColour(15, 0);
    MarkRows(ega);
    // Column 3 keeps the star clear of the marks in column 1, so the two can be checked
    // separately.
    ASSERT_TRUE(ega.MoveCursor(c.row, 3, 0));
    ega.PrintLine("*");
    EXPECT_EQ(ega.CursorRow(), c.endRow);
    EXPECT_EQ(ega.CursorColumn(), 1);
    // Where each row's mark and the printed star are now.
    for (int row = 1; row <= 25; ++row) {
      int from = row;  // the row whose contents are now shown here
      // After a scroll, rows 1 to 23 show what was one row lower, row 24 is blank and row 25 is
      // unchanged. A star printed on row 24 is then found on row 23, while one printed on row 25
      // is still there.
      if (c.scrolls && row <= 23) from = row + 1;
      const bool blank = c.scrolls && row == 24;
      EXPECT_EQ(ShownAt(ega, row, 1), blank ? ' ' : 'A' + from - 1) << "row " << row;
      EXPECT_EQ(ShownAt(ega, row, 3), !blank && from == c.row ? '*' : ' ') << "row " << row;
    }
  }
}

TEST(EgaText, PrintLineOfAFullRowAddsNoBlankLine) {
  struct Case {
    int row, col;
    int length;
    int endRow;
    bool scrolls;
  };
  // Eighty characters from column 1 already carry the cursor to the next row, so PrintLine must
  // not move down once more: row 10 leads to 11, not 12. The 160 characters take two rows and lead
  // to 12. An empty line still moves down by one.
  const Case cases[] = {
      {10, 1, 80, 11, false}, {10, 41, 40, 11, false}, {10, 1, 160, 12, false},
      {10, 1, 79, 11, false}, {24, 1, 80, 24, true},   {23, 1, 80, 24, false},
      {25, 1, 80, 24, true},  {10, 1, 0, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " length " +
                 std::to_string(c.length));
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(Display::Text, 0, 0));
    MarkRows(ega);
    ASSERT_TRUE(ega.MoveCursor(c.row, c.col, 0));
    ega.PrintLine(std::string(c.length, '#'));
    EXPECT_EQ(ega.CursorRow(), c.endRow);
    EXPECT_EQ(ega.CursorColumn(), 1);
    // The letter at the top tells how far the rows moved: A for not at all, B for one row. A
    // second, unwanted scroll would show C.
    EXPECT_EQ(ega.TextChar(1, 1), c.scrolls ? 'B' : 'A');
  }
}

TEST(EgaText, PrintNumberFormat) {
  struct Case {
    double value;
    std::string printed;
  };
  // A number has a minus or a space in front and a space behind, and no zero before the point.
  // Fractions are rounded to seven significant digits and lose trailing zeros, so 99.99999999
  // becomes 100. Whole numbers such as 123456789 keep all their digits, while 12345678.5 no longer
  // fits in seven and switches to an exponent. Negative zero prints without its sign.
  const Case cases[] = {
      {0, " 0 "},
      {-0.0, " 0 "},
      {5, " 5 "},
      {-3, "-3 "},
      {426, " 426 "},
      {1234567, " 1234567 "},
      {-32768, "-32768 "},
      {123456789, " 123456789 "},
      {0.5, " .5 "},
      {-0.25, "-.25 "},
      {1.5, " 1.5 "},
      {0.1, " .1 "},
      {0.001, " .001 "},
      {100.25, " 100.25 "},
      {3.14159265, " 3.141593 "},
      {12345.678, " 12345.68 "},
      {-2.5e-3, "-.0025 "},
      {2.00000001, " 2 "},
      {99.99999999, " 100 "},
      {0.99999999, " 1 "},
      {1234567.5, " 1234568 "},
      {12345678.5, " 1.234568E+07 "},
      {1.5e-9, " 1.5E-09 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(Display::Text, 0, 0));
    ASSERT_TRUE(ega.MoveCursor(7, 5, 0));
    ega.PrintNumber(c.value);
    const int length = static_cast<int>(c.printed.size());
    // One cell before and one after the number are read as well, so an extra character on either
    // side is caught. For the value 5 the printed text has 3 characters and columns 4 to 8 are
    // compared.
    EXPECT_EQ(TextRow(ega, 7, 4, 5 + length), " " + c.printed + " ");
    EXPECT_EQ(ega.CursorColumn(), 5 + length);
  }
}

TEST(EgaText, CursorArgumentsAndLimits) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  EXPECT_TRUE(ega.MoveCursor(5, 9, 1));
  EXPECT_TRUE(ega.CursorShown());
  EXPECT_TRUE(ega.MoveCursor(-1, 12, -1));  // -1 keeps a value
  EXPECT_EQ(ega.CursorRow(), 5);
  EXPECT_EQ(ega.CursorColumn(), 12);
  EXPECT_TRUE(ega.CursorShown());
  EXPECT_TRUE(ega.MoveCursor(-1, -1, 0));
  EXPECT_FALSE(ega.CursorShown());
  struct Bad {
    int row, col, shown;
  };
  // Each entry has one value out of range and the others valid. The call must be refused as a
  // whole: the last entry names a valid position, but its third argument is 2, and the cursor
  // still may not move.
  for (const Bad& b : {Bad{0, 1, 0}, Bad{26, 1, 0}, Bad{1, 0, 0}, Bad{1, 81, 0}, Bad{1, 1, 2}}) {
    EXPECT_FALSE(ega.MoveCursor(b.row, b.col, b.shown)) << b.row << "," << b.col;
    EXPECT_EQ(ega.CursorRow(), 5);
    EXPECT_EQ(ega.CursorColumn(), 12);
  }
  // The column limit follows the current text width, so column 41, allowed with 80 columns, is now
  // refused.
  ASSERT_TRUE(ega.SetTextColumns(40));
  EXPECT_FALSE(ega.MoveCursor(1, 41, 0));
  EXPECT_TRUE(ega.MoveCursor(25, 40, 0));
}

TEST(EgaText, TextDisplayShowsABlinkingUnderscoreCursor) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Text, 0, 0));
  ega.SetColour(14, 5);
  ASSERT_TRUE(ega.MoveCursor(23, 24, 0));
  // The two spaces give cells 24 and 25 the colours 14 on 5 without any glyph pixels, so whatever
  // differs between the two pictures comes from the cursor.
  ega.PrintText("  ");
  ASSERT_TRUE(ega.MoveCursor(23, 25, 1));
  const std::vector<std::uint8_t> on = ega.RenderRgb(true);
  const std::vector<std::uint8_t> off = ega.RenderRgb(false);
  ASSERT_EQ(on.size(), 640u * 350u * 3u);
  const auto yellow = Ega::EgaRgb(62), magenta = Ega::EgaRgb(5);
  int differing = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The picture has three bytes per pixel, row by row.
      const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
      const bool differs = on[i] != off[i] || on[i + 1] != off[i + 1] || on[i + 2] != off[i + 2];
      if (!differs) continue;
      ++differing;
      // Only the bottom rows of the cursor's cell, 23,25: x 192-199, y 308-321.
      EXPECT_TRUE(x >= 192 && x <= 199 && y >= 308 + 9 && y <= 321) << x << "," << y;
      // The cursor takes the text colour of its cell in one phase, and in the other the plain
      // background shows through.
      EXPECT_EQ(std::vector<std::uint8_t>(on.begin() + i, on.begin() + i + 3),
                std::vector<std::uint8_t>(yellow.begin(), yellow.end()));
      EXPECT_EQ(std::vector<std::uint8_t>(off.begin() + i, off.begin() + i + 3),
                std::vector<std::uint8_t>(magenta.begin(), magenta.end()));
    }
  }
  // Eight pixels make at least one full row across the cell. The exact thickness of the cursor is
  // left open.
  EXPECT_GE(differing, 8);
  ASSERT_TRUE(ega.MoveCursor(-1, -1, 0));
  // A hidden cursor must not appear in either phase, so the picture with blink on equals the
  // earlier one with it off.
  EXPECT_EQ(ega.RenderRgb(true), off);
}

TEST(EgaText, TextDisplayRendersGlyphsInCellColours) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Text, 0, 0));
  ega.SetColour(15, 1);
  ASSERT_TRUE(ega.MoveCursor(2, 3, 0));
  ega.PrintText("g");
  const std::vector<std::uint8_t> rgb = ega.RenderRgb();
  const auto white = Ega::EgaRgb(63), blue = Ega::EgaRgb(1), black = Ega::EgaRgb(0);
  const std::uint8_t* glyph = glyphs::Tall('g');
  for (int gy = 0; gy < 14; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      // Cell 2,3 starts at y 14 and x 16, hence the two offsets, and the index is multiplied by 3
      // for the bytes of a pixel.
      const std::size_t i = (static_cast<std::size_t>(14 + gy) * 640 + 16 + gx) * 3;
      const auto& want = (glyph[gy] & (0x80 >> gx)) ? white : blue;
      ASSERT_EQ(rgb[i], want[0]);
      ASSERT_EQ(rgb[i + 1], want[1]);
      ASSERT_EQ(rgb[i + 2], want[2]);
    }
  }
  // This is the pixel at x 15, y 14, the last column of the neighbouring cell. Its third byte is
  // the blue part, the one that would give away the blue background spilling over to the left.
  EXPECT_EQ(rgb[(14 * 640 + 15) * 3 + 2], black[2]);  // the cell to the left, grey on black
}

}  // namespace
