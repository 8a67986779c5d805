// The demo's hand-over, shared by the window and the page: while the autopilot plays, the
// picture says so (the banner `kBanner`, drawn by the window's overlay and by the page); the
// player's first key that would reach the game takes the robot over where it stands. That key only
// takes over (it is not also typed into the game), and a short note says that the player has the
// robot now.
#pragma once

#include "hosts/KeyFeed.h"

namespace demo {

constexpr const char* kBanner = "DEMO - press a key to play";
constexpr const char* kTakenOver = "You have the robot";

// At a key of the player's bound for the game: whether it took over a demo that was playing
// (the demo's source is dropped with the key it had typed); the key must then go no further.
bool TakeOver(KeyFeed& feed);

}  // namespace demo
