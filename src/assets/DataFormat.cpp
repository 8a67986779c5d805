/*
 * Turns the raw bytes of the two asset files into map rows, palettes and an image block, or into a
 * message saying why they cannot be used. ItemReader keeps one forward-only position, and each
 * successful read also consumes the separator, so the next read starts at the next item.
 * ParseItems must therefore ask for items in file order, and it stops at the first problem. The
 * picture parser uses fixed offsets instead, and each of its checks makes the reads after it
 * possible.
 */
#include "assets/DataFormat.h"

#include "platform/Quoted.h"

namespace datafile {

namespace {

constexpr std::uint8_t kQuote = '"';
constexpr std::uint8_t kComma = ',';
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kCr = '\r';
constexpr std::uint8_t kLf = '\n';

}  // namespace

void ItemReader::SkipBlanks() {
  while (pos_ < bytes_.size() && bytes_[pos_] == kBlank) ++pos_;
}

// False at the end of the bytes too, so the loops that call this test the end separately.
bool ItemReader::AtLineEnd() const {
  return pos_ < bytes_.size() && (bytes_[pos_] == kCr || bytes_[pos_] == kLf);
}

// Consumes what ends an item: one comma, or one line end (CR, LF or CR LF).
void ItemReader::SkipSeparator() {
  if (pos_ >= bytes_.size()) return;
  if (bytes_[pos_] == kComma) {
    ++pos_;
  } else if (bytes_[pos_] == kCr) {
    ++pos_;
    // CR LF has to go as one separator: a leftover LF would give the next ReadText an empty item.
    if (pos_ < bytes_.size() && bytes_[pos_] == kLf) ++pos_;
  } else if (bytes_[pos_] == kLf) {
    ++pos_;
  }
}

// An empty item still counts as read: "a,,b" gives "a", "" and "b". Only blanks, or nothing,
// before the end of the bytes give false.
bool ItemReader::ReadText(std::string& item) {
  item.clear();
  SkipBlanks();
  if (pos_ >= bytes_.size()) return false;
  if (bytes_[pos_] == kQuote) {
    ++pos_;
    // Line ends are kept inside quotes, and a quote that is never closed takes everything to the
    // end of the bytes. There is no escape for a quote within an item.
    while (pos_ < bytes_.size() && bytes_[pos_] != kQuote) {
      item.push_back(static_cast<char>(bytes_[pos_++]));
    }
    if (pos_ < bytes_.size()) ++pos_;  // the closing quote
    // Whatever stands between the closing quote and the separator is not part of the item.
    while (pos_ < bytes_.size() && bytes_[pos_] != kComma && !AtLineEnd()) ++pos_;
  } else {
    while (pos_ < bytes_.size() && bytes_[pos_] != kComma && !AtLineEnd()) {
      item.push_back(static_cast<char>(bytes_[pos_++]));
    }
  }
  SkipSeparator();
  return true;
}

bool ItemReader::ReadNumber(int& value, std::string& problem) {
  value = 0;
  problem.clear();
  // Line ends between numbers separate items like commas, and empty lines are skipped.
  for (;;) {
    SkipBlanks();
    if (AtLineEnd()) {
      SkipSeparator();
      continue;
    }
    break;
  }
  if (pos_ >= bytes_.size()) {
    problem = "the file ends";
    return false;
  }
  const std::size_t start = pos_;
  bool negative = false;
  if (bytes_[pos_] == '+' || bytes_[pos_] == '-') {
    negative = bytes_[pos_] == '-';
    ++pos_;
  }
  long magnitude = 0;
  int digits = 0;
  while (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9') {
    // Digits past this limit are consumed but not added, so the result never exceeds 999999 and
    // fits an int: "12345678" gives 123456, still far outside the palette range.
    if (magnitude < 100000) magnitude = magnitude * 10 + (bytes_[pos_] - '0');
    ++pos_;
    ++digits;
  }
  const bool ended =
      pos_ >= bytes_.size() || bytes_[pos_] == kComma || bytes_[pos_] == kBlank || AtLineEnd();
  if (digits == 0 || !ended) {
    // The item as far as its separator, cut short in the message if it runs long.
    constexpr std::size_t kShown = 80;
    // Looks one byte beyond kShown to tell a full item from a cut one: 80 bytes are shown whole,
    // 81 are shortened.
    std::size_t stop = start;
    while (stop < bytes_.size() && stop - start <= kShown && bytes_[stop] != kComma &&
           bytes_[stop] != kCr && bytes_[stop] != kLf) {
      ++stop;
    }
    // pos_ may still stand inside the bad item, so AtEnd() alone would miss that the item ran into
    // the end.
    if (stop >= bytes_.size()) hitEnd_ = true;
    const bool cut = stop - start > kShown;
    if (cut) stop = start + kShown;
    // Quoted: the file's bytes reach a terminal, escapes and all, only as text.
    std::string shown = Quoted(std::string(bytes_.begin() + static_cast<long>(start),
                                           bytes_.begin() + static_cast<long>(stop)),
                               kShown);
    if (cut) shown.insert(shown.size() - 1, "...");
    problem = shown + " is not a whole number";
    return false;
  }
  value = static_cast<int>(negative ? -magnitude : magnitude);
  // A blank ends the number; the comma or line end after it, if any, belongs to it too.
  SkipBlanks();
  // With "12 , 7" the comma goes with the 12; with "12 7" nothing is skipped here and the 7 is the
  // next item.
  if (pos_ < bytes_.size() && (bytes_[pos_] == kComma || AtLineEnd())) SkipSeparator();
  return true;
}

namespace {

std::string ParseItems(ItemReader& reader, DataFileContent& content, bool checkRows) {
  for (int row = 1; row <= cells::kMapRows; ++row) {
    std::string& text = content.rows[static_cast<std::size_t>(row - 1)];
    if (!reader.ReadText(text)) {
      return "the file ends after " + std::to_string(row - 1) + " of the " +
             std::to_string(cells::kMapRows) + " map rows";
    }
    // An unquoted row loses its leading blanks and ends at its first comma, so such a row comes
    // out short here.
    if (checkRows && static_cast<int>(text.size()) != cells::kMapColumns) {
      return "map row " + std::to_string(row) + " has " + std::to_string(text.size()) +
             " characters, the play-field needs " + std::to_string(cells::kMapColumns);
    }
  }
  for (int table = 0; table < 2; ++table) {
    auto& palette = table == 0 ? content.gamePalette : content.flashPalette;
    const char* name = table == 0 ? "play palette" : "flash palette";
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
      int value = 0;
      std::string problem;
      if (!reader.ReadNumber(value, problem)) {
        return std::string(name) + " entry " + std::to_string(entry) + ": " + problem;
      }
      if (value < -1 || value > 63) {
        return std::string(name) + " entry " + std::to_string(entry) + ": " +
               std::to_string(value) + " is not an EGA colour 0-63 or -1";
      }
      palette[static_cast<std::size_t>(entry)] = value;
    }
  }
  return "";
}

}  // namespace

std::string ParseDataFile(const std::vector<std::uint8_t>& bytes, DataFileContent& content,
                          bool checkRows, bool fileGoesOn) {
  ItemReader reader(bytes);
  const std::string problem = ParseItems(reader, content, checkRows);
  // An item cut off where the loader stopped reading says nothing about the file itself.
  if (problem.empty() || !fileGoesOn || !reader.HitEnd()) return problem;
  return "its " + std::to_string(kItems) + " items run past the first " +
         std::to_string(bytes.size()) + " bytes, all of the file the game reads";
}

std::string ParsePictureFile(const std::vector<std::uint8_t>& bytes,
                             std::vector<std::uint8_t>& block) {
  // Cleared first, so every refusal leaves the block empty.
  block.clear();
  if (bytes.empty()) return "the file is empty";
  if (bytes[0] != 0xFD) return "it does not start with the picture mark 0xFD";
  if (bytes.size() < 7) return "the header is cut short";
  // Low byte first: 0xA0 then 0x0F gives 160 + 15 * 256 = 4000, the largest size accepted.
  const int n = bytes[5] | (bytes[6] << 8);
  if (n > kPictureBufferBytes) {
    return "its image holds " + std::to_string(n) + " bytes, more than the " +
           std::to_string(kPictureBufferBytes) + " the game has room for";
  }
  if (bytes.size() < 7 + static_cast<std::size_t>(n)) {
    return "it announces " + std::to_string(n) + " bytes but holds only " +
           std::to_string(bytes.size() - 7);
  }
  // Together with the length check above, this guarantees the 11 bytes that the width and height
  // reads need.
  if (n < 4) return "the image block has no size";
  const int width = bytes[7] | (bytes[8] << 8);
  const int height = bytes[9] | (bytes[10] << 8);
  if (width < kPictureMinWidth || height < kPictureMinHeight) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, the sprites need at least " + std::to_string(kPictureMinWidth) + " x " +
           std::to_string(kPictureMinHeight);
  }
  // A 70 x 101 picture needs 4 + 101 * 4 * 9 = 3640 bytes. Even 65535 x 65535 stays within a
  // 32-bit int.
  if (BlockBytes(width, height) > n) {
    return "a " + std::to_string(width) + " x " + std::to_string(height) + " picture needs " +
           std::to_string(BlockBytes(width, height)) + " bytes, the file gives " +
           std::to_string(n);
  }
  // Keeps the four size bytes at the front and drops any announced bytes beyond what the picture
  // needs.
  block.assign(bytes.begin() + 7, bytes.begin() + 7 + BlockBytes(width, height));
  return "";
}

}  // namespace datafile
