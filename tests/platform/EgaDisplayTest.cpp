// Display switches, pages, text columns and the palette of the emulated card.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ega.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Reads the finished picture, so the result depends on the shown page and the palette, while
// GetPixel gives the stored colour index. The bytes run row by row, three to a pixel: at 320 wide,
// pixel (5, 5) starts at byte (5 * 320 + 5) * 3 = 4815.
Rgb RenderedAt(const Ega& ega, int x, int y) {
  const std::vector<std::uint8_t> rgb = ega.RenderRgb();
  const std::size_t i = (static_cast<std::size_t>(y) * ega.Width() + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

const char* Name(Display d) {
  return d == Display::Play ? "play" : d == Display::Title ? "title" : "text";
}

// The play display has pages 0 and 1, the other two have page 0 alone. A page out of range,
// whether drawn on or shown, makes the switch fail.
TEST(EgaDisplay, SizesColumnsAndPagesOfEachDisplay) {
  struct Case {
    Display display;
    int width, height, columns;
    int drawPage, shownPage;
    bool ok;
  };
  const Case cases[] = {
      {Display::Play, 640, 350, 80, 0, 0, true},   {Display::Play, 640, 350, 80, 0, 1, true},
      {Display::Play, 640, 350, 80, 1, 1, true},   {Display::Play, 640, 350, 80, 2, 0, false},
      {Display::Play, 640, 350, 80, 0, -1, false}, {Display::Title, 320, 200, 40, 0, 0, true},
      {Display::Title, 320, 200, 40, 1, 0, false}, {Display::Title, 320, 200, 40, 0, 1, false},
      {Display::Text, 640, 350, 80, 0, 0, true},   {Display::Text, 640, 350, 80, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.display)) + " " + std::to_string(c.drawPage) + "," +
                 std::to_string(c.shownPage));
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
    // A mark to recognise the old picture by: after a refused switch it must still be there.
    ASSERT_TRUE(ega.SetPixel(3, 3, 5));
    EXPECT_EQ(ega.SetDisplay(c.display, c.drawPage, c.shownPage), c.ok);
    if (!c.ok) {  // a refused switch changes nothing
      EXPECT_EQ(ega.CurrentDisplay(), Display::Play);
      EXPECT_EQ(ega.GetPixel(3, 3), 5);
      continue;
    }
    EXPECT_EQ(ega.CurrentDisplay(), c.display);
    EXPECT_EQ(ega.Width(), c.width);
    EXPECT_EQ(ega.Height(), c.height);
    EXPECT_EQ(ega.TextColumns(), c.columns);
    EXPECT_EQ(ega.DrawPage(), c.drawPage);
    EXPECT_EQ(ega.ShownPage(), c.shownPage);
    EXPECT_EQ(ega.RenderRgb().size(), static_cast<std::size_t>(c.width) * c.height * 3);
  }
}

TEST(EgaDisplay, ANewDisplayStartsClearWithItsDefaultPaletteAndTheCursorHome) {
  struct Case {
    Display from, to;
  };
  const Case cases[] = {{Display::Play, Display::Title},
                        {Display::Title, Display::Play},
                        {Display::Play, Display::Text},
                        {Display::Text, Display::Play},
                        {Display::Text, Display::Title}};
  // One value in every entry differs from the default palette of each display, so a palette that
  // was not reset cannot pass.
  PaletteTable grey{};
  grey.fill(56);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.from)) + " to " + Name(c.to));
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(c.from, 0, 0));
    // The play display has a second page, which must be dirtied as well. Going from page 0 to 1
    // and back keeps the display and thus the drawing.
    if (c.from == Display::Play) {
      ASSERT_TRUE(ega.SetDisplay(Display::Play, 1, 0));
      ASSERT_TRUE(ega.DrawBox(0, 0, 100, 100, 12));
      ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
    }
    if (c.from != Display::Text) {
      ASSERT_TRUE(ega.DrawBox(0, 0, 100, 100, 12));
    }
    ega.PrintText("xyz");
    ega.SetPalette(grey);
    ASSERT_TRUE(ega.MoveCursor(9, 9, -1));

    // By now the picture, the palette and the cursor all differ from their starting state, so the
    // checks below can only hold if the switch resets them.
    ASSERT_TRUE(ega.SetDisplay(c.to, 0, 0));
    EXPECT_EQ(ega.Palette(), Ega::DefaultPalette(c.to));
    EXPECT_EQ(ega.CursorRow(), 1);
    EXPECT_EQ(ega.CursorColumn(), 1);
    // The text display is checked by its character cells, counted from 1; the graphics displays by
    // the pixels of each page they have.
    if (c.to == Display::Text) {
      for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(ega.TextChar(row, col), ' ');
      }
    } else {
      for (int page = 0; page < (c.to == Display::Play ? 2 : 1); ++page) {
        for (int y = 0; y < ega.Height(); ++y) {
          // ASSERT stops at the first wrong pixel; a page of the play display has 224000 of them,
          // and each could otherwise report a failure.
          for (int x = 0; x < ega.Width(); ++x) ASSERT_EQ(ega.PagePixel(page, x, y), 0);
        }
      }
    }
  }
}

// Switching to the display already in use is how pages are flipped, so it must keep pixels,
// palette and cursor.
TEST(EgaDisplay, TheSameDisplayOnlyChangesPages) {
  Ega ega;
  // Draws on page 0 while page 1 is shown, so the pixel set next is stored but not yet visible.
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 1));
  ASSERT_TRUE(ega.SetPixel(10, 10, 4));
  PaletteTable table{};
  table.fill(-1);
  table[4] = 9;
  ega.SetPalette(table);
  ASSERT_TRUE(ega.MoveCursor(7, 30, 0));
  ega.PrintText("hi");

  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));  // show what was drawn
  EXPECT_EQ(ega.GetPixel(10, 10), 4);
  EXPECT_EQ(ega.Palette()[4], 9);
  EXPECT_EQ(ega.CursorRow(), 7);
  // The two letters moved the cursor on from column 30.
  EXPECT_EQ(ega.CursorColumn(), 32);
  EXPECT_EQ(RenderedAt(ega, 10, 10), Ega::EgaRgb(9));
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 1, 1));
  // Page 1 was never drawn on, so it shows colour 0, while the pixel is still found on page 0.
  EXPECT_EQ(RenderedAt(ega, 10, 10), Ega::EgaRgb(0));
  EXPECT_EQ(ega.PagePixel(0, 10, 10), 4);
}

// Asking for 40 columns changes the display only from play. The title display accepts 80 but stays
// at 40 columns, and the text display refuses 40.
TEST(EgaDisplay, FortyColumnsSwitchThePlayDisplayToTheTitleDisplay) {
  struct Case {
    Display display;
    int columns;
    bool ok;
    Display after;
    // True when the picture must be wiped and the palette reset, which happens just when the
    // display really changes.
    bool cleared;
  };
  const Case cases[] = {
      {Display::Play, 40, true, Display::Title, true},
      {Display::Play, 80, true, Display::Play, false},
      {Display::Title, 40, true, Display::Title, false},
      {Display::Title, 80, true, Display::Title, false},
      {Display::Text, 80, true, Display::Text, false},
      {Display::Text, 40, false, Display::Text, false},
      {Display::Play, 60, false, Display::Play, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.display)) + " " + std::to_string(c.columns));
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(c.display, 0, 0));
    ega.PrintText("Q");
    if (c.display != Display::Text) {
      // This point lies inside both 640x350 and 320x200, so it can be read back after a change to
      // the smaller display.
      ASSERT_TRUE(ega.SetPixel(100, 100, 6));
    }
    EXPECT_EQ(ega.SetTextColumns(c.columns), c.ok);
    EXPECT_EQ(ega.CurrentDisplay(), c.after);
    if (c.after == Display::Text) {
      EXPECT_EQ(ega.TextChar(1, 1), 'Q');
    } else {
      EXPECT_EQ(ega.GetPixel(100, 100), c.cleared ? 0 : 6);
      EXPECT_EQ(ega.TextColumns(), c.after == Display::Title ? 40 : 80);
    }
    if (c.cleared) {
      EXPECT_EQ(ega.Palette(), Ega::DefaultPalette(Display::Title));
    }
  }
}

// The low three bits give blue, green and red at 0xAA, the next three the same colours at 0x55,
// and the two parts add up. So 20 is 16 + 4: red 0xAA and green 0x55, which is brown.
TEST(EgaPalette, EgaColoursDecodeTheRgbrgbBits) {
  struct Case {
    int colour;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {2, {0x00, 0xAA, 0x00}},
      {4, {0xAA, 0x00, 0x00}},  {8, {0x00, 0x00, 0x55}},  {16, {0x00, 0x55, 0x00}},
      {32, {0x55, 0x00, 0x00}}, {7, {0xAA, 0xAA, 0xAA}},  {20, {0xAA, 0x55, 0x00}},
      {56, {0x55, 0x55, 0x55}}, {57, {0x55, 0x55, 0xFF}}, {62, {0xFF, 0xFF, 0x55}},
      {63, {0xFF, 0xFF, 0xFF}}, {9, {0x00, 0x00, 0xFF}},  {36, {0xFF, 0x00, 0x00}},
      {42, {0x55, 0xAA, 0x55}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ega::EgaRgb(c.colour), c.rgb) << c.colour;
    EXPECT_EQ(Ega::DisplayRgb(Display::Play, c.colour), c.rgb) << c.colour;
    EXPECT_EQ(Ega::DisplayRgb(Display::Text, c.colour), c.rgb) << c.colour;
  }
}

// Here bit 16 adds 0x55 to all three colours, and bits 8 and 32 count for nothing: 62 is 32 + 8 +
// 22 and looks like 22. Value 6 is the exception, with green halved to make brown instead of dark
// yellow.
TEST(EgaPalette, TheTitleDisplayDecodesTheCgaWay) {
  struct Case {
    int value;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {4, {0xAA, 0x00, 0x00}},
      {6, {0xAA, 0x55, 0x00}},  {7, {0xAA, 0xAA, 0xAA}},  {16, {0x55, 0x55, 0x55}},
      {17, {0x55, 0x55, 0xFF}}, {22, {0xFF, 0xFF, 0x55}}, {23, {0xFF, 0xFF, 0xFF}},
      {8, {0x00, 0x00, 0x00}},  {32, {0x00, 0x00, 0x00}}, {62, {0xFF, 0xFF, 0x55}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ega::DisplayRgb(Display::Title, c.value), c.rgb) << c.value;
  }
  // The default title palette shows the sixteen CGA colours.
  const std::array<int, 16> defaults = Ega::DefaultPalette(Display::Title);
  const std::array<int, 16> cga = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
  EXPECT_EQ(defaults, cga);
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Title, 0, 0));
  ASSERT_TRUE(ega.SetPixel(5, 5, 6));
  // A pixel holds a palette index, not a colour value: index 14 leads to value 22, which is bright
  // yellow.
  ASSERT_TRUE(ega.SetPixel(6, 5, 14));
  EXPECT_EQ(RenderedAt(ega, 5, 5), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(RenderedAt(ega, 6, 5), (Rgb{0xFF, 0xFF, 0x55}));
}

TEST(EgaPalette, SetPaletteLeavesMinusOneEntriesAndBackgroundSetsIndexZero) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  // Index 6 holds 20 because plain 6 would decode to dark yellow; the upper eight entries are the
  // lower colours with all three 0x55 bits added.
  const std::array<int, 16> defaults = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(ega.Palette(), defaults);
  ASSERT_TRUE(ega.SetPixel(1, 1, 6));
  EXPECT_EQ(RenderedAt(ega, 1, 1), (Rgb{0xAA, 0x55, 0x00}));  // brown

  PaletteTable table{};
  table.fill(-1);
  table[6] = 36;
  // Zero is a real colour and must be stored; only -1 leaves an entry alone.
  table[15] = 0;
  table[16] = 7;  // index 16 is not a palette entry
  ega.SetPalette(table);
  std::array<int, 16> expected = defaults;
  expected[6] = 36;
  expected[15] = 0;
  EXPECT_EQ(ega.Palette(), expected);
  // The pixel was drawn before the palette changed, yet it takes the new colour, since the palette
  // is applied when the picture is rendered.
  EXPECT_EQ(RenderedAt(ega, 1, 1), Ega::EgaRgb(36));

  // In graphics the background colour is palette index 0.
  ega.SetColour(15, 1);
  EXPECT_EQ(ega.Palette()[0], 1);
  // Nothing was drawn at (2, 2), so it holds index 0 and follows the background.
  EXPECT_EQ(RenderedAt(ega, 2, 2), Ega::EgaRgb(1));
  ega.SetColour(14, 0);
  EXPECT_EQ(ega.Palette()[0], 0);
  EXPECT_EQ(ega.Foreground(), 14);
  // And a display switch brings the defaults back.
  ASSERT_TRUE(ega.SetDisplay(Display::Text, 0, 0));
  // The way through the text display is needed: asking for play while in play would only set pages
  // and keep the changed palette.
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  EXPECT_EQ(ega.Palette(), defaults);
}

}  // namespace
