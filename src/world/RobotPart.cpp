// Fitting a part onto the robot at the workbench: the part's image at its place, and the
// screen flashed into the second palette and back with a clang on each change.

#include <array>
#include <cstdlib>

#include "platform/Services.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Ui.h"
#include "world/World.h"

namespace {

struct PartPlace {
  ImageBlock GameState::*sprite;
  int x, y;
};
// Parts 1-8 (index 0 unused): the image and its top-left corner on the robot.
const std::array<PartPlace, 9> kParts{{
    {nullptr, 0, 0},
    {&GameState::HeadSprite, 530, 238},
    {&GameState::BodySprite, 542, 260},
    {&GameState::ArmLeftSprite, 529, 260},
    {&GameState::ArmRightSprite, 567, 260},
    {&GameState::LegLeftSprite, 541, 291},
    {&GameState::LegRightSprite, 557, 291},
    {&GameState::FootLeftSprite, 541, 317},
    {&GameState::FootRightSprite, 557, 317},
}};

// The numeric value of a part digit as the game reads it: leading blanks skipped, then the
// digits that follow; anything else (or nothing) is 0.
long PartValue(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 1000) {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return value;
}

}  // namespace

void FitRobotPart() {
  const long v = PartValue(G.BoxPart);
  if (v >= 1 && v <= 8) {
    const PartPlace& part = kParts[static_cast<std::size_t>(v)];
    PutBlock(part.x, part.y, G.*part.sprite, PutMode::Copy);
  }

  SetPalette(G.FlashPalette);
  int pitch = 500;
  PlayClang(G.SoundSetting, pitch);
  PaceTick(ToDecimal(0.5));
  SetPalette(G.GamePalette);
  pitch = 600;
  PlayClang(G.SoundSetting, pitch);
}
