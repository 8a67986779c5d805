// The code page 437 glyphs of the card's character generator, rasterised at build time:
// 8 x 14 cells for the 350-line displays (the play display and the text display) and 8 x 8
// cells for the 200-line title display. One byte per glyph row, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

namespace glyphs {

constexpr int kWidth = 8;
constexpr int kTallHeight = 14;  // play display and text display
constexpr int kShortHeight = 8;  // title display

// The kTallHeight rows of a glyph.
const std::uint8_t* Tall(std::uint8_t code);
// The kShortHeight rows of a glyph.
const std::uint8_t* Short(std::uint8_t code);
// The rows of a glyph for a cell `height` rows high (kTallHeight or kShortHeight).
const std::uint8_t* ForHeight(std::uint8_t code, int height);

}  // namespace glyphs
