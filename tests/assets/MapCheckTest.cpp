// The map checker on the built BOTLAB.DAT, and on copies of its rows with one requirement
// broken, so that the checker is seen to catch each kind of fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/DataFormat.h"
#include "assets/MapRules.h"
#include "platform/Quoted.h"
#include "support/FewCells.h"

namespace {

maprules::Rows BuiltRows() {
  std::ifstream in(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DAT", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  datafile::DataFileContent content;
  EXPECT_EQ(datafile::ParseDataFile(bytes, content), "");
  return content.rows;
}

void Put(maprules::Rows& rows, int row, int col, const std::string& cp437) {
  rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(col - 1), cp437.size(),
                                                  cp437);
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& p : problems) {
    if (p.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(MapCheck, TheBuiltMapIsSound) {
  const auto problems = maprules::CheckMap(BuiltRows());
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(MapCheck, TheToolPassesTheBuiltFile) {
  const std::string command =
      std::string(BOTLAB_BUILD_DIR) + "/mapcheck " + BOTLAB_BUILD_DIR + "/BOTLAB.DAT";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// What the tool is given that is no data file: it reads as the loader does, no more than the
// loader's bound of any file, and says what is wrong in one line with exit code 1.
TEST(MapCheck, TheToolRefusesWhatIsNoDataFileInBoundedTime) {
  const std::string dir = ::testing::TempDir() + "mapcheck-faults";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string huge = dir + "/huge.dat";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);  // sparse: no disk is used
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {dir, "mapcheck: " + Quoted(dir) + " cannot be read"},
      {"/dev/zero", "mapcheck: \"/dev/zero\" cannot be read"},
      {dir + "/none", "mapcheck: " + Quoted(dir + "/none") + " cannot be read"},
      {huge, "mapcheck: " + Quoted(huge) +
                 ": its 57 items run past the first 1048576 bytes, all of the file the game reads"},
  };
  for (const Case& c : cases) {
    const std::string errors = dir + "/errors.txt";
    const std::string command = "timeout 60 " + std::string(BOTLAB_BUILD_DIR) + "/mapcheck '" +
                                c.path + "' 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.path;
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, c.message + "\n") << c.path;
  }
  std::filesystem::remove_all(dir);
}

TEST(MapCheck, CatchesEachBrokenRequirement) {
  const std::string wall = "\xB0 ";  // ░ and a blank
  struct Case {
    int row, col;
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {4, 29, " ", "lift A: no ceiling"},
      {8, 13, " ", "lift B: no ceiling"},
      {10, 55, "\xC4", "lift I: row 10, column 55 between two stops is not open"},
      {11, 13, "\xB0", "lift B: its stop at row 11, column 13 is not blank"},
      {12, 67, " ", "lift H: no floor"},
      {9, 41, "\xB0", "the shaft cell at row 9, column 41"},
      {2, 40, "E", "the sign's place"},
      {23, 40, "x", "inside the car"},
      {5, 21, "  ", "the stock-room door"},
      {5, 59, "  ", "the top-floor door"},
      {5, 63, "  ", "the repair station"},
      {22, 9, " ", "the battery stock lacks a battery at row 22, column 9"},
      {23, 15, wall, "beside the battery stock"},
      {21, 63, "  ", "no workbench"},
      {20, 70, "\xC4", "lies under the robot"},
      {17, 53, "  ", "no switch"},
      {19, 79, " ", "the gauge housing"},
      {13, 9, "3 ", "\"3\" on a floor row"},
      // A wall on the top floor shuts off the stock room and its boxes.
      {5, 23, wall, "cannot be reached"},
      // Lift A is the only way onto the left of floor 8.
      {7, 27, wall, "a box at row 7, column 5 cannot be reached"},
  };
  for (const auto& c : cases) {
    auto rows = BuiltRows();
    Put(rows, c.row, c.col, c.text);
    EXPECT_TRUE(Mentions(maprules::CheckMap(rows), c.problem))
        << "row " << c.row << ", column " << c.col << ": expected \"" << c.problem << "\"";
  }
}

// All but `keep` of the cells where the opening may drop a box walled off.
maprules::Rows WithFreeCells(std::size_t keep) {
  auto rows = BuiltRows();
  const auto cells = maprules::BoxCells(rows);
  for (std::size_t i = keep; i < cells.size(); ++i)
    Put(rows, cells[i].first, cells[i].second, "\xB0\xB0");
  return rows;
}

// What the game cannot play at all, and what it plays though the checker objects.
TEST(Playable, RefusesOnlyWhatTheGameCannotPlay) {
  struct Case {
    std::string name;
    maprules::Rows rows;
    std::string problem;
  };
  auto with = [](int row, int col, const std::string& text) {
    auto rows = BuiltRows();
    Put(rows, row, col, text);
    return rows;
  };
  const Case cases[] = {
      {"the built map", BuiltRows(), ""},
      {"no free cell", WithFreeCells(0), "the play-field has 0 free floor cells; the boxes need 8"},
      {"one", WithFreeCells(1), "the play-field has 1 free floor cell; the boxes need 8"},
      {"seven", WithFreeCells(7), "the play-field has 7 free floor cells; the boxes need 8"},
      {"eight", WithFreeCells(8), ""},
      // Eight cells picked beside what no box may take; the Rover's home, the lifts' cells,
      // the shaft and the stock-room door are blank but no free cells.
      {"eight picked", testsupport::WalledOffBut(BuiltRows(), testsupport::kEightCells), ""},
      {"seven picked",
       testsupport::WalledOffBut(
           BuiltRows(), {testsupport::kEightCells.begin() + 1, testsupport::kEightCells.end()}),
       "the play-field has 7 free floor cells; the boxes need 8"},
      {"a box drawn on a floor", with(9, 33, "5 "),
       "row 9, column 33 reads \"5 \", which the game takes for box 5"},
      {"a digit and a letter", with(13, 47, "3x"),
       "row 13, column 47 reads \"3x\", which the game takes for box 3"},
      {"a ninth box", with(21, 45, "9 "),
       "row 21, column 45 reads \"9 \", which the game takes for box 9"},
      // In the stock room walled off from the rest, where only the Rover comes.
      {"a box for the Rover alone", with(5, 17, "8 \xB0\xB0  \xB0\xB0"),
       "row 5, column 17 reads \"8 \", which the game takes for box 8"},
      // Walled in between two walls, out of every figure's way: scenery.
      {"a digit no one comes to", with(9, 31, "\xB0 5 \xB0"), ""},
      {"the Rover's home", with(5, 12, "x"),
       "the Rover's home at row 5, column 11 is not followed by a blank"},
      // Without the ceiling over its top stop a lift carries its rider one storey past it,
      // onto whatever stands there (a box is written over and lost).
      {"lift A without its ceiling", with(4, 29, " "),
       "lift A: no ceiling '\xE2\x94\x80' at row 4, column 29 over its top stop, so it would "
       "carry a rider past it"},
      {"lift I without its ceiling", with(8, 55, "\xB0"),
       "lift I: no ceiling '\xE2\x94\x80' at row 8, column 55 over its top stop, so it would "
       "carry a rider past it"},
      // Faults the checker reports, in a factory the game still plays.
      {"no workbench", with(21, 63, "  "), ""},
      {"a broken gauge housing", with(19, 79, " "), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maprules::PlayableProblem(c.rows), c.problem) << c.name;
    // The checker says the same first.
    if (!c.problem.empty()) {
      const auto problems = maprules::CheckMap(c.rows);
      ASSERT_FALSE(problems.empty()) << c.name;
      EXPECT_EQ(problems.front(), c.problem) << c.name;
    }
  }
}

TEST(MapCheck, RefusesRowsOfTheWrongLength) {
  auto rows = BuiltRows();
  rows[6].pop_back();
  EXPECT_TRUE(Mentions(maprules::CheckMap(rows), "row 7 has 79 characters"));
}

TEST(Reachability, EveryBoxTheOpeningCanDropCanBeFetched) {
  const auto rows = BuiltRows();
  const auto reach = maprules::ReachableCells(rows);
  const auto cells = maprules::BoxCells(rows);
  ASSERT_GT(cells.size(), 100u);
  for (const auto& cell : cells) {
    EXPECT_TRUE(reach.count(cell)) << "row " << cell.first << ", column " << cell.second;
  }
  // Both sides of every floor are met, the sides the shaft shuts off by the lifts.
  for (int row = 5; row <= 23; row += 2) {
    bool left = false, right = false;
    for (const auto& [r, c] : reach) {
      left = left || (r == row && c < 39);
      right = right || (r == row && c > 43);
    }
    EXPECT_TRUE(left && right) << "floor row " << row;
  }
  EXPECT_FALSE(reach.count({5, 7})) << "the stash shelf is no place to stand";
}

}  // namespace
