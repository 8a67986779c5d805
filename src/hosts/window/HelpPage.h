// The window's help page (F1): how to play, the game's controls and the window's own keys.
// What it says of the workbench and the gauge is built from the game's own tables, which the
// program entry reads and passes in.
#pragma once

#include <string>
#include <vector>

// Where each robot part is fitted: `floorOfPart[p]` is the floor (0-9) the player stands on
// at the workbench to fit part p (1-8), -1 for none. Gives one line per run of parts that
// share a floor ("box 1 from floor 2", "boxes 2-4 from floor 1").
std::vector<std::string> FittingFloorLines(const std::vector<int>& floorOfPart);

// The lines of the help overlay: how to play (with `fitting` from FittingFloorLines and
// `gauge`, what the gauge's colours mean), the game's controls and the window's own keys,
// and where this session is recorded (`sessions`, a file; nothing when "").
std::vector<std::string> HelpLines(const std::vector<std::string>& fitting,
                                   const std::string& gauge, const std::string& sessions = "");

// The help for a small window, where the whole page would be too small to read: the keys
// alone, in short lines the overlay draws at twice its size.
std::vector<std::string> CompactHelpLines();

// The name of an EGA colour value (0-63) as the 16 colours of the card's default palette are
// called; "colour N" for the others.
std::string EgaColourName(int value);

// What the gauge's colours mean: `colourOfLine[i]` names the colour of lit line i (0 the
// bottom), each line standing for `chargePerLine` of charge; the colours from the top down
// with the charge where each begins ("blue from 60, yellow 30-59, ..., red 0-14").
std::string GaugeLegend(const std::vector<std::string>& colourOfLine, int chargePerLine);
