// Where the window opens: a remembered or asked-for frame fitted to the screens there are.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/window/WindowPlace.h"

namespace {

using windowplace::Fit;
using windowplace::Rect;

// One call of Fit and its outcome. The flag placed is both input and expectation, since Fit must
// hand it back unchanged.
struct PlaceCase {
  const char* name;
  Rect wanted;
  bool placed;
  std::vector<Rect> screens;
  Rect frame;  // x, y checked only when placed
  // Set only when the size is cut; a frame that is merely moved, such as x 5000 to 320, keeps it
  // false.
  bool shrunk;
};

TEST(WindowPlaceTest, FitsTheFrameToTheScreens) {
  const Rect small{0, 0, 1280, 1024};
  // Starts at x 1280, where small ends, so the two screens stand side by side without overlapping.
  const Rect right{1280, 0, 1920, 1080};
  // A frame is cut to the screen's size first, then moved just far enough to lie inside it. On
  // small, a 960x720 frame can start no further than x 1280 - 960 = 320 and y 1024 - 720 = 304, so
  // y 800 becomes 304 while y 200 stays. With no screens, the frame comes back untouched.
  const std::vector<PlaceCase> cases = {
      {"fits as it is", {100, 80, 960, 720}, true, {small}, {100, 80, 960, 720}, false},
      {"no place: the manager chooses", {0, 0, 960, 720}, false, {small}, {0, 0, 960, 720}, false},
      {"too large, asked for", {0, 0, 2000, 1500}, false, {small}, {0, 0, 1280, 1024}, true},
      {"off screen to the right", {5000, 80, 960, 720}, true, {small}, {320, 80, 960, 720}, false},
      {"off screen above", {100, -900, 960, 720}, true, {small}, {100, 0, 960, 720}, false},
      {"hanging off the bottom", {100, 800, 960, 720}, true, {small}, {100, 304, 960, 720}, false},
      {"large and placed", {300, 300, 2000, 1500}, true, {small}, {0, 0, 1280, 1024}, true},
      // The screen it overlaps most, not the primary one.
      {"second screen", {2000, 100, 960, 720}, true, {small, right}, {2000, 100, 960, 720}, false},
      {"larger than the second screen",
       {1400, 0, 2500, 1500},
       true,
       {small, right},
       {1280, 0, 1920, 1080},
       true},
      // A screen taken away since: back onto the primary one.
      {"screen gone", {3500, 200, 960, 720}, true, {small}, {320, 200, 960, 720}, false},
      {"no screens known", {7, 9, 3000, 3000}, true, {}, {7, 9, 3000, 3000}, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const windowplace::Fitted fitted = Fit(c.wanted, c.placed, c.screens);
    EXPECT_EQ(fitted.frame.w, c.frame.w);
    EXPECT_EQ(fitted.frame.h, c.frame.h);
    EXPECT_EQ(fitted.shrunk, c.shrunk);
    EXPECT_EQ(fitted.placed, c.placed);
    if (c.placed) {
      EXPECT_EQ(fitted.frame.x, c.frame.x);
      EXPECT_EQ(fitted.frame.y, c.frame.y);
    }
  }
}

TEST(WindowPlaceTest, TellsACutSizeInOneLine) {
  const Rect wanted{0, 0, 2000, 1500};
  const windowplace::Fitted fitted = Fit(wanted, false, {{0, 0, 1280, 1024}});
  const std::string note = windowplace::ShrunkNote(wanted, fitted);
  EXPECT_NE(note.find("2000x1500"), std::string::npos) << note;
  EXPECT_NE(note.find("1280x1024"), std::string::npos) << note;
  EXPECT_EQ(note.find('\n'), std::string::npos);
  // An empty screen list cuts nothing, so there is nothing to tell and the note is empty.
  EXPECT_EQ(windowplace::ShrunkNote({0, 0, 800, 600}, Fit({0, 0, 800, 600}, false, {})), "");
}

}  // namespace
