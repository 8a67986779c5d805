/*
 * Ends a playing demo at a key, once per source since Stop() clears it, and draws its banner.
 */
#include "hosts/Demo.h"

#include "hosts/Overlay.h"

namespace demo {

bool TakeOver(KeyFeed& feed) {
  if (!feed.Active()) return false;
  feed.Stop();
  return true;
}

void DrawBanner(std::vector<std::uint32_t>& canvas) {
  overlay::DrawBox(canvas, {kBanner}, kBannerRow, true);
}

}  // namespace demo
