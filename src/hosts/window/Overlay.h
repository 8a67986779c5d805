// What the window shows over the game's frame (pause, help, short notes), drawn as
// 0xAARRGGBB words on a canvas of its own. The game's screen is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace overlay {

// The canvas is laid over the whole frame, whatever the game's display: 80 x 25 cells of
// 8 x 14 pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kColumns = 80;

// Every pixel transparent.
void Clear(std::vector<std::uint32_t>& canvas);
// A framed box on a dimmed ground holding `lines` (UTF-8; longer lines are cut at the
// front), centred across; its first line at text row `row` (1-25), or centred down when 0.
// The first line is the title; `centred` centres every line in the box.
void DrawBox(std::vector<std::uint32_t>& canvas, const std::vector<std::string>& lines, int row,
             bool centred = false);

// The demo's banner (`demo::kBanner`), centred near the top of the picture at text row
// `kBannerRow`. It covers the canvas rows [kBannerTop, kBannerBottom): a text row and half a
// row above and below it.
constexpr int kBannerRow = 2;
constexpr int kBannerTop = (kBannerRow - 1) * 14 - 7;
constexpr int kBannerBottom = kBannerRow * 14 + 7;

// What the window lays over the frame.
struct WindowOverlay {
  bool quit = false;  // the quit question (before the help and the pause box)
  bool help = false;  // the help page, `helpLines` (before the pause box)
  std::vector<std::string> helpLines;
  bool paused = false;   // the pause box
  bool demo = false;     // the demo's banner, when none of the three above shows
  std::string question;  // a note beside the game's sound question ("" for none)
  std::string note;      // a note at text row 2 ("" for none)
};
// Draws `what` on a cleared canvas: the note beside the question at text row 19, the quit
// question, the help or the pause box centred (or else the demo's banner), and the note at
// row 2, below the banner while the demo plays.
void DrawWindowOverlay(std::vector<std::uint32_t>& canvas, const WindowOverlay& what);

}  // namespace overlay
