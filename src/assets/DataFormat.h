// The item syntax of BOTLAB.DAT and the layout of BOTLAB.DWG, as pure functions on bytes so
// that the loaders, the data tools and the tests read the files the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/MapCells.h"

namespace datafile {

// The file's items: the map's rows, then the two palettes.
constexpr int kPaletteEntries = 16;
constexpr int kItems = cells::kMapRows + 2 * kPaletteEntries;  // 57; anything after is not read

// Reads comma- or line-separated items from code page 437 text.
class ItemReader {
 public:
  explicit ItemReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  // A text item: leading blanks skipped; a quoted item runs to the next quote (commas and
  // blanks kept), an unquoted one to the next comma or line end. False at the end of the
  // file.
  bool ReadText(std::string& item);
  // A number item: leading blanks skipped, digits with an optional sign, ended by a comma,
  // a blank or a line end. False at the end of the file or when the item is no number; then
  // `problem` says which.
  bool ReadNumber(int& value, std::string& problem);
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // Whether reading has met the end of the bytes (an item or a problem ran into it).
  bool HitEnd() const { return hitEnd_ || AtEnd(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
  bool hitEnd_ = false;
  void SkipBlanks();
  void SkipSeparator();
  bool AtLineEnd() const;
};

struct DataFileContent {
  std::array<std::string, cells::kMapRows> rows;
  std::array<int, kPaletteEntries> gamePalette{};
  std::array<int, kPaletteEntries> flashPalette{};
};

// The loader reads no more of BOTLAB.DAT than this: the 57 items of a sound file take about
// 2 KB, and whatever lies beyond them is never read, however large the file.
constexpr std::size_t kDataFileReadBytes = 1 << 20;

// Reads the 57 items. Returns "" on success, else what is wrong (without the file name).
// `checkRows` also refuses rows that are not 80 characters, which the play code relies on.
// `fileGoesOn` says that the file is longer than `bytes` (the loader's limit); an item that
// runs into the end of the bytes is then refused as running past what the game reads.
std::string ParseDataFile(const std::vector<std::uint8_t>& bytes, DataFileContent& content,
                          bool checkRows = true, bool fileGoesOn = false);

// The picture file: header (0xFD, segment, offset, N) and the N bytes of one image block.
constexpr int kPictureBufferBytes = 4000;
constexpr int kPictureMinWidth = 70;
constexpr int kPictureMinHeight = 101;

// All of the picture file the game reads: the header and at most a full buffer.
constexpr std::size_t kPictureHeaderBytes = 7;
constexpr std::size_t kPictureFileReadBytes = kPictureHeaderBytes + kPictureBufferBytes;

// Checks the header and the block and copies the block into `block`. Returns "" on success,
// else what is wrong. Never reads more than N bytes after the header, and refuses N above
// the size of the picture buffer, so the first kPictureFileReadBytes of the file decide.
std::string ParsePictureFile(const std::vector<std::uint8_t>& bytes,
                             std::vector<std::uint8_t>& block);

// Size in bytes of a planar image block of the given size.
constexpr int BlockBytes(int width, int height) { return 4 + height * 4 * ((width + 7) / 8); }

}  // namespace datafile
