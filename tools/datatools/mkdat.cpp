// mkdat: builds BOTLAB.DAT from the play-field rows and the two palettes.
//
//   mkdat map.txt palettes.txt BOTLAB.DAT
//
// map.txt holds the 25 rows of the play-field as UTF-8 text, exactly 80 characters each, in
// the characters the PC shows (box drawing, blocks, letters). palettes.txt holds 32 whole
// numbers, the play palette then the flash palette, separated by blanks, commas or line
// ends; "#" starts a comment there. The output is code page 437 text: one item per line for
// the rows, quoted when a row starts or ends with a blank or holds a comma, then the palette
// numbers eight to a line.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Sources.h"
#include "hosts/AtomicFile.h"
#include "platform/Cp437.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

bool Fail(const std::string& message) {
  std::fprintf(stderr, "mkdat: %s\n", message.c_str());
  return false;
}

// Decodes one line of UTF-8 into code page 437, refusing anything the code page lacks.
bool LineToCp437(const std::string& line, int lineNo, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char32_t cp = 0;
    if (!NextUtf8(line, i, cp)) {
      return Fail("map row " + std::to_string(lineNo) + ": malformed UTF-8");
    }
    const int code = UnicodeToCp437(cp);
    // Line ends, the quote and the control codes cannot stand inside a text item.
    if (code < 0x20 || code == '"') {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
      return Fail("map row " + std::to_string(lineNo) + ", column " +
                  std::to_string(out.size() + 1) + ": " + buf + " cannot go into the map");
    }
    out.push_back(static_cast<char>(code));
  }
  return true;
}

bool ReadMap(const std::string& path, std::vector<std::string>& rows) {
  std::string text;
  if (const std::string problem = datatools::ReadSource(path, text); !problem.empty()) {
    return Fail(problem);
  }
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string row;
    if (!LineToCp437(line, lineNo, row)) return false;
    if (static_cast<int>(row.size()) != kColumns) {
      return Fail(datatools::Named(path) + ": row " + std::to_string(lineNo) + " has " +
                  std::to_string(row.size()) + " characters, not " + std::to_string(kColumns));
    }
    rows.push_back(row);
  }
  if (static_cast<int>(rows.size()) != kRows) {
    return Fail(datatools::Named(path) + ": " + std::to_string(rows.size()) + " rows, not " +
                std::to_string(kRows));
  }
  return true;
}

bool ReadPalettes(const std::string& path, std::vector<int>& numbers) {
  std::string text;
  if (const std::string problem = datatools::ReadSource(path, text); !problem.empty()) {
    return Fail(problem);
  }
  if (const std::string problem = datatools::ParsePalettes(path, text, numbers); !problem.empty()) {
    return Fail(problem);
  }
  return true;
}

// A row goes out bare unless the reader would change it: leading or trailing blanks, or a
// comma, make it a quoted item.
std::string Item(const std::string& row) {
  const bool quote = row.front() == ' ' || row.back() == ' ' || row.find(',') != std::string::npos;
  return quote ? "\"" + row + "\"" : row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkdat map.txt palettes.txt BOTLAB.DAT\n");
    return 2;
  }
  std::vector<std::string> rows;
  std::vector<int> numbers;
  if (!ReadMap(argv[1], rows) || !ReadPalettes(argv[2], numbers)) return 1;

  std::string out;
  for (const auto& row : rows) out += Item(row) + "\r\n";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    out += std::to_string(numbers[i]);
    out += (i % 8 == 7) ? "\r\n" : ",";
  }
  // Whole or not at all: a failed build leaves the old file, never half a new one.
  if (const std::string error = WriteFileWhole(argv[3], out); !error.empty()) {
    std::fprintf(stderr, "mkdat: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
