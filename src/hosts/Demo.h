// The demo's hand-over, shared by the window and the page: while the autopilot plays, the
// picture says so; the player's first key that would reach the game takes the robot over
// where it stands. That key only takes over (it is not also typed into the game), and a
// short note says that the player has the robot now.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/KeyFeed.h"

namespace demo {

constexpr const char* kBanner = "DEMO - press a key to play";
constexpr const char* kTakenOver = "You have the robot";

// At a key of the player's bound for the game: whether it took over a demo that was playing
// (the demo's source is dropped with the key it had typed); the key must then go no further.
bool TakeOver(KeyFeed& feed);

// The banner over the picture while the demo plays, near its top (text row `kBannerRow`),
// on the window's overlay canvas (see Overlay.h).
constexpr int kBannerRow = 2;
void DrawBanner(std::vector<std::uint32_t>& canvas);
// The canvas rows the banner covers, [kBannerTop, kBannerBottom): a text row and half a
// row above and below it.
constexpr int kBannerTop = (kBannerRow - 1) * 14 - 7;
constexpr int kBannerBottom = kBannerRow * 14 + 7;

}  // namespace demo
