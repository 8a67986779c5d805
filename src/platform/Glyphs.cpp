/*
 * Looks glyphs up in tables compiled in from Glyphs.inc; a height other than 8 gets the 14-row
 * cell.
 */
#include "platform/Glyphs.h"

namespace {
#include "Glyphs.inc"
}  // namespace

namespace glyphs {

const std::uint8_t* Tall(std::uint8_t code) { return kGlyphRows8x14[code]; }

const std::uint8_t* Short(std::uint8_t code) { return kGlyphRows8x8[code]; }

const std::uint8_t* ForHeight(std::uint8_t code, int height) {
  return height == kShortHeight ? Short(code) : Tall(code);
}

}  // namespace glyphs
