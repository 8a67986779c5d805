// Part boxes: picking one up from the floor, taking one from the Rover's shelf and putting
// the top carried box down beside the player. The carried boxes form a stack in slots
// 1 to BoxesCarried; the last one picked up is the first one to go.
#include "platform/KeyCodes.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"
#include "world/World.h"

namespace {

void PushCarried(const std::string& digit) {
  G.BoxesCarried += 1;
  G.CarriedBox(G.BoxesCarried) = digit;
}

}  // namespace

void PickUpBox() {
  G.BoxPart = MapText(G.PlayerRow, G.CellCol).substr(0, 1);
  TickMessageLine();
  PlayBoxBuzz(G.SoundSetting, 1);
  play::MessageAt(25, 4, kYellow);
  PrintText(" Press <UP ARROW> to pick up Box! ");
  G.MessageTimer = 1;

  // Repetitions of the arrow key that brought the player here do not answer.
  G.LoopIndex = G.KeyCode;
  play::PollKeysUntil([] { return G.KeyCode != 0 && G.KeyCode != G.LoopIndex; });

  if (G.KeyCode == keys::kUp) {
    if (CanCarryMore()) {
      G.MoveResult = kGo;
      PushCarried(G.BoxPart);
      PutBlock(cells::CellLeftX(G.CellCol), cells::BoxSpriteY(G.PlayerRow), G.BoxSprite,
               PutMode::Xor);
    } else {
      G.KeyCode = 0;
      G.MoveResult = kStay;
      ShowCarryLimit();
    }
  } else {
    G.KeyCode = 0;
    G.MoveResult = kStay;
  }
  G.MessageTimer = 1;
}

void TakeFromStash() {
  PlayBoxBuzz(G.SoundSetting, 1);
  play::MessageAt(25, 4, kYellow);
  PrintText(" Press <UP ARROW> to get Box! ");
  play::PollKeysUntil([] { return G.KeyCode != 0; });

  if (G.KeyCode == keys::kUp) {
    if (CanCarryMore()) {
      // The lowest full place of the shelf first.
      G.StashSlot = 0;
      while (G.StashSlot < 9 && G.BoxPart.empty()) {
        G.StashSlot += 1;
        G.BoxPart = G.Stash(G.StashSlot);
      }
      if (G.StashSlot < 9) {
        PushCarried(G.BoxPart);
        G.Stash(G.StashSlot) = "";
        DrawStashBox();
      }
    } else {
      ShowCarryLimit();
    }
  }
  G.KeyCode = 0;
  G.MoveResult = kStay;
  G.MessageTimer = 1;
}

void PutBoxDown() {
  G.MoveResult = kStay;
  G.BoxPart = "";
  G.LoopIndex = 5;

  if (G.BoxesCarried == 0) {
    G.MoveResult = kNoBox;
  } else {
    if (G.PlayerCol < cells::kShaftDoorLeftCol &&
        MapText(G.PlayerRow, G.PlayerCol - 2) == cells::kEmpty)
      G.MoveResult = kPutLeft;
    if (G.PlayerCol > cells::kShaftDoorRightCol &&
        MapText(G.PlayerRow, G.PlayerCol + 2) == cells::kEmpty)
      G.MoveResult = kPutRight;
    if (G.MoveResult != kStay) {
      // Never onto a lift, into the shaft or onto the stock-room door cell.
      int side = G.PlayerCol < cells::kShaftCol ? -2 : +2;
      std::string letter;
      FindLiftAt(G.PlayerRow, G.PlayerCol + side, G.LiftNo, letter);
      if (G.LiftNo != 0) G.MoveResult = kStay;
    }
    if (G.MoveResult != kStay) play::FindTopBox(true);
  }

  TickMessageLine();
  switch (G.MoveResult) {
    case kStay:
      play::MessageAt(25, 4, kYellow);
      PrintText(" Can't put Box down there!     ");
      PlayWarning(G.SoundSetting);
      break;
    case kPutLeft:
      PutBlock(cells::CellLeftX(G.PlayerCol - 2), cells::BoxSpriteY(G.PlayerRow), G.BoxSprite,
               PutMode::Xor);
      WriteMap(G.PlayerRow, G.PlayerCol - 2, G.BoxPart);
      break;
    case kPutRight:
      PutBlock(cells::CellLeftX(G.PlayerCol + 2), cells::BoxSpriteY(G.PlayerRow), G.BoxSprite,
               PutMode::Xor);
      WriteMap(G.PlayerRow, G.PlayerCol + 2, G.BoxPart);
      break;
    case kNoBox:
      play::MessageAt(25, 4, kYellow);
      PrintText(" You don't have a Box! ");
      PlayWarning(G.SoundSetting);
      break;
    default:
      break;
  }
  G.KeyText = "";
  G.KeyCode = 0;
  G.MoveResult = kStay;
  G.MessageTimer = 1;
}
