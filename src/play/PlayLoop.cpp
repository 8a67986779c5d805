// The play loop: one pass after another until the round ends. A pass reads at most one key
// and acts on it, lets the Rover take its step when its clock tick is due, repaints the
// player if something erased it, counts the message line down and moves the car a floor.
#include <cstdint>

#include "platform/KeyCodes.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "play/RoundCheck.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"
#include "world/World.h"

namespace {

constexpr Decimal kSpeedStep = 500;  // 0.05 s
constexpr Decimal kSlowest = 50000;  // 5 s

// At the first pass after the eighth part has been fitted: announce the complete robot.
void AnnounceCompletion() {
  G.MessageTimer = 1;
  G.RobotState = kRobotComplete;
  play::MessageAt(25, 46, kLightBlue);
  PrintText(" CONGRATULATIONS!");
  G.TuneMelody(0) = "MF";
  PlayJingle(G.SoundSetting, 1, G.TuneLength, G.TuneMelody, G.TuneChords);
  WaitSeconds(ToDecimal(1));
  MoveCursor(25, 4, 0);
  PrintText(" Press SWITCH to activate Robot! ");
  G.TuneMelody(0) = "";
  WaitSeconds(ToDecimal(5));
}

bool OutOfCharge() {
  if (G.BatteryCharge > 0) return false;
  bool stockEmpty = G.BatteryLeft == 0 && G.BatteryRow == cells::kStockLastRow;
  return stockEmpty || G.PlayerRow < cells::kGroundRow;
}

bool IsDigitKey(int code) { return code >= '0' && code <= '9'; }
bool IsLiftKey(int code) { return (code >= 'A' && code <= 'I') || (code >= 'a' && code <= 'i'); }

// One pass; returns false when the round has ended.
bool Pass() {
  play::CheckPass();

  if (G.PartsFitted == 8 && G.RobotState == kRobotIncomplete) AnnounceCompletion();

  ReadLastKey(G.KeyText, G.KeyCode, G.KeyChar, G.KeyDigit);
  bool keyRead = G.KeyCode > 0;
  int keyCode = G.KeyCode;
  if (keyRead) G.KeyText = std::string(1, static_cast<char>(G.KeyChar));

  G.MoveCause = kPlayerPass;
  G.PlayerStep = kNoStep;
  G.CellRow = G.PlayerRow;
  G.CellCol = G.PlayerCol;

  switch (G.KeyCode) {
    case keys::kTab:  // the Rover ticks more often
      G.TickDelay -= kSpeedStep;
      if (G.TickDelay < 0) G.TickDelay = 0;
      PaceTick(G.TickDelay);
      break;
    case keys::kShiftTab:  // the Rover ticks less often
      G.TickDelay += kSpeedStep;
      if (G.TickDelay > kSlowest) G.TickDelay = kSlowest;
      PaceTick(G.TickDelay);
      break;
    case keys::kLeft:
      G.PlayerStep = kStepLeft;
      G.CellCol = G.PlayerCol - 2;
      break;
    case keys::kRight:
      G.PlayerStep = kStepRight;
      G.CellCol = G.PlayerCol + 2;
      break;
    case keys::kDown:  // put a box down
      PutBoxDown();
      break;
    default:
      break;
  }

  if (G.PlayerStep == kNoStep) {
    // The digit and letter keys act only when the key read is that digit or letter: after a
    // control or extended key KeyText still holds the character of an earlier key.
    if (IsDigitKey(keyCode) && G.KeyText >= "0" && G.KeyText <= "9") {
      G.ElevatorTarget = G.KeyDigit;
      if (G.RoverCarState == kCarCalled) G.RoverCarState = kCarAway;
    } else if (IsLiftKey(keyCode) && G.KeyText >= "A" && G.KeyText <= "I") {
      G.LiftNo = cells::LiftNumber(G.KeyChar);
      MoveLift();
    }
  } else {
    StepPlayer();
    if (G.RoundEnded) return false;
    play::ShowPlayerInSharedCar();
  }

  if (G.ChargeShown != static_cast<float>(G.BatteryCharge)) DrawBatteryGauge();

  if (OutOfCharge()) return false;

  bool ticked = false;
  Decimal now = ClockNow();
  Decimal since = now - ToDecimal(G.RoverLastTick);
  if (since > G.TickDelay || since < 0) {
    ticked = true;
    G.RoverLastTick = static_cast<double>(now) / 10000.0;
    G.MoveCause = kRoverTick;
    if (!(G.RoverCarState > kCarInWay && G.ElevatorTarget != G.ElevatorFloor)) RoverTick();
  }

  if (GetPixel(G.PlayerX + 10, G.PlayerY + 12) == kBlack &&
      GetPixel(G.PlayerX + 6, G.PlayerY + 12) == kBlack)
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Copy);

  if (G.MessageTimer > 0 && G.KeyCode != 0) TickMessageLine();

  const int floorBefore = G.ElevatorFloor;
  if (G.ElevatorTarget != G.ElevatorFloor) MoveElevator();
  play::ShowPlayerInSharedCar();
  const bool carMoved = G.ElevatorFloor != floorBefore;

  if (G.KeyCode == keys::kEsc || G.RobotState == kRobotOn) return false;

  // No key, no Rover step and no floor of travel: nothing will change before a key or the
  // next clock tick, so rest until then. This also covers a car that is only refusing to
  // move (someone in its way), which would otherwise spin and drain the charge at the speed
  // of the machine rather than at the pace of the clock.
  if (!keyRead && !ticked && !carMoved) WaitForTickOrKey();
  return true;
}

}  // namespace

void RunPlayLoop() {
  G.RoundEnded = false;
  while (Pass()) {
  }
  play::CheckRound();
  FinishRound();
  // However it ended, the round is over until the next one starts.
  G.RoundEnded = true;
  play::RoundOverHook();
}

void FinishRound() {
  // While the first of the two stock rows lasts, the whole second row is still there.
  if (G.BatteryRow == cells::kStockFirstRow) G.BatteryLeft += cells::kStockBatteriesPerRow;
  if (G.RobotState == kRobotOn)
    G.Score = static_cast<float>(G.BatteryLeft * G.BatteryFull + G.BatteryCharge);
  else
    G.Score = static_cast<float>(G.BatteryCharge);
}
