/*
 * Compares a stored PNG with a replayed frame pixel by pixel and words the outcome for a failing
 * test, and reads the environment switch that asks for new recordings.
 */
#include "support/PngCompare.h"

#include <cstdlib>
#include <sstream>

#include "hosts/Png.h"

std::string FirstDifferentPixel(const std::string& storedPath, const Frame& replayed) {
  Frame s;
  if (!ReadPng(storedPath, s.width, s.height, s.rgb)) {
    return "not stored (record with BOTLAB_RERECORD=1)";
  }
  if (s.width != replayed.width || s.height != replayed.height) {
    return "stored " + std::to_string(s.width) + " x " + std::to_string(s.height) + ", replayed " +
           std::to_string(replayed.width) + " x " + std::to_string(replayed.height);
  }
  // Both pictures have the same size from here on, so one offset finds the same pixel in each; the
  // replayed frame must hold 3 bytes for each of its pixels.
  const std::vector<std::uint8_t>& r = replayed.rgb;
  std::size_t first = 0, count = 0;
  for (std::size_t p = 0; p + 2 < s.rgb.size(); p += 3) {
    if (s.rgb[p] == r[p] && s.rgb[p + 1] == r[p + 1] && s.rgb[p + 2] == r[p + 2]) continue;
    if (count++ == 0) first = p;
  }
  if (count == 0) return "";
  auto rgb = [](const std::vector<std::uint8_t>& v, std::size_t p) {
    return std::to_string(v[p]) + "," + std::to_string(v[p + 1]) + "," + std::to_string(v[p + 2]);
  };
  const std::size_t width = static_cast<std::size_t>(s.width);
  // At a width of 640 and a height of 350, offset 26904 is pixel 8968: x 8, y 14, so text row 2,
  // column 2.
  const std::size_t x = first / 3 % width, y = first / 3 / width;
  const std::size_t cellHeight = s.height == 350 ? 14 : 8;
  std::ostringstream out;
  out << count << " pixels differ, the first at x " << x << ", y " << y << " (text row "
      << y / cellHeight + 1 << ", column " << x / 8 + 1 << "): stored " << rgb(s.rgb, first)
      << ", replayed " << rgb(r, first);
  return out.str();
}

bool Rerecording() {
  const char* rerecord = std::getenv("BOTLAB_RERECORD");
  return rerecord != nullptr && std::string(rerecord) == "1";
}
