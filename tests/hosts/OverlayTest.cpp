// The window's overlays pinned by reference pictures: the help, the pause box, the quit
// question, the notes after F2 and F12 and the one beside the sound question, each laid over
// a grey frame as the window lays it over the game's, so that a picture shows the box's
// place, its frame, its dimmed ground and its title colour.
// BOTLAB_RERECORD=1 writes the pictures anew (tests/hosts/overlays/NAME.png) for a change
// that is meant; look at them before committing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "hosts/Demo.h"
#include "hosts/Png.h"
#include "hosts/window/HelpPage.h"
#include "hosts/window/Overlay.h"
#include "hosts/window/SoundSwitch.h"
#include "hosts/window/WindowControls.h"
#include "support/PngCompare.h"
#include "ui/MapCells.h"

namespace {

struct OverlayCase {
  const char* name;  // the picture's name under tests/hosts/overlays/
  overlay::WindowOverlay what;
};

std::ostream& operator<<(std::ostream& out, const OverlayCase& c) { return out << c.name; }

// The canvas laid over a grey frame (0x808080), blended by its alpha as the window blends it.
Frame OverGrey(const std::vector<std::uint32_t>& canvas) {
  Frame f{overlay::kWidth, overlay::kHeight, {}};
  f.rgb.reserve(canvas.size() * 3);
  for (const std::uint32_t argb : canvas) {
    const unsigned alpha = argb >> 24;
    for (const int shift : {16, 8, 0}) {
      const unsigned c = (argb >> shift) & 0xFF;
      f.rgb.push_back(static_cast<std::uint8_t>((c * alpha + 0x80 * (255 - alpha) + 127) / 255));
    }
  }
  return f;
}

class Overlays : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(Overlays, DrawAsTheirReferencePicture) {
  const OverlayCase& c = GetParam();
  std::vector<std::uint32_t> canvas;
  overlay::DrawWindowOverlay(canvas, c.what);
  const Frame frame = OverGrey(canvas);
  const std::filesystem::path stored = std::filesystem::path(BOTLAB_SOURCE_DIR) / "tests" /
                                       "hosts" / "overlays" / (std::string(c.name) + ".png");
  if (Rerecording()) {
    ASSERT_TRUE(WritePng(stored.string(), frame.width, frame.height, frame.rgb)) << stored;
    return;
  }
  const std::string diff = FirstDifferentPixel(stored.string(), frame);
  EXPECT_EQ(diff, "") << "overlays/" << c.name << ".png";
}

const std::string kShot = "botlab-20260101-120000.png";

// The help page as the window builds it, with a fixed account of the gauge (the page's text
// is HelpPageTest's; here its box).
std::vector<std::string> Help() {
  std::vector<int> floors(9, -1);
  for (int part = 1; part <= 8; ++part) {
    const int row = cells::FittingRow(std::to_string(part));
    if (row > 0) floors[static_cast<std::size_t>(part)] = cells::FloorOfRow(row);
  }
  return HelpLines(FittingFloorLines(floors), "light blue from 60, yellow 30-59, red 0-29");
}

overlay::WindowOverlay Shown(bool quit, bool help, bool paused, std::string question = "",
                             std::string note = "", bool demo = false) {
  overlay::WindowOverlay what;
  what.quit = quit;
  what.help = help;
  if (help) what.helpLines = Help();
  what.paused = paused;
  what.question = std::move(question);
  what.note = std::move(note);
  what.demo = demo;
  return what;
}

// The demo's banner lies over the top of the picture and leaves the rest of it to be seen.
TEST(DemoBanner, CoversOnlyTheTopOfThePicture) {
  std::vector<std::uint32_t> canvas;
  overlay::DrawWindowOverlay(canvas, Shown(false, false, false, "", "", true));
  auto opaque = [&](int x, int y) { return (canvas[y * overlay::kWidth + x] >> 24) != 0; };
  for (int y : {overlay::kBannerTop, overlay::kBannerBottom - 1})
    EXPECT_TRUE(opaque(overlay::kWidth / 2, y)) << y;
  for (int y : {overlay::kBannerTop - 1, overlay::kBannerBottom, overlay::kHeight - 1}) {
    for (int x : {0, overlay::kWidth / 2, overlay::kWidth - 1})
      EXPECT_FALSE(opaque(x, y)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, Overlays,
    ::testing::Values(
        OverlayCase{"help", Shown(false, true, false)},
        OverlayCase{"help_while_paused", Shown(false, true, true)},  // the help alone
        OverlayCase{"paused", Shown(false, false, true)},
        OverlayCase{"quit", Shown(true, true, true)},  // the question before everything
        OverlayCase{"sound_off", Shown(false, false, false, "", SoundSwitch().Toggle())},
        OverlayCase{"screenshot_saved", Shown(false, false, false, "", ScreenshotNote(kShot, ""))},
        OverlayCase{"screenshot_not_saved",
                    Shown(false, false, false, "",
                          ScreenshotNote(kShot, "the picture folder cannot be written"))},
        OverlayCase{"paused_with_note", Shown(false, false, true, "", SoundSwitch(true).Toggle())},
        OverlayCase{"demo", Shown(false, false, false, "", "", true)},
        OverlayCase{"demo_with_note", Shown(false, false, false, "", SoundSwitch().Toggle(), true)},
        OverlayCase{"paused_in_the_demo", Shown(false, false, true, "", "", true)},
        OverlayCase{"beside_the_question",
                    Shown(false, false, false, SoundSwitch(true).QuestionNote())}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

}  // namespace
