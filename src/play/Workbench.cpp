// The workbench beside the robot and the robot's switch. The box on top of the carried
// stack is fitted when the player stands on that part's floor, the part is sound and the
// charge allows; with all eight parts fitted the switch turns the robot on.
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

void WorkOnRobot() {
  G.MoveResult = kStay;
  G.LoopIndex = 5;
  play::MessageAt(25, 4, kYellow);
  PlayBeeps(G.SoundSetting, 2);
  PrintText(" Press <W> key to work on robot! ");
  play::PollKeysUntil([] { return G.KeyChar == 'W'; });

  G.MoveResult = G.BatteryCharge > charge::Fitting(G.BatteryFull) ? kFits : kLowCharge;
  if (G.BoxesCarried == 0) G.MoveResult = kNoBox;

  if (G.MoveResult == kFits) {
    // The top carried box, left in its slot for now.
    play::FindTopBox(false);
    if (G.PlayerRow != cells::FittingRow(G.BoxPart)) G.MoveResult = kWrongFloor;
  }

  TickMessageLine();
  play::MessageAt(25, 4, kYellow);

  // A broken part is reported even when the floor is wrong as well.
  G.PartNo = G.BoxPart.empty() ? 0 : G.BoxPart[0] - '0';
  if (G.PartNo >= 0 && G.PartNo <= 10 && G.PartStatus(G.PartNo) == kBroke)
    G.MoveResult = kPartBroken;

  switch (G.MoveResult) {
    case kFits:
      G.PartsFitted += 1;
      G.CarriedBox(G.LoopIndex) = "";
      G.BoxesCarried -= 1;
      play::NoteBoxFitted(G.BoxPart);
      G.BatteryCharge -= charge::Fitting(G.BatteryFull);
      DrawBatteryGauge();
      FitRobotPart();
      PlayRandomTune(G.SoundSetting, 10, G.MusicText, G.TuneTempo);
      MoveCursor(25, 1, 0);
      SetColour(kWhite, kBlack);
      break;
    case kLowCharge:
      PrintText(" You don't have a full battery!");
      break;
    case kNoBox:
      PrintText(" You don't have a Box!         ");
      break;
    case kWrongFloor:
      PrintText(" The part in the box doesn't fit! ");
      break;
    case kPartBroken:
      PrintText(" The part needs to be repaired! ");
      break;
    default:
      break;
  }
  if (G.MoveResult != kFits && G.MoveResult != kStay) PlayWarning(G.SoundSetting);

  G.KeyText = "";
  G.KeyCode = 0;
  G.MoveResult = kStay;
  G.MessageTimer = 1;
  DrawBatteryGauge();
}

void PressSwitch() {
  G.MoveResult = kStay;
  G.KeyCode = 0;
  G.KeyText = "";
  play::MessageAt(25, 4, kYellow);
  PlayWarning(G.SoundSetting);
  if (G.RobotState == kRobotIncomplete) {
    PrintText(" Robot assembly is not complete! ");
  } else if (G.BatteryCharge < G.BatteryFull) {
    PrintText(" You must have one full battery! ");
  } else {
    G.RobotState = kRobotOn;
    G.GlideTarget = 411;
    G.MoveResult = kGo;
  }
  G.MessageTimer = 1;
}
