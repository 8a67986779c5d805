// libFuzzer target for BOTLAB.DWG: any bytes must be judged by the picture parser without
// crashing or reading out of bounds; a picture it accepts is put on the emulated card at
// (0, 0) and the sprites are captured from it as the start-up does, and each captured block
// has the size of its rectangle and puts back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "assets/DataFormat.h"
#include "platform/Ega.h"

namespace {

int Width(const ImageBlock& b) { return b[0] | (b[1] << 8); }
int Height(const ImageBlock& b) { return b[2] | (b[3] << 8); }

// Pixel (x, y) of a planar block.
int Pixel(const ImageBlock& b, int x, int y) {
  const int rowBytes = (Width(b) + 7) / 8;
  int value = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const std::size_t at = 4 + static_cast<std::size_t>((y * 4 + plane) * rowBytes + x / 8);
    if ((b[at] >> (7 - x % 8)) & 1) value |= 1 << plane;
  }
  return value;
}

struct Rect {
  int x1, y1, x2, y2;
};
// The robot and the three sprites cut straight from the picture.
constexpr Rect kCuts[] = {{1, 1, 51, 100}, {53, 2, 69, 22}, {53, 25, 69, 39}, {53, 43, 69, 55}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The loader reads no more than this much of the file.
  const std::size_t read =
      size < datafile::kPictureFileReadBytes ? size : datafile::kPictureFileReadBytes;
  const std::vector<std::uint8_t> bytes(data, data + read);
  ImageBlock picture = {1, 2, 3};
  const std::string problem = datafile::ParsePictureFile(bytes, picture);
  Check(problem.size() < 200);
  if (!problem.empty()) {
    Check(picture.empty());
    return 0;
  }
  Check(picture.size() <= static_cast<std::size_t>(datafile::kPictureBufferBytes));
  Check(picture.size() ==
        static_cast<std::size_t>(datafile::BlockBytes(Width(picture), Height(picture))));

  Ega ega;
  Check(ega.SetDisplay(Display::Play, 0, 0));
  // A picture wider or taller than the screen is clipped or refused by the card, never
  // written outside it.
  const bool put = ega.PutBlock(0, 0, picture, PutMode::Copy);
  Check(put == (Width(picture) <= 640 && Height(picture) <= 350));
  for (const Rect& r : kCuts) {
    ImageBlock sprite;
    Check(ega.CaptureBlock(r.x1, r.y1, r.x2, r.y2, sprite));
    Check(Width(sprite) == r.x2 - r.x1 + 1 && Height(sprite) == r.y2 - r.y1 + 1);
    // The sprite shows the picture's pixels, or the cleared screen where it was not put.
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x)
        Check(Pixel(sprite, x - r.x1, y - r.y1) == (put ? Pixel(picture, x, y) : 0));
    Check(sprite.size() ==
          static_cast<std::size_t>(datafile::BlockBytes(Width(sprite), Height(sprite))));
    // Put back where it came from, the screen stays the same.
    ImageBlock again;
    Check(ega.PutBlock(r.x1, r.y1, sprite, PutMode::Copy));
    Check(ega.CaptureBlock(r.x1, r.y1, r.x2, r.y2, again));
    Check(again == sprite);
  }
  return 0;
}
