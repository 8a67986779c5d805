/*
 * Builds the text of the window's help as plain lines and draws nothing itself. FittingFloorLines
 * and GaugeLegend both walk a table run by run, so neighbours with equal values share one entry.
 * Their results are what HelpLines takes as `fitting` and `gauge`, so they have to be built before
 * it is called. EgaColourName turns colour values into names of the kind GaugeLegend compares,
 * while CompactHelpLines depends on no table.
 */
#include "hosts/window/HelpPage.h"

#include <array>

// Index 0 is skipped because parts count from 1, so a table of fewer than two entries gives no
// lines. A part without a floor gives no line but still ends a run: floors 3, -1, 3 for parts 1 to
// 3 give "box 1 from floor 3" and "box 3 from floor 3".
std::vector<std::string> FittingFloorLines(const std::vector<int>& floorOfPart) {
  std::vector<std::string> lines;
  const int parts = static_cast<int>(floorOfPart.size());
  for (int first = 1; first < parts;) {
    const int floor = floorOfPart[static_cast<std::size_t>(first)];
    int last = first;
    while (last + 1 < parts && floorOfPart[static_cast<std::size_t>(last + 1)] == floor) ++last;
    if (floor >= 0) {
      const std::string boxes = first == last
                                    ? "box " + std::to_string(first)
                                    : "boxes " + std::to_string(first) + "-" + std::to_string(last);
      lines.push_back(boxes + " from floor " + std::to_string(floor));
    }
    first = last + 1;
  }
  return lines;
}

// The overlay limits this page: DrawBox cuts a line of more than 76 characters at its front, and
// the 22 lines here, 23 with the recording, leave space for one more before the frame runs off the
// canvas (24 x 14 pixels, with 7 above and below, make 350).
std::vector<std::string> HelpLines(const std::vector<std::string>& fitting,
                                   const std::string& gauge, const std::string& sessions) {
  std::string floors;
  for (const std::string& line : fitting) floors += (floors.empty() ? "" : ", ") + line;
  std::vector<std::string> lines = {
      "How to play BotLab",
      "",
      "Goal: fit the eight part boxes onto the robot at the workbench (bottom",
      "right), then walk into the robot's switch with a full battery of charge.",
      "First: walk into a box and press Up to carry it (four things at most);",
      "ride the elevator (0-9) and the lifts (A-I) down to the workbench.",
      "Workbench: walk into it and press W. The top box fits from its floor:",
      "  " + floors,
      "Repair station (top floor, behind the door): E the elevator, H then the",
      "  lift's letter (A-I), R the parts in the boxes you carry, Esc nothing.",
      "Gauge at the right edge: your charge (a battery is 100), by its colour",
      "  " + gauge,
      "Batteries: walk into the stock at the bottom left; most things cost charge.",
      "Keys typed ahead count: an Esc typed while a round is set up gives it up.",
      "",
      "Left, Right  walk; into a thing to use it   Up    take the box offered",
      "Down         put the top box down           0-9   call the elevator",
      "Tab          the Rover faster (Shift: slower)  A-I   move a lift one storey",
      "Esc          give up the round              Y, N  answer a question",
      "",
      "F1  this help (the game waits)   F2  sound off / on   F12  screenshot",
      "F11, Alt+Enter  full screen   P, Pause  pause / resume   Ctrl+Q, F10  quit",
  };
  if (!sessions.empty()) lines.push_back("This session's recording: " + sessions);
  return lines;
}

// At twice the size a line holds 38 characters, and 11 lines are the most whose frame stays on the
// canvas.
std::vector<std::string> CompactHelpLines() {
  return {
      "BotLab keys (larger window: more)", "Left, Right  walk, use a thing",
      "Up  take a box  Down  put it down", "0-9  elevator   A-I  move a lift",
      "Tab, Shift+Tab  the Rover's pace",  "W  fit a part   E, H, R  repair",
      "Esc  give up (typed ahead too)",    "Y, N  answer    F1  close this",
      "F2 sound  F12 shot  P pause",       "F11 full screen  Ctrl+Q quit",
  };
}

std::string EgaColourName(int value) {
  // Keyed by colour value, not by position: brown is 20 and dark grey to white start at 56, so 6
  // is not found and comes back as "colour 6".
  static const std::array<std::pair<int, const char*>, 16> kNames = {{
      {0, "black"},
      {1, "blue"},
      {2, "green"},
      {3, "cyan"},
      {4, "red"},
      {5, "magenta"},
      {20, "brown"},
      {7, "light grey"},
      {56, "dark grey"},
      {57, "light blue"},
      {58, "light green"},
      {59, "light cyan"},
      {60, "light red"},
      {61, "light magenta"},
      {62, "yellow"},
      {63, "white"},
  }};
  for (const auto& [v, name] : kNames) {
    if (v == value) return name;
  }
  return "colour " + std::to_string(value);
}

// Runs are gathered from the bottom line up and joined in reverse. Lines red, red, red, yellow at
// 5 each give "yellow from 15, red 0-14".
std::string GaugeLegend(const std::vector<std::string>& colourOfLine, int chargePerLine) {
  std::vector<std::string> parts;
  const int lines = static_cast<int>(colourOfLine.size());
  for (int first = 0; first < lines;) {
    int last = first;
    while (last + 1 < lines && colourOfLine[static_cast<std::size_t>(last + 1)] ==
                                   colourOfLine[static_cast<std::size_t>(first)]) {
      ++last;
    }
    const std::string& name = colourOfLine[static_cast<std::size_t>(first)];
    const int low = first * chargePerLine;
    // Only the topmost run is open-ended; a lower one stops one short of the next run's start,
    // here (2 + 1) * 5 - 1 = 14.
    parts.push_back(last + 1 == lines ? name + " from " + std::to_string(low)
                                      : name + " " + std::to_string(low) + "-" +
                                            std::to_string((last + 1) * chargePerLine - 1));
    first = last + 1;
  }
  std::string legend;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    legend += (legend.empty() ? "" : ", ") + *it;
  }
  return legend;
}
