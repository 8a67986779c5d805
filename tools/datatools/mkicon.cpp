// mkicon: draws the game's icon from a sprite of its own picture, at one size.
//
//   mkicon picture.txt palettes.txt LEFT TOP RIGHT BOTTOM SIZE icon.png
//
// The sprite is the rectangle LEFT,TOP - RIGHT,BOTTOM of picture.txt (corners included), in
// the play palette of palettes.txt, set in the middle of a square as wide as its longer
// side. The square is scaled to SIZE x SIZE pixels by whole pixels where that still fills
// three quarters of the icon (each pixel of the sprite a k x k square, the rest left
// clear), else by the nearest pixel, so that the icon keeps the sprite's hard pixel edges.
// The background, colour 0 reaching the square's edge, is transparent; colour 0 enclosed by
// the sprite stays black. The PNG is written whole or not at all.
#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Sources.h"
#include "hosts/AtomicFile.h"
#include "platform/Ega.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "mkicon: %s\n", message.c_str());
  return 1;
}

bool WholeNumber(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

// RGBA of the sprite set in its square; the transparent background found by a fill from
// the square's edge through colour 0.
std::vector<std::array<std::uint8_t, 4>> SquareSprite(const datatools::Pixels& pixels,
                                                      const std::array<int, 16>& palette, int left,
                                                      int top, int width, int height, int side) {
  const int dx = (side - width) / 2;
  const int dy = (side - height) / 2;
  std::vector<int> index(static_cast<std::size_t>(side * side), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      index[static_cast<std::size_t>((y + dy) * side + x + dx)] =
          pixels[static_cast<std::size_t>(top + y)][static_cast<std::size_t>(left + x)];
    }
  }
  std::vector<bool> clear(index.size(), false);
  std::deque<std::pair<int, int>> todo;
  for (int i = 0; i < side; ++i) {
    todo.insert(todo.end(), {{i, 0}, {i, side - 1}, {0, i}, {side - 1, i}});
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop_front();
    if (x < 0 || y < 0 || x >= side || y >= side) continue;
    const std::size_t at = static_cast<std::size_t>(y * side + x);
    if (clear[at] || index[at] != 0) continue;
    clear[at] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  std::vector<std::array<std::uint8_t, 4>> rgba(index.size());
  for (std::size_t i = 0; i < index.size(); ++i) {
    const auto rgb = Ega::EgaRgb(palette[static_cast<std::size_t>(index[i])]);
    rgba[i] = {rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(clear[i] ? 0 : 255)};
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr,
                 "usage: mkicon picture.txt palettes.txt LEFT TOP RIGHT BOTTOM SIZE icon.png\n");
    return 2;
  }
  std::string pictureText, paletteText;
  datatools::Pixels pixels;
  std::vector<int> numbers;
  for (const std::string& problem :
       {datatools::ReadSource(argv[1], pictureText), datatools::ReadSource(argv[2], paletteText)}) {
    if (!problem.empty()) return Fail(problem);
  }
  for (const std::string& problem : {datatools::ParsePicture(argv[1], pictureText, pixels),
                                     datatools::ParsePalettes(argv[2], paletteText, numbers)}) {
    if (!problem.empty()) return Fail(problem);
  }
  const int pictureWidth = static_cast<int>(pixels.front().size());
  const int pictureHeight = static_cast<int>(pixels.size());
  int left = 0, top = 0, right = 0, bottom = 0, size = 0;
  if (!WholeNumber(argv[3], 0, pictureWidth - 1, left) ||
      !WholeNumber(argv[4], 0, pictureHeight - 1, top) ||
      !WholeNumber(argv[5], left, pictureWidth - 1, right) ||
      !WholeNumber(argv[6], top, pictureHeight - 1, bottom)) {
    return Fail("the sprite " + std::string(argv[3]) + "," + argv[4] + " - " + argv[5] + "," +
                argv[6] + " is no rectangle inside the " + std::to_string(pictureWidth) + " x " +
                std::to_string(pictureHeight) + " picture");
  }
  if (!WholeNumber(argv[7], 1, 4096, size)) return Fail("the size is not 1-4096 pixels");

  // The play palette; -1 leaves an entry as the card starts.
  std::array<int, 16> palette = Ega::DefaultPalette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (numbers[i] >= 0) palette[i] = numbers[i];
  }
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const int side = std::max(width, height);
  const auto square = SquareSprite(pixels, palette, left, top, width, height, side);

  const int k = size / side;
  const bool whole = k >= 1 && 4 * k * side >= 3 * size;
  const int margin = whole ? (size - k * side) / 2 : 0;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size * 4), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sx = 0, sy = 0;
      if (whole) {
        sx = x - margin;
        sy = y - margin;
        if (sx < 0 || sy < 0 || sx >= k * side || sy >= k * side) continue;
        sx /= k;
        sy /= k;
      } else {
        sx = (2 * x + 1) * side / (2 * size);
        sy = (2 * y + 1) * side / (2 * size);
      }
      const auto& p = square[static_cast<std::size_t>(sy * side + sx)];
      std::copy(p.begin(), p.end(), out.begin() + (y * size + x) * 4);
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, out.data(), 0, nullptr)) {
    return Fail("cannot encode the icon");
  }
  std::vector<char> png(bytes);
  if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, out.data(), 0, nullptr)) {
    return Fail("cannot encode the icon");
  }
  if (const std::string error = WriteFileWhole(argv[8], {png.data(), bytes}); !error.empty()) {
    return Fail(error);
  }
  return 0;
}
