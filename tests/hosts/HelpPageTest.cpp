// The help page: what it tells of the workbench and the gauge comes from the game's tables,
// and it fits the overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/HelpPage.h"
#include "hosts/window/Overlay.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace {

// The floor of each part as the game's own fitting rule has it.
std::vector<int> GameFloors() {
  std::vector<int> floors(9, -1);
  for (int part = 1; part <= 8; ++part) {
    const int row = cells::FittingRow(std::to_string(part));
    if (row > 0) floors[static_cast<std::size_t>(part)] = cells::FloorOfRow(row);
  }
  return floors;
}

TEST(HelpPageTest, FittingFloorsFollowTheGamesRule) {
  const std::vector<std::string> lines = FittingFloorLines(GameFloors());
  // Every part is named once, with the floor the game checks at the workbench.
  for (int part = 1; part <= 8; ++part) {
    const int floor = cells::FloorOfRow(cells::FittingRow(std::to_string(part)));
    int named = 0;
    for (const std::string& line : lines) {
      const std::string tail = " from floor " + std::to_string(floor);
      if (line.size() < tail.size() || line.compare(line.size() - tail.size(), tail.size(), tail))
        continue;
      const std::string boxes = line.substr(0, line.size() - tail.size());
      const std::size_t dash = boxes.find('-');
      const int first = std::stoi(boxes.substr(boxes.find(' ') + 1));
      const int last = dash == std::string::npos ? first : std::stoi(boxes.substr(dash + 1));
      if (part >= first && part <= last) ++named;
    }
    EXPECT_EQ(named, 1) << "part " << part;
  }
}

TEST(HelpPageTest, GroupsRunsOfParts) {
  const std::vector<std::pair<std::vector<int>, std::vector<std::string>>> cases = {
      {{-1, 2, 1, 1, 1, 0, 0, 0, 0},
       {"box 1 from floor 2", "boxes 2-4 from floor 1", "boxes 5-8 from floor 0"}},
      {{-1, 3, 3, 3, 3, 3, 3, 3, 3}, {"boxes 1-8 from floor 3"}},
      // A floor that comes back is a run of its own; a part with no floor is left out.
      {{-1, 0, 1, 0, -1, 5, 5, 5, 9},
       {"box 1 from floor 0", "box 2 from floor 1", "box 3 from floor 0", "boxes 5-7 from floor 5",
        "box 8 from floor 9"}},
      {{-1}, {}},
  };
  for (const auto& [floors, lines] : cases) EXPECT_EQ(FittingFloorLines(floors), lines);
}

TEST(HelpPageTest, GaugeLegendFromTheTopDown) {
  std::vector<std::string> colours;
  for (int line = 0; line < kGaugeLines; ++line) {
    colours.push_back(EgaColourName(GaugeColour(line) + 48));  // the default bright colours
  }
  EXPECT_EQ(GaugeLegend(colours, kGaugeChargePerLine),
            "light blue from 60, yellow 30-59, light magenta 15-29, light red 0-14");
  EXPECT_EQ(GaugeLegend({"a", "a", "b"}, 10), "b from 20, a 0-19");
  EXPECT_EQ(GaugeLegend({}, 3), "");
  EXPECT_EQ(EgaColourName(20), "brown");
  EXPECT_EQ(EgaColourName(38), "colour 38");
}

TEST(HelpPageTest, TeachesTheGameAndFitsTheOverlay) {
  const std::vector<std::string> lines =
      HelpLines(FittingFloorLines(GameFloors()), "light blue from 60");
  std::string all;
  for (const std::string& line : lines) {
    all += line + "\n";
    // The box's frame and margins take four columns; two rows above and below the lines.
    EXPECT_LE(line.size(), static_cast<std::size_t>(overlay::kColumns - 4)) << line;
  }
  EXPECT_LE(lines.size(), 23u);
  for (const char* told :
       {"Goal", "First", "box 1 from floor 2", "E the elevator", "H then", "R the parts", "press W",
        "light blue from 60", "Ctrl+Q", "F10", "Pause"}) {
    EXPECT_NE(all.find(told), std::string::npos) << told;
  }
}

}  // namespace
