// The map's one edge rule, for the live map and for rows held elsewhere alike: positions off
// the map read as NUL and writes there are dropped, so no row ever grows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "state/GameState.h"
#include "ui/MapCells.h"

namespace {

// Row 3 is short, as a hand-edited data file may leave it; the others are 80 blanks but for
// "ab" at columns 1-2 and "yz" at columns 79-80.
cells::Rows SampleRows() {
  cells::Rows rows;
  rows.fill(std::string(80, ' '));
  for (auto& row : rows) {
    // Each replace swaps two characters for two, so the row stays 80 long. Offset 78 is column 79,
    // since columns count from 1 and string offsets from 0.
    row.replace(0, 2, "ab");
    row.replace(78, 2, "yz");
  }
  rows[2] = "abc";
  return rows;
}

// Copies whole strings, so the live map's row 3 is short as well and both forms meet the same
// edges. G outlives a test, so each test that uses the map loads it first.
void LoadLiveMap(const cells::Rows& rows) {
  for (int row = 1; row <= 25; ++row) G.Map(row) = rows[static_cast<std::size_t>(row - 1)];
}

struct ReadCase {
  const char* what;
  int row, col, length;
  std::string expected;
};

TEST(MapText, ReadsNulOffTheMapForBothForms) {
  // Built by count, because a plain "\0" literal would convert to an empty string.
  const std::string nul(1, '\0');
  // Each length is at least 1, which expected[0] and back() below rely on. In "half past the end",
  // column 80 gives the 'z' and column 81 the NUL.
  const ReadCase cases[] = {
      {"inside", 4, 1, 2, "ab"},
      {"last cell", 4, 79, 2, "yz"},
      {"half past the end", 4, 80, 2, "z" + nul},
      {"past the end", 4, 81, 2, nul + nul},
      {"column 0", 4, 0, 2, nul + "a"},
      {"negative column", 4, -5, 2, nul + nul},
      {"row 0", 0, 1, 2, nul + nul},
      {"row 26", 26, 1, 2, nul + nul},
      {"short row, inside", 3, 2, 2, "bc"},
      {"short row, past its end", 3, 3, 4, "c" + nul + nul + nul},
      {"a run of four", 4, 1, 4, "ab  "},
  };
  const cells::Rows rows = SampleRows();
  LoadLiveMap(rows);
  for (const auto& c : cases) {
    EXPECT_EQ(cells::TextOf(rows, c.row, c.col, c.length), c.expected) << c.what;
    EXPECT_EQ(MapText(c.row, c.col, c.length), c.expected) << c.what;
    EXPECT_EQ(MapChar(c.row, c.col), c.expected[0]) << c.what;
    EXPECT_TRUE(MapCellIs(c.row, c.col, c.expected)) << c.what;
    std::string other = c.expected;
    // The swap to 'r' keeps the altered text different even if an expected text ends in 'q'.
    other.back() = other.back() == 'q' ? 'r' : 'q';
    EXPECT_FALSE(MapCellIs(c.row, c.col, other)) << c.what << ": its last character differs";
  }
  EXPECT_EQ(MapChar(4, 2), 'b');
  EXPECT_EQ(MapChar(4, 81), '\0');
  EXPECT_TRUE(MapCellIs(4, 1, "")) << "nothing to compare";
}

struct KindCase {
  std::string cell;
  bool stock, switchCell;
};

TEST(MapCells, TellsTheStockAndTheSwitchByBothTheirHalves) {
  const std::string nul(1, '\0');
  // Order and length both count: FE B9 is a switch but B9 FE is neither, and one or three FE bytes
  // are not a stock cell.
  const KindCase cases[] = {
      {"\xFE\xFE", true, false}, {"\xFE ", true, false},     {" \xFE", false, true},
      {"\xFE\xB9", false, true}, {"\xB9\xFE", false, false}, {"\xFE" + nul, false, false},
      {"  ", false, false},      {"\xFE", false, false},     {"\xFE\xFE\xFE", false, false},
      {"", false, false},        {" \xB9", false, false},    {"\xB9 ", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cells::IsStockCell(c.cell), c.stock) << "cell \"" << c.cell << "\"";
    EXPECT_EQ(cells::IsSwitchCell(c.cell), c.switchCell) << "cell \"" << c.cell << "\"";
  }
  EXPECT_EQ(cells::kBenchCell, "\xF9 ");
  EXPECT_EQ(cells::kShelfEnd, "S ");
  EXPECT_EQ(cells::kSwitchStandCol, 51);
}

TEST(MapCells, FitsEachPartOnItsFloorAndNothingElse) {
  // 0 means the part fits nowhere. A trailing character rules out "4x" but not "5x", which still
  // gets 23; '/' and ':' are the characters just outside '0' to '9'.
  const std::pair<std::string, int> cases[] = {
      {"1", 19}, {"2", 21}, {"3", 21}, {"4", 21}, {"5", 23}, {"6", 23},  {"7", 23}, {"8", 23},
      {"0", 0},  {"9", 0},  {"", 0},   {"4x", 0}, {"1 ", 0}, {"5x", 23}, {":", 0},  {"/", 0},
  };
  for (const auto& [part, row] : cases) EXPECT_EQ(cells::FittingRow(part), row) << "part " << part;
}

struct WriteCase {
  const char* what;
  int row, col;
  std::string text;
  // Kept apart from row because a write to row 0 or 26 has no row of its own to inspect, so the
  // nearest real row is checked.
  int checkRow;
  std::string expectedRow;  // the whole row afterwards
};

TEST(WriteMap, DropsWhatFallsOffTheMapAndNeverGrowsARow) {
  const std::string blanks76(76, ' ');
  // Clipping goes character by character: "xQ" from column 0 loses its 'x' while 'Q' replaces the
  // 'a' in column 1, and "C  " at 79 fills columns 79 and 80 and drops its last blank.
  const WriteCase cases[] = {
      {"inside", 4, 3, "D ", 4, "abD " + std::string(74, ' ') + "yz"},
      {"over the end", 4, 79, "C  ", 4, "ab" + blanks76 + "C "},
      {"from column 0", 4, 0, "xQ", 4, "Qb" + blanks76 + "yz"},
      {"past the end", 4, 81, "D ", 4, "ab" + blanks76 + "yz"},
      {"short row", 3, 3, "D ", 3, "abD"},
      {"past a short row", 3, 5, "D ", 3, "abc"},
      {"row 0 leaves row 1", 0, 1, "D ", 1, "ab" + blanks76 + "yz"},
      {"row 26 leaves row 25", 26, 1, "D ", 25, "ab" + blanks76 + "yz"},
  };
  for (const auto& c : cases) {
    cells::Rows rows = SampleRows();
    cells::WriteInto(rows, c.row, c.col, c.text);
    EXPECT_EQ(rows[static_cast<std::size_t>(c.checkRow - 1)], c.expectedRow) << c.what;

    // Reloaded for every case, or the "D " written to row 4 by the first would still be there for
    // the second.
    LoadLiveMap(SampleRows());
    WriteMap(c.row, c.col, c.text);
    EXPECT_EQ(G.Map(c.checkRow), c.expectedRow) << c.what;
    EXPECT_EQ(G.Map(0), "") << c.what << ": row 0 is not part of the map";
  }
}

}  // namespace
