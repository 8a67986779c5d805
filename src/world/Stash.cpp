// The Rover's stash shelf: eight places in the top left corner, filled lowest first, and the
// Rover sent home after every box it files.

#include <array>

#include "platform/Services.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace {

struct ShelfPlace {
  int x, y;
};
// Top-left corners of the box sprite at places 1-8 (index 0 unused).
constexpr std::array<ShelfPlace, 9> kShelf{{
    {0, 0},
    {24, 8},
    {24, 22},
    {24, 36},
    {24, 50},
    {24, 64},
    {168, 8},
    {168, 22},
    {168, 36},
}};

// Where the Rover's sprite stands at home.
constexpr int kHomeX = cells::RoverSpriteX(cells::kRoverHome.col);
constexpr int kHomeY = cells::RoverSpriteY(cells::kRoverHome.row);

}  // namespace

void DrawStashBox() {
  if (G.StashSlot < 1 || G.StashSlot > 8) return;
  const ShelfPlace& place = kShelf[static_cast<std::size_t>(G.StashSlot)];
  PutBlock(place.x, place.y, G.BoxSprite, PutMode::Xor);
}

void RoverStashBox() {
  G.StashSlot = 0;
  double step = 10;
  PlaySweepUp(G.SoundSetting, step);

  // The lowest empty place takes the box; with all eight full the box is lost.
  for (int k = 1; k <= 8; ++k) {
    if (G.Stash(k).empty()) {
      G.StashSlot = k;
      G.Stash(k) = G.BoxPart;
      break;
    }
  }
  DrawStashBox();

  WriteMap(G.RoverRow, G.RoverCol, cells::kEmpty);
  SendRoverHome();
}

void SendRoverHome() {
  PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
  G.RoverCarState = kCarAway;
  // Home is off every lift: a lift platform the Rover took a box on must not carry it
  // from its home cell on the lift's next move.
  G.RoverLift = 0;

  G.RoverRow = cells::kRoverHome.row;
  G.RoverCol = cells::kRoverHome.col;
  G.RoverX = kHomeX;
  G.RoverY = kHomeY;
  // A plain copy: the Rover stands at home whatever was drawn there before.
  PutBlock(kHomeX, kHomeY, G.RoverSprite, PutMode::Copy);
  WriteMap(cells::kRoverHome, cells::kRover);
}
