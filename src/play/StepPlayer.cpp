// The player's step: the cell two columns ahead decides whether the player walks, opens a
// dialogue or stays; after a walk the new cell decides the rest (a drop onto a lift
// platform, the elevator shaft, the car's way, the door of the repair room).
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace {

void DrawPlayerXor() { PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor); }

// Whether the cell ahead is a lift cell above its platform with the Rover standing on the
// platform: the player would drop onto the Rover, into the cell the Rover holds, so the step
// is refused as if the Rover stood in the cell ahead.
bool RoverOnPlatformBelow() {
  int lift = 0;
  std::string letter;
  FindLiftAt(G.PlayerRow, G.CellCol, lift, letter);
  if (!cells::IsLift(lift)) return false;
  int x = 0, base = 0, travel = 0, row = 0;
  GetLiftGeometry(lift, G.LiftPos, x, base, travel, row);
  return G.PlayerRow < row && MapText(row, G.CellCol) == cells::kRover;
}

// Reads the cell ahead and acts on it; leaves MoveResult kGo when the player is to walk.
void ActOnCellAhead() {
  std::string cell = MapText(G.PlayerRow, G.CellCol);

  if (cell == cells::kEmpty) {
    G.MoveResult = RoverOnPlatformBelow() ? kStay : kGo;
  } else if (cells::IsBoxCell(cell)) {
    PickUpBox();
  } else if (cell == cells::kTopDoorShut) {
    if (G.BatteryFull < G.BatteryCharge) {
      G.MoveResult = kGo;
      cells::DrawDoorBar(cells::kTopDoorBar, kBlack);
    } else {
      play::MessageAt(25, 4, kYellow);
      G.MessageTimer = 1;
      PrintText(" You don't have a full battery! ");
      PlayWarning(G.SoundSetting);
      // The key that caused the message must not also count it down in this pass.
      G.KeyCode = 0;
    }
  } else if (cell == cells::kRepairStation) {
    RunRepairMenu();
  } else if (cell == cells::kStockDoorShut) {
    if (G.PlayerCol < 21) {
      G.StockLock = kStockLocked;
      G.RoundEnded = true;
    }
  } else if (cell == cells::kShelfEnd) {
    TakeFromStash();
  } else if (cell == cells::kWallCell) {
    // refused
  } else if (cells::IsSwitchCell(cell)) {
    PressSwitch();
  } else if (cells::IsStockCell(cell)) {
    TakeBattery();
  } else if (cell == cells::kBenchCell) {
    WorkOnRobot();
  } else if (cell == cells::kRover) {
    // refused
  } else if (G.BatteryCharge < 0) {
    G.RoundEnded = true;
  }
}

// Down the elevator shaft: to the bottom, or onto the car when it stands below.
void Fall() {
  G.GlideTarget = G.PlayerY > G.ElevatorY ? cells::PlayerSpriteY(cells::kGroundRow)
                                          : G.ElevatorY + cells::kPlayerInCarY;
  WriteMap(G.PlayerRow, G.PlayerCol, cells::kEmpty);
  while (G.GlideTarget > G.PlayerY) {
    DrawPlayerXor();
    G.BatteryCharge -= charge::kShaftFallStep;
    G.PlayerY += 4;
    if (G.GlideTarget < G.PlayerY) G.PlayerY = G.GlideTarget;
    DrawPlayerXor();
    if (G.SoundSetting > 0) Tone(500 - G.PlayerY, 0.3);
  }
  G.PlayerRow = static_cast<int>(RoundHalfEven(G.PlayerY / 14.0 + 1));
  G.PlayerCarState = kInCar;
  WriteMap(G.PlayerRow, G.PlayerCol, cells::kPlayer);
}

// What the cell the player has walked into does.
void Arrive() {
  G.PlayerLift = 0;
  std::string letter;
  FindLiftAt(G.PlayerRow, G.PlayerCol, G.LiftNo, letter);
  if (cells::IsLift(G.LiftNo)) {
    G.PlayerLift = G.LiftNo;
    GetLiftGeometry(G.LiftNo, G.LiftPos, G.LiftX, G.LiftBaseY, G.LiftTravel, G.LiftRow);
    if (G.PlayerRow < G.LiftRow) {
      // The platform is lower: the player drops onto it.
      double sweep = 20;
      PlaySweepDown(G.SoundSetting, sweep);
      WriteMap(G.PlayerRow, G.PlayerCol, cells::kEmpty);
      DrawPlayerXor();
      G.BatteryCharge -= charge::kLiftDrop;
      G.PlayerRow = G.LiftRow;
      G.PlayerY = cells::PlayerSpriteY(G.PlayerRow);
      DrawPlayerXor();
      WriteMap(G.PlayerRow, G.PlayerCol, cells::kPlayer);
    }
  } else if (G.LiftNo == cells::kElevator) {
    if (G.PlayerY - cells::kPlayerInCarY == G.ElevatorY) {
      G.PlayerCarState = kInCar;
    } else if (G.PlayerRow < cells::kGroundRow) {
      Fall();
    } else {
      G.PlayerCarState = kCarInWay;
    }
  } else if (G.LiftNo == cells::kAtShaftDoor) {
    G.PlayerCarState = kCarInWay;
  }
}

}  // namespace

void StepPlayer() {
  G.PlayerStep = G.PlayerStep == kStepLeft ? kGlideLeft : kGlideRight;
  G.GlideTarget = G.PlayerX + 16 * G.PlayerStep;
  G.MoveResult = kStay;
  G.BoxPart = "";

  ActOnCellAhead();
  if (G.RoundEnded || G.MoveResult != kGo) return;

  // The walk, one pixel at a time (the switch sets its own glide target). Out of the car it
  // shared with the Rover, the Rover's mark stays.
  WriteMap(G.PlayerRow, G.PlayerCol, play::CellLeftByPlayer(G.PlayerRow, G.PlayerCol));
  G.PlayerCol = G.CellCol;
  G.PlayerCarState = kCarAway;
  while (G.PlayerX != G.GlideTarget) {
    DrawPlayerXor();
    G.PlayerX += G.GlideTarget > G.PlayerX ? 1 : -1;
    DrawPlayerXor();
    Pause(play::kWalkPixelPauseSeconds);
  }
  WriteMap(G.PlayerRow, G.PlayerCol, cells::kPlayer);

  Arrive();

  // The repair room: a bounce in front of the station, the door closing behind the player.
  std::string room = MapText(cells::kTopDoor, 6);
  if (room == "  D  <") {
    PlayBounce(G.SoundSetting, G.CellRow, G.CellCol);
  } else if (room == "     <") {
    WriteMap(cells::kTopDoor, cells::kTopDoorShut.substr(0, 1));
    cells::DrawDoorBar(cells::kTopDoorBar, kLightGrey);
  }
}
