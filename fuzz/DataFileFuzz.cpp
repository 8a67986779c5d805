// libFuzzer target for BOTLAB.DAT: any bytes, read as the loader reads them (whole, or cut
// where its read limit would cut a longer file), must parse without crashing or reading out
// of bounds; a file that parses gives 25 rows of 80 characters and palette entries the
// display takes, and the map rules then judge its rows without failing themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "assets/DataFormat.h"
#include "assets/MapRules.h"

namespace {

void CheckContent(const datafile::DataFileContent& content) {
  for (const std::string& row : content.rows) Check(row.size() == cells::kMapColumns);
  for (int v : content.gamePalette) Check(v >= -1 && v <= 63);
  for (int v : content.flashPalette) Check(v >= -1 && v <= 63);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  for (const bool goesOn : {false, true}) {
    datafile::DataFileContent content;
    const std::string problem = datafile::ParseDataFile(bytes, content, true, goesOn);
    Check(problem.size() < 400);  // a message, not a copy of the file
    if (!problem.empty()) continue;
    CheckContent(content);
    const auto problems = maprules::CheckMap(content.rows);
    for (const std::string& p : problems) Check(!p.empty() && p.size() < 400);
    // Every cell the opening may drop a box on lies on a floor, inside its limits.
    for (const auto& [row, col] : maprules::BoxCells(content.rows)) {
      Check(row >= 5 && row <= 23 && row % 2 == 1 && col >= 5 && col <= 77 && col % 2 == 1);
    }
  }
  // The rows without the length rule, as the data tools read them.
  datafile::DataFileContent loose;
  if (datafile::ParseDataFile(bytes, loose, false).empty()) {
    maprules::Rows rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = loose.rows[i];
    maprules::CheckMap(rows);
    maprules::ReachableCells(rows);
  }
  return 0;
}
