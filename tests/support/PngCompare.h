// The picture comparison the stored replays and the overlay references share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top down
};

// "" when the PNG at `storedPath` has the frame's size and pixels, else how many pixels
// differ and the first of them, with its text row and column (cells of 8 x 14 pixels, or
// 8 x 8 for a picture 200 pixels high).
std::string FirstDifferentPixel(const std::string& storedPath, const Frame& replayed);

// Whether BOTLAB_RERECORD=1 asks for the stored outputs to be written anew.
bool Rerecording();
