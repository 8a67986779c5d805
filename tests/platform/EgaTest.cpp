// The emulated card's pixels: image blocks, lines, boxes, fills and the screen edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ega.h"

namespace {

// A fresh card in the play display, drawing on page 0 and showing page 0.
Ega PlayCard() {
  // The check below is EXPECT_TRUE because the ASSERT macros leave the function with a plain
  // return, which a function that returns a card cannot use. A failure is therefore recorded but
  // the card is still handed back.
  Ega ega;
  EXPECT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  return ega;
}

// Pixels are stored row by row, so x,y sits at index y * Width() + x; XorTwiceRestoresWhatWasUnder
// relies on this order to look up single pixels. The page is passed explicitly and read with
// PagePixel, so the result does not depend on which page is being drawn on.
std::vector<int> Snapshot(const Ega& ega, int page) {
  std::vector<int> pixels;
  pixels.reserve(static_cast<std::size_t>(ega.Width()) * ega.Height());
  for (int y = 0; y < ega.Height(); ++y) {
    for (int x = 0; x < ega.Width(); ++x) pixels.push_back(ega.PagePixel(page, x, y));
  }
  return pixels;
}

// Fills a rectangle of the drawing page with a fixed scramble of all 16 colours.
void Scramble(Ega& ega, int x0, int y0, int w, int h, std::uint32_t seed) {
  // The same seed gives the same pixels on each run. The unsigned arithmetic wraps at 32 bits by
  // definition, and the top four bits of the state give a colour from 0 to 15. A failed ASSERT in
  // here ends this helper, not the test that called it.
  std::uint32_t s = seed;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      s = s * 1664525u + 1013904223u;
      ASSERT_TRUE(ega.SetPixel(x, y, static_cast<int>(s >> 28)));
    }
  }
}

// The size of a block of w x h pixels: header, then 4 planes of ceil(w / 8) bytes per row.
std::size_t BlockSize(int w, int h) { return 4 + static_cast<std::size_t>(h) * 4 * ((w + 7) / 8); }

// ---- Image blocks --------------------------------------------------------------------------

// A 10 x 2 pattern placed off the byte grid, with a colour-15 pixel just right of it that
// must not leak into the padding bits. Expected bytes worked out by hand from the pixels:
//   row 0: 0 1 2 3 4 5 6 7 8 9      row 1: 15 0 0 0 0 0 0 0 0 6
const std::vector<std::uint8_t> kPatternBlock = {
    0x0A, 0x00, 0x02, 0x00,                          // width 10, height 2
    0x55, 0x40, 0x33, 0x00, 0x0F, 0x00, 0x00, 0xC0,  // row 0, planes 0-3
    0x80, 0x00, 0x80, 0x40, 0x80, 0x40, 0x80, 0x00,  // row 1, planes 0-3
};
// These are the pixels of kPatternBlock in unpacked form. Plane 0 of this row takes bit 0 of each
// colour, 0 1 0 1 0 1 0 1 and then 0 1, which packs from the left into 0x55 0x40. Plane 3 is set
// for colours 8 and 9 alone, giving 0x00 0xC0.
constexpr int kPatternRow0[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Colour 15 sets the leftmost bit in all four planes, hence 0x80 four times. Colour 6 is binary
// 0110, so the tenth pixel adds 0x40 to the second byte of planes 1 and 2 and leaves planes 0 and
// 3 at zero.
constexpr int kPatternRow1[10] = {15, 0, 0, 0, 0, 0, 0, 0, 0, 6};

TEST(EgaBlock, CaptureWritesThePlanarLayoutByteForByte) {
  Ega ega = PlayCard();
  // 13 is not a multiple of 8, so the block's first pixel has to be moved to the top bit of its
  // byte. A capture that took bytes straight from an 8-pixel grid would not match.
  const int x0 = 13, y0 = 7;
  for (int x = 0; x < 10; ++x) {
    ASSERT_TRUE(ega.SetPixel(x0 + x, y0, kPatternRow0[x]));
    ASSERT_TRUE(ega.SetPixel(x0 + x, y0 + 1, kPatternRow1[x]));
  }
  // Neighbours all round in colour 15: none of them may show up in the block.
  for (int x = x0 - 1; x <= x0 + 10; ++x) {
    ASSERT_TRUE(ega.SetPixel(x, y0 - 1, 15));
    ASSERT_TRUE(ega.SetPixel(x, y0 + 2, 15));
  }
  // The loop above covered the rows over and under the pattern, corners included; these three
  // pixels close the ring, with one on the left and one to the right of each row.
  ASSERT_TRUE(ega.SetPixel(x0 - 1, y0, 15));
  ASSERT_TRUE(ega.SetPixel(x0 + 10, y0, 15));
  ASSERT_TRUE(ega.SetPixel(x0 + 10, y0 + 1, 15));

  ImageBlock block;
  // Both corners belong to the block, so x0 to x0 + 9 is 10 pixels wide and y0 to y0 + 1 is 2
  // high.
  ASSERT_TRUE(ega.CaptureBlock(x0, y0, x0 + 9, y0 + 1, block));
  EXPECT_EQ(block, kPatternBlock);
  // The corners may come in either order.
  ImageBlock reversed;
  ASSERT_TRUE(ega.CaptureBlock(x0 + 9, y0 + 1, x0, y0, reversed));
  EXPECT_EQ(reversed, kPatternBlock);
}

// The bytes come from the hand-made constant instead of a capture, so a layout mistake shared by
// CaptureBlock and PutBlock cannot cancel itself out here.
TEST(EgaBlock, PutReadsThePlanarLayout) {
  Ega ega = PlayCard();
  ASSERT_TRUE(ega.PutBlock(101, 50, kPatternBlock, PutMode::Copy));
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(ega.GetPixel(101 + x, 50), kPatternRow0[x]) << "x " << x;
    EXPECT_EQ(ega.GetPixel(101 + x, 51), kPatternRow1[x]) << "x " << x;
  }
  // The block covers x 101 to 110 and y 50 to 51, so these are the first pixels outside it on the
  // right, on the left and below.
  EXPECT_EQ(ega.GetPixel(111, 50), 0);
  EXPECT_EQ(ega.GetPixel(100, 50), 0);
  EXPECT_EQ(ega.GetPixel(101, 52), 0);
}

TEST(EgaBlock, SizeFollowsTheFormulaAndTheHeaderHoldsTheSize) {
  struct Case {
    int w, h;
    std::size_t bytes;  // 4 + h * 4 * ceil(w / 8), by hand
  };
  // For 17 x 21 a row needs 3 bytes per plane, so 21 * 4 * 3 + 4 = 256. The widths 8 and 9 sit on
  // either side of a byte boundary: 4 + 4 * 1 = 8 and 4 + 4 * 2 = 12. The last case is the entire
  // play screen.
  const Case cases[] = {
      {1, 1, 8},     {8, 1, 8},       {9, 1, 12},    {16, 3, 28},   {17, 21, 256},
      {32, 42, 676}, {51, 100, 2804}, {300, 2, 308}, {640, 1, 324}, {640, 350, 112004},
  };
  Ega ega = PlayCard();
  for (const Case& c : cases) {
    SCOPED_TRACE("w " + std::to_string(c.w) + " h " + std::to_string(c.h));
    // The helper is checked against the hand-worked size first, so that a mismatch points at the
    // formula and not at the card.
    ASSERT_EQ(BlockSize(c.w, c.h), c.bytes);
    ImageBlock block;
    ASSERT_TRUE(ega.CaptureBlock(0, 0, c.w - 1, c.h - 1, block));
    ASSERT_EQ(block.size(), c.bytes);
    // Width and height are stored low byte first. The shift binds tighter than the OR, and the
    // bytes are widened to int before shifting: 640 is stored as 0x80 0x02 and comes back as 128 +
    // 512.
    EXPECT_EQ(block[0] | block[1] << 8, c.w);
    EXPECT_EQ(block[2] | block[3] << 8, c.h);
  }
}

TEST(EgaBlock, CaptureThenCopyReproducesThePixelsElsewhere) {
  Ega ega = PlayCard();
  Scramble(ega, 3, 5, 37, 19, 7);
  ImageBlock block;
  // The scramble is 37 x 19 from 3,5, so its last pixel is 39,23. At 37 pixels, the last byte of
  // each plane row carries 3 padding bits. The source starts 3 pixels into a group of eight and
  // the target at 405 starts 5 in, so the two are aligned differently.
  ASSERT_TRUE(ega.CaptureBlock(3, 5, 39, 23, block));
  ASSERT_TRUE(ega.PutBlock(405, 211, block, PutMode::Copy));
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 37; ++x) {
      ASSERT_EQ(ega.GetPixel(405 + x, 211 + y), ega.GetPixel(3 + x, 5 + y)) << x << "," << y;
    }
  }
  // 404 is just left of the copy and 442, which is 405 + 37, just right of it.
  EXPECT_EQ(ega.GetPixel(404, 211), 0);
  EXPECT_EQ(ega.GetPixel(442, 211), 0);
}

TEST(EgaBlock, CopyAndXorCombineEveryPlane) {
  struct Case {
    int under, sprite;
    PutMode mode;
    int expected;
  };
  // The results follow from the bits of the colours: 10 is 1010 and 5 is 0101, so XOR gives 1111
  // or 15, while 6 XOR 3 is 0110 with 0011, giving 0101 or 5. Sprite colour 0 shows the difference
  // between the modes: Copy paints it over what was there, XOR leaves the pixel alone.
  const Case cases[] = {
      {15, 0, PutMode::Copy, 0}, {10, 5, PutMode::Copy, 5}, {0, 9, PutMode::Copy, 9},
      {10, 5, PutMode::Xor, 15}, {15, 1, PutMode::Xor, 14}, {8, 8, PutMode::Xor, 0},
      {0, 9, PutMode::Xor, 9},   {6, 3, PutMode::Xor, 5},   {12, 0, PutMode::Xor, 12},
      {4, 6, PutMode::Xor, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.under) + (c.mode == PutMode::Xor ? " xor " : " copy ") +
                 std::to_string(c.sprite));
    Ega ega = PlayCard();
    // A box just two rows high is all outline, so DrawBox paints the complete 9 x 2 area in one
    // colour. A taller one would leave a hollow middle. The same holds for the background box
    // further down.
    ASSERT_TRUE(ega.DrawBox(200, 100, 208, 101, c.sprite));  // 9 x 2, all one colour
    ImageBlock block;
    ASSERT_TRUE(ega.CaptureBlock(200, 100, 208, 101, block));
    ASSERT_TRUE(ega.DrawBox(7, 9, 15, 10, c.under));
    // The target spans x 7 to 15, which crosses from one group of eight pixels into the next.
    ASSERT_TRUE(ega.PutBlock(7, 9, block, c.mode));
    for (int y = 9; y <= 10; ++y) {
      for (int x = 7; x <= 15; ++x) EXPECT_EQ(ega.GetPixel(x, y), c.expected) << x << "," << y;
    }
  }
}

TEST(EgaBlock, XorTwiceRestoresWhatWasUnder) {
  Ega ega = PlayCard();
  Scramble(ega, 0, 0, 60, 40, 1);     // the sprite
  Scramble(ega, 100, 60, 70, 50, 2);  // the scene it moves over
  ImageBlock sprite;
  ASSERT_TRUE(ega.CaptureBlock(0, 0, 59, 39, sprite));
  const std::vector<int> before = Snapshot(ega, 0);
  // The sprite lands on x 105 to 164 and y 63 to 102, wholly within the scrambled scene and clear
  // of its own source at 0,0. That is why the loop below can still read the sprite's colours from
  // the screen.
  ASSERT_TRUE(ega.PutBlock(105, 63, sprite, PutMode::Xor));
  // Once: every pixel is scene ^ sprite.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      // The index follows the order of Snapshot on a screen 640 wide; 63 + y and 105 + x are the
      // screen position of sprite pixel x,y.
      const int scene = before[static_cast<std::size_t>(63 + y) * 640 + 105 + x];
      ASSERT_EQ(ega.GetPixel(105 + x, 63 + y), scene ^ ega.GetPixel(x, y));
    }
  }
  ASSERT_TRUE(ega.PutBlock(105, 63, sprite, PutMode::Xor));
  // (scene ^ sprite) ^ sprite is scene again. Comparing the complete page also catches pixels
  // changed outside the sprite's rectangle.
  EXPECT_EQ(Snapshot(ega, 0), before);
}

TEST(EgaBlock, MalformedOrMisplacedBlocksFailAndDrawNothing) {
  const ImageBlock tenByTwo = kPatternBlock;
  ImageBlock cutShort = kPatternBlock;
  // A 10 x 2 block takes 4 + 2 * 4 * 2 = 20 bytes. With 19 the header is intact and still promises
  // two rows, but the last plane of the second row is incomplete.
  cutShort.pop_back();
  struct Case {
    std::string name;
    ImageBlock block;
    int x, y;
  };
  // The near misses are off by a single pixel: from x 631 a block 10 wide would end at 640, and
  // from y 349 one 2 high would end at 350, each one past the last valid coordinate. Blocks are
  // refused whole, not clipped.
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"shorter than its header", {0x0A, 0x00, 0x02}, 0, 0},
      {"one byte short of its rows", cutShort, 0, 0},
      {"past the right edge", tenByTwo, 631, 0},
      {"past the bottom edge", tenByTwo, 0, 349},
      {"left of the screen", tenByTwo, -1, 0},
      {"above the screen", tenByTwo, 0, -1},
      {"far away", tenByTwo, 5000, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ega ega = PlayCard();
    // With mixed colours in the lower right and upper left corners, a partly drawn block changes
    // pixels there even where the block itself holds colour 0.
    Scramble(ega, 620, 330, 20, 20, 3);
    Scramble(ega, 0, 0, 20, 20, 4);
    const std::vector<int> before = Snapshot(ega, 0);
    // The counter is read after the scrambles, because drawing on the shown page advances it.
    const std::uint64_t generation = ega.Generation();
    // Both modes run on the same card without a reset, which works because neither attempt may
    // leave a trace.
    for (const PutMode mode : {PutMode::Copy, PutMode::Xor}) {
      EXPECT_FALSE(ega.PutBlock(c.x, c.y, c.block, mode));
    }
    EXPECT_EQ(Snapshot(ega, 0), before);
    EXPECT_EQ(ega.Generation(), generation);
  }
  // Right up against the corner is still on the screen.
  Ega ega = PlayCard();
  // 630 + 9 = 639 and 348 + 1 = 349, the last column and row. The pixels checked are the last of
  // each pattern row, 9 and 6.
  EXPECT_TRUE(ega.PutBlock(630, 348, tenByTwo, PutMode::Copy));
  EXPECT_EQ(ega.GetPixel(639, 348), 9);
  EXPECT_EQ(ega.GetPixel(639, 349), 6);
}

TEST(EgaBlock, CaptureAndPutWorkOnTheDrawingPageOnly) {
  Ega ega;
  // The second argument is the page that drawing goes to and the third is the page shown, so this
  // card draws out of sight on page 1.
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 1, 0));
  ASSERT_TRUE(ega.SetPixel(20, 20, 11));
  EXPECT_EQ(ega.PagePixel(1, 20, 20), 11);
  EXPECT_EQ(ega.PagePixel(0, 20, 20), 0);
  ImageBlock block;
  // Equal corners make a block of one pixel. It is taken while page 1 is the drawing page, so it
  // must hold colour 11; page 0 has colour 0 at that spot.
  ASSERT_TRUE(ega.CaptureBlock(20, 20, 20, 20, block));
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  ASSERT_TRUE(ega.PutBlock(30, 30, block, PutMode::Copy));
  EXPECT_EQ(ega.PagePixel(0, 30, 30), 11);
  EXPECT_EQ(ega.PagePixel(1, 30, 30), 0);
  EXPECT_EQ(ega.PagePixel(1, 20, 20), 11);  // the same display keeps its pages
}

// ---- Edges of the screen -------------------------------------------------------------------

TEST(EgaEdges, DrawingOrReadingPastAnEdgeFailsAndDrawsNothing) {
  // This is a valid 1 x 1 block in colour 15, with the top bit set in each of the four planes. In
  // the cases below it is therefore the position or the display that makes PutBlock fail, not the
  // data.
  ImageBlock oneByOne = {1, 0, 1, 0, 0x80, 0x80, 0x80, 0x80};
  struct Case {
    std::string name;
    Display display;
    // The type is std::function because some of the lambdas capture the block, and a capturing
    // lambda does not convert to a plain function pointer.
    std::function<bool(Ega&)> op;
  };
  const Case cases[] = {
      {"line from left of the screen", Display::Play,
       [](Ega& e) { return e.DrawLine(-1, 0, 10, 0, 15); }},
      {"line to past the right edge", Display::Play,
       [](Ega& e) { return e.DrawLine(0, 5, 640, 5, 15); }},
      {"line to past the bottom", Display::Play,
       [](Ega& e) { return e.DrawLine(3, 3, 3, 350, 15); }},
      {"box past the right edge", Display::Play,
       [](Ega& e) { return e.DrawBox(600, 300, 640, 349, 15); }},
      {"box above the screen", Display::Play, [](Ega& e) { return e.DrawBox(10, -5, 20, 20, 15); }},
      {"pixel right of the screen", Display::Play, [](Ega& e) { return e.SetPixel(640, 0, 15); }},
      {"pixel below the screen", Display::Play, [](Ega& e) { return e.SetPixel(0, 350, 15); }},
      {"pixel at -1,-1", Display::Play, [](Ega& e) { return e.SetPixel(-1, -1, 15); }},
      {"fill seeded outside", Display::Play, [](Ega& e) { return e.FloodFill(640, 10, 4, 15); }},
      {"capture past the edge", Display::Play,
       [](Ega& e) {
         ImageBlock b;
         return e.CaptureBlock(0, 0, 640, 10, b);
       }},
      {"put past the corner", Display::Play,
       [oneByOne](Ega& e) { return e.PutBlock(640, 350, oneByOne, PutMode::Copy); }},
      {"pixel at 320 in the title display", Display::Title,
       [](Ega& e) { return e.SetPixel(320, 0, 15); }},
      {"line to y 200 in the title display", Display::Title,
       [](Ega& e) { return e.DrawLine(0, 0, 100, 200, 15); }},
      {"fill at 0,200 in the title display", Display::Title,
       [](Ega& e) { return e.FloodFill(0, 200, 4, 15); }},
      {"put in the text display", Display::Text,
       [oneByOne](Ega& e) { return e.PutBlock(0, 0, oneByOne, PutMode::Copy); }},
      {"pixel in the text display", Display::Text, [](Ega& e) { return e.SetPixel(0, 0, 1); }},
      {"colour 16", Display::Play, [](Ega& e) { return e.SetPixel(5, 5, 16); }},
      {"line in colour -1", Display::Play, [](Ega& e) { return e.DrawLine(1, 1, 9, 9, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ega ega;
    ASSERT_TRUE(ega.SetDisplay(c.display, 0, 0));
    // The text display refuses SetPixel, as one of the cases above states, so scrambling it would
    // fail the ASSERT inside the helper.
    if (c.display != Display::Text) Scramble(ega, 0, 0, 30, 30, 5);
    const std::vector<int> before = Snapshot(ega, 0);
    const std::uint64_t generation = ega.Generation();
    // Each operation reports failure by its return value. The checks after it make sure that
    // nothing was drawn before the error was noticed, such as the valid first part of a line that
    // leaves the screen.
    EXPECT_FALSE(c.op(ega));
    EXPECT_EQ(Snapshot(ega, 0), before);
    EXPECT_EQ(ega.Generation(), generation);
  }
  // The last pixel on each side is on the screen; reading past it gives -1.
  Ega ega = PlayCard();
  EXPECT_TRUE(ega.SetPixel(639, 349, 3));
  EXPECT_EQ(ega.GetPixel(639, 349), 3);
  EXPECT_EQ(ega.GetPixel(640, 349), -1);
  EXPECT_EQ(ega.GetPixel(0, -1), -1);
  // The title display is 320 x 200, so the limits move with the display: x 320 was valid a moment
  // ago and now reads as -1.
  ASSERT_TRUE(ega.SetDisplay(Display::Title, 0, 0));
  EXPECT_TRUE(ega.SetPixel(319, 199, 3));
  EXPECT_EQ(ega.GetPixel(320, 199), -1);
}

// ---- Lines and boxes -----------------------------------------------------------------------

TEST(EgaLines, LinesAreSolidAndIncludeBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The cases mix directions and slopes: right to left, vertical, exactly diagonal, corner to
  // corner, steep, shallow, and one line that is a single point.
  const Case cases[] = {
      {5, 5, 1, 5},     {3, 0, 3, 12},   {0, 0, 9, 9},     {0, 0, 639, 349},     {20, 7, 2, 1},
      {50, 50, 50, 50}, {10, 40, 13, 1}, {639, 0, 0, 349}, {100, 100, 117, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) +
                 "," + std::to_string(c.y2));
    Ega ega = PlayCard();
    ASSERT_TRUE(ega.DrawLine(c.x1, c.y1, c.x2, c.y2, 13));
    EXPECT_EQ(ega.GetPixel(c.x1, c.y1), 13);
    EXPECT_EQ(ega.GetPixel(c.x2, c.y2), 13);
    // One pixel per step along the major axis, in every column (or row) between the ends,
    // and each within half a pixel of the ideal line.
    const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    // The major axis is the one with the larger distance. On an exact diagonal such as 0,0 to 9,9
    // both are equal and x is taken; either would do, as the line then has one pixel per column
    // and one per row.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = alongX ? std::abs(dx) : std::abs(dy);
    // The entire screen is counted, so a stray pixel anywhere shows up. From 0,0 to 639,349 there
    // are 639 steps and therefore 640 lit pixels, since both ends count.
    int lit = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) lit += ega.GetPixel(x, y) == 13;
    }
    EXPECT_EQ(lit, steps + 1);
    // The walk starts at the first end and may run backwards. For 20,7 to 2,1 the sign is -1 and
    // there are 18 steps; at i = 9 the major coordinate is 11 and the ideal y is 7 - 6 * 9 / 18 =
    // 4.
    const int sign = (alongX ? dx : dy) >= 0 ? 1 : -1;
    for (int i = 0; i <= steps; ++i) {
      const int major = (alongX ? c.x1 : c.y1) + i * sign;
      // A line of one point has no steps, so its ideal position is taken directly instead of
      // dividing by zero.
      const double ideal = steps == 0 ? (alongX ? c.y1 : c.x1)
                                      : (alongX ? c.y1 + dy * static_cast<double>(i) / steps
                                                : c.x1 + dx * static_cast<double>(i) / steps);
      int count = 0;
      // The column or row is searched from edge to edge, not just near the ideal position, so that
      // a count of 1 rules out both a gap and a doubled pixel.
      for (int minor = 0; minor < (alongX ? 350 : 640); ++minor) {
        const int x = alongX ? major : minor, y = alongX ? minor : major;
        if (ega.GetPixel(x, y) != 13) continue;
        ++count;
        // Half a pixel is the furthest a correctly rounded line can stray; the 1e-9 absorbs
        // rounding in the double arithmetic.
        EXPECT_LE(std::abs(minor - ideal), 0.5 + 1e-9) << x << "," << y;
      }
      EXPECT_EQ(count, 1) << "step " << i;
    }
  }
}

TEST(EgaLines, BoxesAreOutlinesWithTheirCorners) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Besides ordinary boxes there is one only two pixels wide, which has no interior, one flattened
  // to a vertical line, one with its corners in reverse order and one that is a single pixel.
  const Case cases[] = {{20, 6, 620, 342}, {171, 48, 172, 76}, {10, 10, 10, 30},
                        {0, 0, 639, 349},  {50, 40, 30, 20},   {7, 7, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) +
                 "," + std::to_string(c.y2));
    Ega ega = PlayCard();
    ASSERT_TRUE(ega.DrawBox(c.x1, c.y1, c.x2, c.y2, 7));
    // The corners are sorted here because the expected picture is the same whichever way round
    // they were given.
    const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
    const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        const bool edge = inside && (x == left || x == right || y == top || y == bottom);
        // ASSERT stops at the first wrong pixel; with EXPECT a badly drawn box could report up to
        // 224,000 failures.
        ASSERT_EQ(ega.GetPixel(x, y), edge ? 7 : 0) << x << "," << y;
      }
    }
  }
}

// ---- Flood fill ----------------------------------------------------------------------------

TEST(EgaFill, FillBoundedByColour15StaysInside) {
  Ega ega = PlayCard();
  // The frame occupies x 100 and 200 and y 100 and 150, so the inside runs from 101,101 to
  // 199,149.
  ASSERT_TRUE(ega.DrawBox(100, 100, 200, 150, 15));
  // Stray pixels inside and outside, and a line of the fill colour across the inside that
  // the fill must pass over to reach the right half.
  ASSERT_TRUE(ega.SetPixel(120, 120, 3));
  ASSERT_TRUE(ega.SetPixel(99, 120, 3));
  // The line spans y 101 to 149, the full height of the inside, so there is no way round it. A
  // fill that took its own colour for ground already covered would never get past x 150.
  ASSERT_TRUE(ega.DrawLine(150, 101, 150, 149, 4));
  // The arguments are the seed, the fill colour 4 and the border colour 15. Anything that is not
  // colour 15 gets replaced, which is why the stray pixel of colour 3 at 120,120 must turn into 4.
  ASSERT_TRUE(ega.FloodFill(110, 125, 4, 15));
  // The window reaches 10 pixels beyond the frame on each side, so a leak shows up as colour 4
  // where 0 is expected. The outer stray at 99,120 must keep its 3.
  for (int y = 90; y <= 160; ++y) {
    for (int x = 90; x <= 210; ++x) {
      const bool inside = x > 100 && x < 200 && y > 100 && y < 150;
      const bool frame = !inside && x >= 100 && x <= 200 && y >= 100 && y <= 150;
      const int expected = inside ? 4 : frame ? 15 : (x == 99 && y == 120) ? 3 : 0;
      ASSERT_EQ(ega.GetPixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(EgaFill, FillLeaksThroughAGapInTheBorder) {
  Ega ega = PlayCard();
  ASSERT_TRUE(ega.DrawBox(100, 100, 200, 150, 15));
  ASSERT_TRUE(ega.SetPixel(200, 130, 0));  // one missing pixel on the right side
  ASSERT_TRUE(ega.FloodFill(110, 125, 4, 15));
  EXPECT_EQ(ega.GetPixel(150, 125), 4);
  EXPECT_EQ(ega.GetPixel(200, 130), 4);
  // Opposite corners of the screen show that the fill spread everywhere once it was out, while the
  // border pixel directly above the gap has to survive.
  EXPECT_EQ(ega.GetPixel(0, 0), 4);
  EXPECT_EQ(ega.GetPixel(639, 349), 4);
  EXPECT_EQ(ega.GetPixel(200, 129), 15);
}

TEST(EgaFill, DiagonalStepsInTheBorderHoldTheFill) {
  // A diamond drawn with lines has only corner-to-corner contacts between its border pixels;
  // the fill moves up, down, left and right, so it must stay inside.
  Ega ega = PlayCard();
  // Each side moves one pixel across for one pixel down or up, so neighbouring border pixels touch
  // by their corners. A fill that also moved diagonally would slip between them.
  ASSERT_TRUE(ega.DrawLine(300, 100, 360, 160, 15));
  ASSERT_TRUE(ega.DrawLine(360, 160, 300, 220, 15));
  ASSERT_TRUE(ega.DrawLine(300, 220, 240, 160, 15));
  ASSERT_TRUE(ega.DrawLine(240, 160, 300, 100, 15));
  ASSERT_TRUE(ega.FloodFill(300, 160, 2, 15));
  EXPECT_EQ(ega.GetPixel(300, 160), 2);
  EXPECT_EQ(ega.GetPixel(300, 101), 2);
  EXPECT_EQ(ega.GetPixel(0, 0), 0);
  // This point is 30 across and 40 up from the centre, 70 in total, while the border lies where
  // the two distances add up to 60.
  EXPECT_EQ(ega.GetPixel(330, 120), 0);  // just outside the upper right side
  int filled = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (ega.GetPixel(x, y) != 2) continue;
      ++filled;
      ASSERT_LT(std::abs(x - 300) + std::abs(y - 160), 60) << x << "," << y;
    }
  }
  // The diamond's inside holds 2 * 59 * 60 + 1 = 7081 pixels. The limit is well below that and
  // merely rules out a fill that gave up early; the loop above has already shown that none of it
  // lies on or beyond the border.
  EXPECT_GT(filled, 3000);
}

TEST(EgaFill, WholeScreenFills) {
  struct Case {
    std::string name;
    std::function<void(Ega&)> draw;
  };
  const Case cases[] = {
      {"empty screen", [](Ega&) {}},
      {"frame only", [](Ega& e) { e.DrawBox(0, 0, 639, 349, 15); }},
      // A serpentine: walls from alternate edges make one path of ~100 000 pixels through
      // the whole screen, the worst case for a fill that recurses.
      {"serpentine",
       [](Ega& e) {
         // Wall x 2 leaves its gap at y 349 and wall x 4 leaves one at y 0, and so on in turn. The
         // fill has to run the full height of a corridor before it can enter the next.
         for (int x = 2; x < 638; x += 2) {
           if ((x / 2) % 2) {
             e.DrawLine(x, 0, x, 348, 15);
           } else {
             e.DrawLine(x, 1, x, 349, 15);
           }
         }
       }},
      {"horizontal serpentine",
       [](Ega& e) {
         // This is the same maze turned on its side: wall y 2 is open at x 639 and wall y 4 at x
         // 0. It makes the fill travel along rows, which suits a row-based fill differently from
         // the upright version.
         for (int y = 2; y < 348; y += 2) {
           if ((y / 2) % 2) {
             e.DrawLine(0, y, 638, y, 15);
           } else {
             e.DrawLine(1, y, 639, y, 15);
           }
         }
       }},
      {"checkerboard of colours",
       [](Ega& e) {
         for (int y = 0; y < 350; ++y) {
           // The remainder is at most 14, so the border colour 15 never occurs and nothing stops
           // the fill. Some pixels already have the fill colour 9 and have to be passed over.
           for (int x = 0; x < 640; ++x) e.SetPixel(x, y, (x + y) % 15);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ega ega = PlayCard();
    c.draw(ega);
    const std::vector<int> before = Snapshot(ega, 0);
    // Both serpentines have their walls on even coordinates from 2 upwards, so 1,1 is open ground
    // in each of them.
    const int seedX = c.name == "frame only" ? 320 : 1, seedY = c.name == "frame only" ? 175 : 1;
    ASSERT_TRUE(ega.FloodFill(seedX, seedY, 9, 15));
    const std::vector<int> after = Snapshot(ega, 0);
    for (std::size_t i = 0; i < after.size(); ++i) {
      // The pixels of the border colour must be unchanged and the rest must be 9, which also
      // proves that the far end of each maze was reached.
      ASSERT_EQ(after[i], before[i] == 15 ? 15 : 9) << "pixel " << i;
    }
  }
}

TEST(EgaFill, SeedAndFillColourCases) {
  // A seed on the border colour does nothing; a fill colour equal to the border turns the
  // whole inside into border; another page is never touched.
  Ega ega = PlayCard();
  ASSERT_TRUE(ega.DrawBox(310, 42, 345, 340, 1));
  // 34 x 297 from 311,43 ends at 344,339, which covers the inside of the box exactly and leaves
  // its outline intact.
  Scramble(ega, 311, 43, 34, 297, 9);
  for (int y = 43; y < 340; ++y) {
    for (int x = 311; x < 345; ++x) {
      // Colour 1 is the border colour here, so scrambled pixels that happened to get it would act
      // as extra walls and could shut off parts of the inside. They become 7.
      if (ega.GetPixel(x, y) == 1) {
        ASSERT_TRUE(ega.SetPixel(x, y, 7));
      }
    }
  }
  // The reference picture and counter are taken once the setup is complete. The fill that follows
  // returns true although it changes nothing, so success must not be read as a sign that something
  // was drawn.
  std::vector<int> before = Snapshot(ega, 0);
  const std::uint64_t generation = ega.Generation();
  ASSERT_TRUE(ega.FloodFill(310, 50, 4, 1));  // on the border itself
  EXPECT_EQ(Snapshot(ega, 0), before);
  EXPECT_EQ(ega.Generation(), generation);

  // With fill and border both 1, the pixels already filled look like walls to the rest of the
  // fill. It must still get through the mixed colours to every pixel inside.
  ASSERT_TRUE(ega.FloodFill(312, 50, 1, 1));
  for (int y = 42; y <= 340; ++y) {
    for (int x = 310; x <= 345; ++x) ASSERT_EQ(ega.GetPixel(x, y), 1) << x << "," << y;
  }
  EXPECT_EQ(ega.GetPixel(309, 50), 0);
  EXPECT_EQ(ega.PagePixel(1, 312, 50), 0);
}

// ---- What the presentation sees -----------------------------------------------------------

TEST(EgaGeneration, ChangesToTheShownPictureAreCounted) {
  struct Case {
    std::string name;
    std::function<void(Ega&)> op;
    bool bumps;
  };
  PaletteTable blue{};
  // In a palette table -1 leaves an entry as it is. Value initialisation alone would leave zeros,
  // which would set all the entries to colour 0, so the table is filled with -1 before one entry
  // is changed.
  blue.fill(-1);
  blue[3] = 1;
  PaletteTable unchanged{};
  unchanged.fill(-1);
  // In the hidden page case SetDisplay changes just the drawing page; page 0 stays on show, so
  // neither that call nor the pixel may count as a change.
  const Case cases[] = {
      {"pixel on the shown page", [](Ega& e) { e.SetPixel(1, 1, 3); }, true},
      {"pixel on the hidden page",
       [](Ega& e) {
         e.SetDisplay(Display::Play, 1, 0);
         e.SetPixel(1, 1, 3);
       },
       false},
      {"showing the other page", [](Ega& e) { e.SetDisplay(Display::Play, 0, 1); }, true},
      {"palette entry", [blue](Ega& e) { e.SetPalette(blue); }, true},
      {"palette all -1", [unchanged](Ega& e) { e.SetPalette(unchanged); }, false},
      {"background colour", [](Ega& e) { e.SetColour(15, 1); }, true},
      {"display switch", [](Ega& e) { e.SetDisplay(Display::Title, 0, 0); }, true},
      {"clearing the shown page", [](Ega& e) { e.ClearScreen(); }, true},
      {"fill on the shown page", [](Ega& e) { e.FloodFill(5, 5, 2, 15); }, true},
      {"capture",
       [](Ega& e) {
         ImageBlock b;
         e.CaptureBlock(0, 0, 9, 9, b);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ega ega = PlayCard();
    const std::uint64_t generation = ega.Generation();
    c.op(ega);
    // The test asks whether the counter moved, not by how much, so an operation is free to advance
    // it more than once.
    EXPECT_EQ(ega.Generation() != generation, c.bumps);
  }
}

// The rows whose colours differ between two pictures of w-wide rows.
std::vector<int> DifferingRows(const std::vector<std::uint32_t>& a,
                               const std::vector<std::uint32_t>& b, int w) {
  // Both pictures must have the same size, because b is read at the positions computed from a. The
  // callers compare the sizes before they come here.
  std::vector<int> rows;
  for (std::size_t y = 0; y * w < a.size(); ++y) {
    if (!std::equal(a.begin() + y * w, a.begin() + (y + 1) * w, b.begin() + y * w)) {
      rows.push_back(static_cast<int>(y));
    }
  }
  return rows;
}

// The buffer must hold Width() * Height() values before the call, since RenderArgb is given a bare
// pointer. The blink flag selects the phase of the text cursor and is off unless asked for.
std::vector<std::uint32_t> Picture(const Ega& ega, bool blink = false) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(ega.Width()) * ega.Height());
  ega.RenderArgb(blink, argb.data());
  return argb;
}

using Runs = std::vector<std::pair<int, int>>;

// Each run is a pair of first and last row, both included, so {80, 90} stands for eleven rows.
Runs MarkedRuns(const Ega& ega) {
  Runs runs;
  ega.RowsChanged().Runs(runs);
  return runs;
}

TEST(EgaChangedRows, DrawingMarksTheRowsItDrewOnTheShownPage) {
  struct Case {
    std::string name;
    std::function<void(Ega&)> op;  // on a play card with a box at 20-30 x 40-50, marks cleared
    Runs marked;
    std::function<void(Ega&)> prepare = nullptr;  // done before the marks are cleared
  };
  PaletteTable blue{};
  blue.fill(-1);
  blue[3] = 1;
  PaletteTable unchanged{};
  unchanged.fill(-1);
  ImageBlock block;
  {
    // The block is made on a card of its own, so that preparing it leaves no pixels or marks on
    // the cards under test.
    Ega source = PlayCard();
    Scramble(source, 0, 0, 12, 5, 7);
    source.CaptureBlock(0, 0, 11, 4, block);
  }
  const Runs all{{0, 349}};
  // The expected runs are exact. A fill inside the box at y 40 to 50 marks 41 to 49, without the
  // border rows, and repeating it marks nothing. Operations that change the look of existing
  // pixels, such as a palette entry or the background, mark the whole picture although no pixel is
  // written.
  const Case cases[] = {
      {"nothing", [](Ega&) {}, {}},
      {"a pixel", [](Ega& e) { e.SetPixel(7, 100, 3); }, {{100, 100}}},
      {"a line upwards", [](Ega& e) { e.DrawLine(0, 90, 30, 80, 2); }, {{80, 90}}},
      {"a box", [](Ega& e) { e.DrawBox(5, 200, 9, 203, 2); }, {{200, 203}}},
      {"a block", [block](Ega& e) { e.PutBlock(300, 60, block, PutMode::Xor); }, {{60, 64}}},
      {"a fill inside the box", [](Ega& e) { e.FloodFill(25, 45, 4, 15); }, {{41, 49}}},
      {"the same fill again",
       [](Ega& e) { e.FloodFill(25, 45, 4, 15); },
       {},
       [](Ega& e) { e.FloodFill(25, 45, 4, 15); }},
      {"text over two rows",
       [](Ega& e) {
         // Text cells are 14 pixels high here. From row 3, column 79, the letters a and b fill the
         // row and c goes to row 4, so pixel rows 28 to 41 and 42 to 55 are marked.
         e.MoveCursor(3, 79, -1);
         e.PrintText("abc");
       },
       {{28, 55}}},
      {"a line printed at the bottom scrolls rows 1-24",
       [](Ega& e) {
         // Rows 1 to 24 cover pixel rows 0 to 335. Text row 25 does not take part in the scroll
         // and must stay unmarked.
         e.MoveCursor(24, 1, -1);
         e.PrintLine("x");
       },
       {{0, 24 * 14 - 1}}},
      {"clearing", [](Ega& e) { e.ClearScreen(); }, all},
      {"palette entry", [blue](Ega& e) { e.SetPalette(blue); }, all},
      {"palette all -1", [unchanged](Ega& e) { e.SetPalette(unchanged); }, {}},
      {"background colour", [](Ega& e) { e.SetColour(15, 1); }, all},
      {"the same background", [](Ega& e) { e.SetColour(15, 0); }, {}},
      {"showing the other page", [](Ega& e) { e.SetDisplay(Display::Play, 0, 1); }, all},
      {"drawing on the hidden page",
       [block](Ega& e) {
         e.SetDisplay(Display::Play, 1, 0);
         e.SetPixel(1, 1, 3);
         e.PutBlock(0, 0, block, PutMode::Copy);
         e.ClearScreen();
       },
       {}},
      {"the title display", [](Ega& e) { e.SetDisplay(Display::Title, 0, 0); }, {{0, 199}}},
      {"the text display", [](Ega& e) { e.SetDisplay(Display::Text, 0, 0); }, all},
      {"a capture",
       [](Ega& e) {
         ImageBlock b;
         e.CaptureBlock(0, 0, 9, 9, b);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ega ega = PlayCard();
    ega.DrawBox(20, 40, 30, 50, 15);
    if (c.prepare) c.prepare(ega);
    // The marks tell what changed since they were last cleared, so the reference picture has to be
    // taken at this same point, after the box and any preparation.
    ega.ClearChangedRows();
    const std::vector<std::uint32_t> before = Picture(ega);
    c.op(ega);
    EXPECT_EQ(MarkedRuns(ega), c.marked);
    // Every row that looks different is marked (a picture of another size is marked whole).
    const std::vector<std::uint32_t> after = Picture(ega);
    // The title picture is 320 x 200 and cannot be compared with 640 x 350 row by row; its marks
    // were already checked by the exact comparison above.
    if (after.size() != before.size()) continue;
    for (const int row : DifferingRows(before, after, ega.Width())) {
      EXPECT_TRUE(ega.RowsChanged().Marked(row)) << "row " << row;
    }
  }
}

TEST(EgaChangedRows, TheMarksCoverEveryChangedRowOfAMixedRun) {
  ImageBlock block;
  {
    Ega source = PlayCard();
    Scramble(source, 0, 0, 21, 9, 3);
    source.CaptureBlock(0, 0, 20, 8, block);
  }
  Ega ega = PlayCard();
  std::uint32_t s = 12345;
  auto next = [&s](int n) {
    // The sequence is the same on each run, so the step number in a failure message can be found
    // again. The lowest 8 bits are dropped because they repeat with short periods in a generator
    // of this kind. The result lies between 0 and n - 1.
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 8) % static_cast<std::uint32_t>(n));
  };
  // This stands for what the host has on its screen. It is replaced at each present, not at each
  // step.
  std::vector<std::uint32_t> shown = Picture(ega);
  int presents = 0;
  for (int step = 0; step < 3000; ++step) {
    // The size is read again at each step because a display switch in the previous one may have
    // changed it.
    const int w = ega.Width(), h = ega.Height();
    switch (next(12)) {
      case 0:
        ega.SetPixel(next(w), next(h), next(16));
        break;
      case 1:
        ega.DrawLine(next(w), next(h), next(w), next(h), next(16));
        break;
      case 2:
        ega.DrawBox(next(w), next(h), next(w), next(h), next(16));
        break;
      case 3:
        ega.FloodFill(next(w), next(h), next(16), next(16));
        break;
      case 4:
        // The block is 21 x 9, so the largest start is w - 22 and h - 10 and the put always fits.
        // Each limit belongs to its own argument, so the values stay in range whatever order the
        // compiler evaluates them in.
        ega.PutBlock(next(w - 21), next(h - 9), block, next(2) ? PutMode::Xor : PutMode::Copy);
        break;
      case 5:
        ega.MoveCursor(1 + next(25), 1 + next(ega.TextColumns()), next(2));
        ega.PrintText("Hi");
        break;
      case 6:
        if (next(4) == 0) ega.PrintLine("line");
        break;
      case 7: {
        PaletteTable p{};
        p.fill(-1);
        p[next(16)] = next(64);
        ega.SetPalette(p);
        break;
      }
      case 8:
        // A new background marks the whole picture, which would hide a mark missed by another
        // operation. It is therefore tried in about one step in 12 * 8 = 96; display switches and
        // clears are held back in the same way.
        if (next(8) == 0) ega.SetColour(next(16), next(64));
        break;
      case 9:
        if (ega.CurrentDisplay() == Display::Play) ega.SetDisplay(Display::Play, next(2), next(2));
        break;
      case 10:
        // Even when the play display is chosen again, this call puts both drawing and showing back
        // on page 0.
        if (next(40) == 0) ega.SetDisplay(next(3) == 0 ? Display::Title : Display::Play, 0, 0);
        break;
      default:
        if (next(30) == 0) ega.ClearScreen();
        break;
    }
    // A present now and then: the picture the host holds is taken again and the marks cleared.
    if (next(3) == 0) {
      const std::vector<std::uint32_t> now = Picture(ega);
      if (now.size() != shown.size()) {
        // The inner parentheses keep the commas inside the braces from being taken as separators
        // between the macro's arguments.
        EXPECT_EQ(MarkedRuns(ega), (Runs{{0, ega.Height() - 1}})) << "step " << step;
      } else {
        // The comparison is with the last present, so the marks must have added up over all the
        // steps since. Marked rows that look the same are allowed, for instance a pixel changed
        // and then changed back; an unmarked row that differs is not.
        for (const int row : DifferingRows(shown, now, ega.Width())) {
          ASSERT_TRUE(ega.RowsChanged().Marked(row)) << "step " << step << ", row " << row;
        }
      }
      shown = now;
      // The marks are cleared only after the picture was taken. The other way round would work
      // here too, but a host must not lose changes made between the two.
      ega.ClearChangedRows();
      ++presents;
    }
  }
  // With a chance of one in three about 1000 presents are expected. The limit makes sure that the
  // comparison above really ran often.
  EXPECT_GT(presents, 500);
}

TEST(EgaRender, RowsAreTheirSliceOfTheWholePicture) {
  struct Case {
    std::string name;
    std::function<void(Ega&)> setup;
    bool blink;
  };
  const Case cases[] = {
      {"play display",
       [](Ega& e) {
         e.SetDisplay(Display::Play, 0, 0);
         Scramble(e, 0, 0, 640, 350, 5);
       },
       false},
      {"title display",
       [](Ega& e) {
         e.SetDisplay(Display::Title, 0, 0);
         Scramble(e, 0, 0, 320, 200, 6);
       },
       false},
      {"text display with the cursor on",
       [](Ega& e) {
         e.SetColour(14, 1);
         for (int row = 1; row <= 25; ++row) {
           e.MoveCursor(row, 1, -1);
           // The last two codes lie outside printable ASCII, so the rendered rows also contain
           // glyphs other than letters and digits.
           e.PrintText("Row " + std::to_string(row) + " of the text display \x01\xDB");
         }
         e.MoveCursor(7, 12, 1);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ega ega;
    c.setup(ega);
    const int w = ega.Width(), h = ega.Height();
    const std::vector<std::uint32_t> whole = Picture(ega, c.blink);
    // The ranges take in the first and last rows, the whole picture and two that start in the
    // middle of a text cell. With cells 14 high, text row 7 covers pixel rows 84 to 97, so 89-99
    // and 95-97 cut through the line that holds the cursor.
    for (const auto& [first, last] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, h - 1}, {89, 99}, {95, 97}, {h - 1, h - 1}}) {
      SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(last));
      // The buffer has one element more than the rows need, and it starts as 7 so that a write
      // beyond the end can be noticed.
      std::vector<std::uint32_t> rows(static_cast<std::size_t>(last + 1 - first) * w + 1, 7);
      ega.RenderArgbRows(c.blink, first, last, rows.data());
      EXPECT_TRUE(std::equal(rows.begin(), rows.end() - 1, whole.begin() + first * w));
      EXPECT_EQ(rows.back(), 7u);  // nothing written past the rows asked for
    }
    // Rows past the picture are left out.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(w), 7);
    // The buffer has room for a single row while six rows past the picture are asked for as well,
    // so the renderer must stop at the last row to stay within it.
    ega.RenderArgbRows(c.blink, h - 1, h + 5, rows.data());
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), whole.end() - w));
  }
}

}  // namespace
