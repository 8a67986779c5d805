// mapcheck: checks a built BOTLAB.DAT against everything the game looks up in its map.
//
//   mapcheck BOTLAB.DAT
//
// Prints every broken requirement and exits with 1, or exits with 0 when the file is sound.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/DataFormat.h"
#include "assets/MapRules.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mapcheck BOTLAB.DAT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mapcheck: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  datafile::DataFileContent content;
  const std::string problem = datafile::ParseDataFile(bytes, content);
  if (!problem.empty()) {
    std::fprintf(stderr, "mapcheck: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  const std::vector<std::string> problems = maprules::CheckMap(content.rows);
  for (const auto& text : problems) std::fprintf(stderr, "mapcheck: %s\n", text.c_str());
  return problems.empty() ? 0 : 1;
}
