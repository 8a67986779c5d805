/*
 * Loads text sources and turns them into picture rows or palette numbers, refusing input that
 * breaks the format. ReadSource fetches the text; the two parsers work on text already in memory
 * and use the path only in their messages. An empty string means success, and anything else is the
 * error message. The parsers clear their output first but can leave it partly filled on failure,
 * so use it only after an empty result.
 */
#include "Sources.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/Quoted.h"
#include "platform/Services.h"

namespace datatools {

namespace {

// Returns -1 for a character that is no colour; '.' and '0' both give 0.
int PixelValue(char c) {
  if (c == '.') return 0;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Named(const std::string& path) { return Quoted(path); }

std::string ReadSource(const std::string& path, std::string& text) {
  text.clear();
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "cannot read " + Named(path) + ": no such file";
  // Turns away directories and other special files before an attempt to read them.
  if (!std::filesystem::is_regular_file(status)) {
    return "cannot read " + Named(path) + ": not a regular file";
  }
  // One byte past the bound tells a file that is too long from one that just fits.
  std::vector<std::uint8_t> bytes;
  if (!ReadFileHead(path, bytes, kMaxSourceBytes + 1)) return "cannot read " + Named(path);
  if (bytes.size() > kMaxSourceBytes) {
    return Named(path) + " is larger than " + std::to_string(kMaxSourceBytes) + " bytes";
  }
  text.assign(bytes.begin(), bytes.end());
  return "";
}

std::string ParsePicture(const std::string& path, const std::string& text, Pixels& pixels) {
  pixels.clear();
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // getline splits at the line feed only, so a carriage return would otherwise be refused as a
    // pixel.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines are still counted, which keeps the line numbers in messages true to the file.
    // A '#' further along a row is an error, not a comment.
    if (line.empty() || line[0] == '#') continue;
    std::vector<int> row;
    for (char c : line) {
      const int v = PixelValue(c);
      if (v < 0) {
        return Named(path) + ":" + std::to_string(lineNo) + ": " + Quoted(std::string(1, c)) +
               " is not a colour 0-F or '.'";
      }
      row.push_back(v);
    }
    if (!pixels.empty() && row.size() != pixels.front().size()) {
      return Named(path) + ":" + std::to_string(lineNo) + ": row is " + std::to_string(row.size()) +
             " pixels wide, the first was " + std::to_string(pixels.front().size());
    }
    pixels.push_back(std::move(row));
  }
  if (pixels.empty()) return Named(path) + ": no picture rows";
  return "";
}

std::string ParsePalettes(const std::string& path, const std::string& text,
                          std::vector<int>& numbers) {
  numbers.clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    for (char& c : line) {
      if (c == ',') c = ' ';
    }
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      std::size_t used = 0;
      int value = 0;
      try {
        value = std::stoi(word, &used);
      } catch (...) {
        used = 0;
      }
      // stoi stops at the first character it can't use: "12x" gives 12 with 2 of 3 characters
      // used. A failed conversion sets used to 0, which can't match a word either.
      if (used != word.size()) return Named(path) + ": not a whole number: " + Quoted(word);
      if (value < -1 || value > 63) {
        return Named(path) + ": " + word + " is not an EGA colour 0-63 or -1";
      }
      numbers.push_back(value);
    }
  }
  // Only the total counts; the numbers may be spread over lines in whatever way.
  if (numbers.size() != 32) {
    return Named(path) + ": " + std::to_string(numbers.size()) + " numbers, not 32";
  }
  return "";
}

}  // namespace datatools
