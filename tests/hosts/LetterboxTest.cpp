// Where the window shows the picture and how: the 4:3 box, the texture's whole-number scale,
// and the band redrawn for a few changed rows, which must land on exactly the rows of the box
// a whole redraw would give them, or a seam shows.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/Letterbox.h"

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

}  // namespace
