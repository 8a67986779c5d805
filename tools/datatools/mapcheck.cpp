// mapcheck: checks a built BOTLAB.DAT against everything the game looks up in its map.
//
//   mapcheck BOTLAB.DAT
//
// Prints every broken requirement and exits with 1, or exits with 0 when the file is sound.
// It reads the file as the game's loader does: no more than the loader reads of it, with the
// loader's messages, so a folder or an endless device is refused in bounded time and memory.
#include <cstdio>
#include <vector>

#include "assets/DataFormat.h"
#include "assets/MapRules.h"
#include "platform/Quoted.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mapcheck BOTLAB.DAT\n");
    return 2;
  }
  // One byte more than the loader's limit tells whether the file goes on past it.
  std::vector<std::uint8_t> bytes;
  if (!ReadFileHead(argv[1], bytes, datafile::kDataFileReadBytes + 1)) {
    std::fprintf(stderr, "mapcheck: %s cannot be read\n", Quoted(argv[1]).c_str());
    return 1;
  }
  const bool goesOn = bytes.size() > datafile::kDataFileReadBytes;
  if (goesOn) bytes.resize(datafile::kDataFileReadBytes);
  datafile::DataFileContent content;
  const std::string problem = datafile::ParseDataFile(bytes, content, true, goesOn);
  if (!problem.empty()) {
    std::fprintf(stderr, "mapcheck: %s: %s\n", Quoted(argv[1]).c_str(), problem.c_str());
    return 1;
  }
  const std::vector<std::string> problems = maprules::CheckMap(content.rows);
  for (const auto& text : problems) std::fprintf(stderr, "mapcheck: %s\n", text.c_str());
  return problems.empty() ? 0 : 1;
}
