// mkdwg: builds BOTLAB.DWG, the one picture all sprites are cut from.
//
//   mkdwg picture.txt BOTLAB.DWG
//
// picture.txt is a grid of palette indexes, one character per pixel (Sources.h says how it
// is written). The output is the 7-byte header (0xFD, a segment, an offset, the byte count
// N) followed by one planar image block: width and height as 16-bit words, then for every
// row the four colour planes, leftmost pixel in bit 7. The game reserves 4000 bytes for the block,
// so a larger one is refused.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Sources.h"
#include "hosts/AtomicFile.h"

namespace {

constexpr int kMaxBytes = 4000;
constexpr int kMinWidth = 70;
constexpr int kMinHeight = 101;
// Where the block would sit in the PC's memory when saved; the game ignores both words.
constexpr std::uint16_t kSegment = 0xA000;
constexpr std::uint16_t kOffset = 0x0000;

int Fail(const std::string& message) {
  std::fprintf(stderr, "mkdwg: %s\n", message.c_str());
  return 1;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdwg picture.txt BOTLAB.DWG\n");
    return 2;
  }
  std::string text;
  if (const std::string problem = datatools::ReadSource(argv[1], text); !problem.empty()) {
    return Fail(problem);
  }
  datatools::Pixels pixels;
  if (const std::string problem = datatools::ParsePicture(argv[1], text, pixels);
      !problem.empty()) {
    return Fail(problem);
  }
  const int width = static_cast<int>(pixels.front().size());
  const int height = static_cast<int>(pixels.size());
  if (width < kMinWidth || height < kMinHeight) {
    return Fail("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                ", the sprites need at least " + std::to_string(kMinWidth) + " x " +
                std::to_string(kMinHeight));
  }
  const int rowBytes = (width + 7) / 8;
  const int size = 4 + height * 4 * rowBytes;
  if (size > kMaxBytes) {
    return Fail("the picture needs " + std::to_string(size) + " bytes, more than " +
                std::to_string(kMaxBytes));
  }

  std::vector<std::uint8_t> out;
  out.push_back(0xFD);
  PutWord(out, kSegment);
  PutWord(out, kOffset);
  PutWord(out, static_cast<std::uint16_t>(size));
  PutWord(out, static_cast<std::uint16_t>(width));
  PutWord(out, static_cast<std::uint16_t>(height));
  for (const auto& row : pixels) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < rowBytes; ++b) {
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = b * 8 + bit;
          if (x < width && ((row[static_cast<std::size_t>(x)] >> plane) & 1) != 0) {
            byte |= static_cast<std::uint8_t>(0x80 >> bit);
          }
        }
        out.push_back(byte);
      }
    }
  }
  // Whole or not at all: a failed build leaves the old file, never half a new one.
  const std::string error =
      WriteFileWhole(argv[2], {reinterpret_cast<const char*>(out.data()), out.size()});
  if (!error.empty()) return Fail(error);
  return 0;
}
