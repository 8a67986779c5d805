// Image blocks for test fixtures, built pixel by pixel in the card's planar layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/Services.h"

namespace testsupport {

// An image block in the card's planar layout, its pixels given by a function of (x, y).
inline ImageBlock MakeBlock(int width, int height, const std::function<int(int, int)>& colour) {
  const int stride = (width + 7) / 8;
  ImageBlock block(4 + static_cast<std::size_t>(height) * 4 * stride, 0);
  block[0] = static_cast<std::uint8_t>(width & 0xFF);
  block[1] = static_cast<std::uint8_t>(width >> 8);
  block[2] = static_cast<std::uint8_t>(height & 0xFF);
  block[3] = static_cast<std::uint8_t>(height >> 8);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = colour(x, y) & 15;
      for (int plane = 0; plane < 4; ++plane) {
        if (c & (1 << plane)) {
          const std::size_t at = 4 + (static_cast<std::size_t>(y) * 4 + plane) * stride + x / 8;
          block[at] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  return block;
}

}  // namespace testsupport
