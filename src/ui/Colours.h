// The sixteen colour indexes, named as the standard palette shows them: the text display and
// the title do. The play display shows them through the data file's play palette, which keeps
// 0, 1, 3, 9 and 11 to 15 much as named and gives 2, 4 to 8 and 10 roles of their own
// (data/palettes.txt): kLightGrey shows red there (the closed doors) and kLightGreen dark grey
// (the frame, the message strip, the lift columns).
#pragma once

enum ColourIndex : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};
