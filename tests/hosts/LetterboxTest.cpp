// Where the window shows the picture and how: the 4:3 box, the texture's whole-number scale,
// and the band redrawn for a few changed rows, which must land on exactly the rows of the box
// a whole redraw would give them, or a seam shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "hosts/window/Letterbox.h"

namespace {

using letterbox::Band;
using letterbox::Box;

TEST(LetterboxTest, PlacesTheLargestCentredFourByThreeBox) {
  struct Case {
    int outW, outH;
    Box expected;
  };
  const std::vector<Case> cases = {
      {960, 720, {0, 0, 960, 720}},
      {1280, 1024, {0, 32, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {320, 240, {0, 0, 320, 240}},
      {321, 240, {0, 0, 320, 240}},
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.outW << "x" << c.outH);
    const Box box = letterbox::Place(c.outW, c.outH);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.w, c.expected.w);
    EXPECT_EQ(box.h, c.expected.h);
  }
}

TEST(LetterboxTest, ScalesByWholeNumbersNearestOnlyAtWholeMultiples) {
  struct Case {
    int w, h, boxW, boxH;
    int x, y;
    bool linear;
  };
  const std::vector<Case> cases = {
      {640, 350, 640, 350, 1, 1, false},  {640, 350, 1280, 700, 1, 1, false},
      {640, 350, 960, 720, 2, 3, true},   {320, 200, 960, 720, 3, 4, true},
      {640, 350, 1280, 960, 2, 3, true},  {640, 350, 320, 240, 1, 1, true},
      {640, 350, 1440, 1080, 3, 4, true}, {640, 350, 16384, 12288, 12, 23, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH);
    const letterbox::Scale s = letterbox::Choose(c.w, c.h, {0, 0, c.boxW, c.boxH});
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    EXPECT_EQ(s.linear, c.linear);
    EXPECT_LE(c.w * s.x, letterbox::kMaxTextureSide);
    EXPECT_LE(c.h * s.y, letterbox::kMaxTextureSide);
  }
}

TEST(LetterboxTest, ChangedBandsLandOnTheRowsAWholeRedrawGives) {
  struct Shape {
    int h, scaleY, boxH;
  };
  const std::vector<Shape> shapes = {
      {350, 3, 720}, {200, 4, 720}, {350, 1, 700}, {350, 3, 960},
      {200, 5, 960}, {350, 2, 600}, {350, 1, 240}, {350, 4, 1080},
  };
  const std::vector<std::pair<int, int>> changes = {{0, 0},     {100, 115}, {349, 349}, {0, 349},
                                                    {199, 199}, {10, 10},   {150, 160}};
  int drawnAsBands = 0;
  for (const Shape& s : shapes) {
    for (auto [first, last] : changes) {
      if (last >= s.h) continue;
      SCOPED_TRACE(::testing::Message() << s.h << " rows x" << s.scaleY << " in " << s.boxH
                                        << ", rows " << first << "-" << last);
      const int textureH = s.h * s.scaleY;
      Band band;
      if (!letterbox::ChangedBand(first, last, s.h, s.scaleY, s.boxH, band)) continue;
      ++drawnAsBands;
      // It covers the changed rows, and no more than the picture.
      EXPECT_LE(band.textureTop, first * s.scaleY);
      EXPECT_GE(band.textureTop + band.textureRows, (last + 1) * s.scaleY);
      EXPECT_GE(band.textureTop, 0);
      EXPECT_LE(band.textureTop + band.textureRows, textureH);
      EXPECT_LT(band.textureRows, textureH);
      // Both its edges fall on whole rows of the box, where the whole picture puts them.
      EXPECT_EQ(static_cast<long>(band.boxTop) * textureH,
                static_cast<long>(band.textureTop) * s.boxH);
      EXPECT_EQ(static_cast<long>(band.boxRows) * textureH,
                static_cast<long>(band.textureRows) * s.boxH);
    }
  }
  EXPECT_GT(drawnAsBands, 0);
  Band band;
  EXPECT_FALSE(letterbox::ChangedBand(0, 349, 350, 3, 720, band));  // all rows: whole
  EXPECT_FALSE(letterbox::ChangedBand(5, 4, 350, 3, 720, band));    // no rows
  EXPECT_FALSE(letterbox::ChangedBand(0, 350, 350, 3, 720, band));  // past the picture
  EXPECT_FALSE(letterbox::ChangedBand(10, 10, 350, 3, 719, band));  // no common rows: whole
}

// Runs of changed rows far apart are drawn as bands of their own, each as ChangedBand cuts
// it; runs whose bands meet are one band, the one ChangedBand gives for both together.
TEST(LetterboxTest, RunsOfChangedRowsMakeBandsThatNeverOverlap) {
  // 350 rows x2 in a box of 720: bands are cut every 35 texture rows (17.5 picture rows).
  const int h = 350, scaleY = 2, boxH = 720;
  auto bandOf = [&](int first, int last) {
    Band band;
    EXPECT_TRUE(letterbox::ChangedBand(first, last, h, scaleY, boxH, band));
    return band;
  };
  auto same = [](const Band& a, const Band& b) {
    return a.textureTop == b.textureTop && a.textureRows == b.textureRows && a.boxTop == b.boxTop &&
           a.boxRows == b.boxRows;
  };
  struct Case {
    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, int>> bandsAs;  // each band is ChangedBand's for these rows
  };
  const std::vector<Case> cases = {
      {{{20, 30}, {300, 310}}, {{20, 30}, {300, 310}}},  // far apart
      {{{20, 30}, {36, 40}}, {{20, 40}}},                // bands meet
      {{{20, 30}, {24, 26}}, {{20, 30}}},                // one inside the other
      {{{0, 0}, {100, 101}, {104, 104}, {349, 349}}, {{0, 0}, {100, 104}, {349, 349}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.runs.size() << " runs from row " << c.runs[0].first);
    std::vector<Band> bands;
    ASSERT_TRUE(letterbox::ChangedBands(c.runs, h, scaleY, boxH, bands));
    ASSERT_EQ(bands.size(), c.bandsAs.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_TRUE(same(bands[i], bandOf(c.bandsAs[i].first, c.bandsAs[i].second))) << "band " << i;
      if (i > 0) {
        EXPECT_GT(bands[i].textureTop, bands[i - 1].textureTop + bands[i - 1].textureRows);
      }
    }
  }
  std::vector<Band> bands;
  EXPECT_FALSE(letterbox::ChangedBands({}, h, scaleY, boxH, bands));                    // nothing
  EXPECT_FALSE(letterbox::ChangedBands({{10, 10}, {0, 349}}, h, scaleY, boxH, bands));  // whole
  EXPECT_FALSE(letterbox::ChangedBands({{10, 10}}, h, scaleY, 719, bands));  // no common rows
}

// Parts of a side scale exactly as the whole only where the renderer's fixed-point start and
// step through the texture are whole: full screen on 1280 x 1024 (1280 x 1050 into 1280 x 960)
// is such a case; the default window (1280 x 1050 into 960 x 720) is not.
TEST(LetterboxTest, PartsScaleExactlyOnlyWhereTheRenderersStepsAreWhole) {
  struct Case {
    int textureSide, boxSide;
    bool exact;
  };
  const std::vector<Case> cases = {
      {1280, 1280, true}, {1050, 960, true}, {640, 1280, true},  {1280, 960, false},
      {1050, 720, false}, {800, 720, false}, {1000, 960, false}, {1920, 1440, false},
      {400, 960, false},  {350, 350, true},  {1280, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.textureSide << " into " << c.boxSide);
    EXPECT_EQ(letterbox::PartsScaleExactly(c.textureSide, c.boxSide), c.exact);
  }
}

// Across, a band takes the columns that changed in its runs, cut where texture columns meet
// whole columns of the box; the whole width where it may not be cut.
TEST(LetterboxTest, BandsAreCutAcrossToTheirChangedColumns) {
  struct Case {
    std::string name;
    std::vector<std::pair<int, int>> runs, columns;
    int scaleX, boxW;
    bool across;
    std::vector<std::array<int, 4>> expected;  // textureLeft, textureCols, boxLeft, boxCols
  };
  const std::vector<Case> cases = {
      {"may not be cut", {{20, 30}}, {{100, 120}}, 2, 1280, false, {{0, 1280, 0, 1280}}},
      {"texture columns are box columns",
       {{20, 30}},
       {{100, 120}},
       2,
       1280,
       true,
       {{200, 42, 200, 42}}},
      {"four texture columns to three of the box",
       {{20, 30}},
       {{101, 101}},
       2,
       960,
       true,
       {{200, 4, 150, 3}}},
      {"runs of one band share it",
       {{20, 22}, {25, 30}},
       {{300, 310}, {100, 120}},
       2,
       1280,
       true,
       {{200, 422, 200, 422}}},
      {"bands of their own",
       {{20, 30}, {300, 310}},
       {{300, 310}, {0, 0}},
       2,
       1280,
       true,
       {{600, 22, 600, 22}, {0, 2, 0, 2}}},
      {"to the right edge", {{20, 30}}, {{637, 639}}, 2, 960, true, {{1272, 8, 954, 6}}},
      {"the whole width", {{20, 30}}, {{0, 639}}, 2, 960, true, {{0, 1280, 0, 960}}},
  };
  const int w = 640, h = 350, scaleY = 3, boxH = 960;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Band> bands;
    ASSERT_TRUE(letterbox::ChangedBands(c.runs, h, scaleY, boxH, bands));
    letterbox::CutAcross(c.runs, c.columns, w, c.scaleX, scaleY, c.boxW, c.across, bands);
    ASSERT_EQ(bands.size(), c.expected.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "band " << i);
      EXPECT_EQ(bands[i].textureLeft, c.expected[i][0]);
      EXPECT_EQ(bands[i].textureCols, c.expected[i][1]);
      EXPECT_EQ(bands[i].boxLeft, c.expected[i][2]);
      EXPECT_EQ(bands[i].boxCols, c.expected[i][3]);
    }
  }
  // Wherever it is cut, both its edges fall on whole columns of the box, where the whole
  // picture puts them, and it holds the changed columns.
  for (const int boxW : {960, 1280, 1440, 1000}) {
    for (int left = 0; left < w; left += 37) {
      const int right = std::min(w - 1, left + left % 50);
      SCOPED_TRACE(::testing::Message() << boxW << " columns, " << left << "-" << right);
      std::vector<Band> bands;
      ASSERT_TRUE(letterbox::ChangedBands({{40, 50}}, h, scaleY, boxH, bands));
      letterbox::CutAcross({{40, 50}}, {{left, right}}, w, 2, scaleY, boxW, true, bands);
      ASSERT_EQ(bands.size(), 1u);
      const Band& b = bands[0];
      EXPECT_LE(b.textureLeft, left * 2);
      EXPECT_GE(b.textureLeft + b.textureCols, (right + 1) * 2);
      EXPECT_LE(b.textureLeft + b.textureCols, w * 2);
      EXPECT_EQ(static_cast<long>(b.boxLeft) * w * 2, static_cast<long>(b.textureLeft) * boxW);
      EXPECT_EQ(static_cast<long>(b.boxCols) * w * 2, static_cast<long>(b.textureCols) * boxW);
    }
  }
}

}  // namespace
