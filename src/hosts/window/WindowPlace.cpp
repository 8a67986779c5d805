/*
 * Fits a window frame to the available screens: Fit picks a screen by Overlap, cuts the size, then
 * moves the frame inside, and ShrunkNote words the cut from Fit's result.
 */
#include "hosts/window/WindowPlace.h"

#include <algorithm>

namespace windowplace {

namespace {

// The shared area; a gap makes w or h negative and touching edges make it 0, both giving 0.
long long Overlap(const Rect& a, const Rect& b) {
  const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

Fitted Fit(const Rect& wanted, bool placed, const std::vector<Rect>& screens) {
  Fitted fitted{wanted, placed, false, {}};
  if (screens.empty()) return fitted;
  std::size_t best = 0;
  long long most = 0;
  for (std::size_t i = 0; placed && i < screens.size(); ++i) {
    const long long area = Overlap(wanted, screens[i]);
    // The strict test keeps the first screen on a tie or when nothing overlaps.
    if (area > most) most = area, best = i;
  }
  const Rect& screen = screens[best];
  fitted.screen = screen;
  Rect& frame = fitted.frame;
  if (frame.w > screen.w || frame.h > screen.h) {
    frame.w = std::min(frame.w, screen.w);
    frame.h = std::min(frame.h, screen.h);
    fitted.shrunk = true;
  }
  if (placed) {
    // The size must be cut first, else clamp's upper bound could lie below its lower one. On a
    // screen from 0 to 1920, a 960 wide frame at 1500 moves to 960.
    frame.x = std::clamp(frame.x, screen.x, screen.x + screen.w - frame.w);
    frame.y = std::clamp(frame.y, screen.y, screen.y + screen.h - frame.h);
  }
  return fitted;
}

std::string ShrunkNote(const Rect& wanted, const Fitted& fitted) {
  if (!fitted.shrunk) return {};
  auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
  return "--window " + size(wanted.w, wanted.h) + " is larger than the screen (" +
         size(fitted.screen.w, fitted.screen.h) + "): the window is cut to fit it";
}

}  // namespace windowplace
