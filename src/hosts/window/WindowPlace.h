// Where the window opens: the remembered or asked-for size and place fitted to the screens
// that are there now. Rectangles are the window's frame (its title bar and borders
// included), as the window manager places it.
#pragma once

#include <string>
#include <vector>

namespace windowplace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Fitted {
  Rect frame;
  bool placed = false;  // false: the window manager chooses the place
  bool shrunk = false;  // the size was cut to the screen
  Rect screen;          // the screen it was fitted to
};

// `wanted` is the frame asked for; `placed` says whether its x and y are a place (false:
// only the size counts). `screens` are the usable areas of the screens, the first the
// primary one. The window goes on the screen it overlaps most (the primary one when it
// overlaps none or has no place), no larger than that screen and, when placed, wholly on it.
// With no screens known the wanted frame is kept.
Fitted Fit(const Rect& wanted, bool placed, const std::vector<Rect>& screens);

// The one line told when a size asked for on the command line was cut, "" when it fits.
std::string ShrunkNote(const Rect& wanted, const Fitted& fitted);

}  // namespace windowplace
