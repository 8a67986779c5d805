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

}  // namespace overlay
