// The Rover's tick: one step of the little robot that wanders the factory on its own clock.
// It walks a floor until something turns it round, rides the car and the lifts, carries
// loose boxes (and the player's top box) to its shelf, works the stock-room door and wastes
// batteries when it bumps into the stock.
#include "platform/Random.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace {

void TurnRound() { G.RoverHeading = G.RoverHeading == kStepLeft ? kStepRight : kStepLeft; }

bool CarAtRoverFloor() { return G.RoverY - cells::kRoverInCarY == G.ElevatorY; }

bool ShelfFull() {
  for (int slot = 1; slot <= 8; ++slot)
    if (G.Stash(slot).empty()) return false;
  return true;
}

// Files BoxPart on the shelf and sends the Rover home; a box for a full shelf is lost.
void StashAndGoHome() {
  if (ShelfFull()) play::NoteBoxLost(G.BoxPart);
  RoverStashBox();
}

void DrawStockDoor(int colour) { cells::DrawDoorBar(cells::kStockDoorBar, colour); }

void WasteBattery() {
  // The stock is empty once row 23 is used up; then there is nothing left to waste.
  if (G.BatteryRow == cells::kStockLastRow && G.BatteryLeft <= 0) return;
  int col = cells::kStockFirstCol - 1 + G.BatteryLeft;
  MoveCursor(G.BatteryRow, col, 0);
  PrintText(" ");
  WriteMap(G.BatteryRow, col, " ");
  G.BatteryLeft -= 1;
  if (G.BatteryLeft <= 0 && G.BatteryRow == cells::kStockFirstRow) {
    G.BatteryRow = cells::kStockLastRow;
    G.BatteryLeft = cells::kStockBatteriesPerRow;
  }
}

void ActOnCellAhead() {
  std::string cell = MapText(G.RoverRow, G.CellCol);

  if (cell == cells::kEmpty) {
    G.MoveResult = kGo;
  } else if (cells::IsBoxCell(cell)) {
    std::string home = MapText(cells::kRoverHome);
    if (home == cells::kEmpty || home == cells::kRover) {
      G.StashSlot = 0;
      G.BoxPart = cell.substr(0, 1);
      PutBlock(cells::CellLeftX(G.CellCol), cells::BoxSpriteY(G.RoverRow), G.BoxSprite,
               PutMode::Xor);
      WriteMap(G.RoverRow, G.CellCol, cells::kEmpty);
      StashAndGoHome();
    } else {
      G.RoverHeading = kStepRight;
    }
  } else if (cell == cells::kPlayer) {
    G.LoopIndex = 5;
    G.BoxPart = "";
    // Home must be free for the trip home, as for a box on the floor: the Rover put there
    // would stand on the player or on a box lying in its home cell. With home taken it
    // heads right, as it does at a box.
    std::string home = MapText(cells::kRoverHome);
    if (G.BoxesCarried == 0) {
      TurnRound();
    } else if (home == cells::kEmpty || home == cells::kRover) {
      if (play::FindTopBox(true)) G.BatteryCharge -= charge::kRoverTake;
      StashAndGoHome();
    } else {
      G.RoverHeading = kStepRight;
    }
  } else if (cell == cells::kShelfEnd) {
    G.RoverHeading = kStepRight;
    if (MapText(cells::kStockDoor) == cells::kEmpty) {
      WriteMap(cells::kStockDoor, cells::kStockDoorShut);
      DrawStockDoor(kLightGrey);
    }
  } else if (cell == cells::kTopDoorShut) {
    G.RoverHeading = kStepLeft;
  } else if (cell == cells::kStockDoorShut) {
    G.MoveResult = kGo;
    DrawStockDoor(kBlack);
  } else if (cell == cells::kWallCell) {
    if (Rnd() > 0.7) TurnRound();
  } else if (cells::IsSwitchCell(cell)) {
    TurnRound();
  } else if (cells::IsStockCell(cell)) {
    TurnRound();
    WasteBattery();
  } else if (cell == cells::kCeilingCell) {
    G.RoverHeading = kStepRight;
  } else {
    TurnRound();
  }
}

}  // namespace

namespace play {

void ShowPlayerInSharedCar() {
  // Both in the car: the player fell onto it, or the car collected the player lying at the
  // bottom of the shaft. Both ride on; the car's move writes the Rover last, so the
  // player's mark goes back over it.
  if (G.PlayerCarState != kInCar || G.RoverCarState != kInCar) return;
  if (G.PlayerRow != G.RoverRow || G.PlayerCol != G.RoverCol) return;
  WriteMap(G.PlayerRow, G.PlayerCol, cells::kPlayer);
}

std::string_view CellLeftByPlayer(int row, int col) {
  return row == G.RoverRow && col == G.RoverCol ? cells::kRover : cells::kEmpty;
}

}  // namespace play

void RoverTick() {
  G.RoverStep = G.RoverHeading == kStepLeft ? -1 : +1;
  G.RoverX = cells::RoverSpriteX(G.RoverCol);
  G.RoverTargetX = G.RoverX + 16 * G.RoverStep;
  G.MoveResult = kStay;
  G.CellCol = G.RoverCol + 2 * G.RoverStep;
  G.CellRow = G.RoverRow;

  ActOnCellAhead();

  // The shaft ahead: only into the car standing at the Rover's floor with the player out.
  if ((G.CellCol == cells::kShaftDoorLeftCol || G.CellCol == cells::kShaftCol ||
       G.CellCol == cells::kShaftDoorRightCol) &&
      (!CarAtRoverFloor() || G.PlayerCarState > kCarInWay)) {
    G.MoveResult = kStay;
    TurnRound();
  }

  // A lift ahead whose platform is on another floor: call it one storey nearer.
  std::string letter;
  FindLiftAt(G.RoverRow, G.CellCol, G.LiftNo, letter);
  if (cells::IsLift(G.LiftNo)) {
    GetLiftGeometry(G.LiftNo, G.LiftPos, G.LiftX, G.LiftBaseY, G.LiftTravel, G.LiftRow);
    if (G.LiftRow != G.RoverRow) {
      G.MoveResult = kStay;
      MoveLift();
    }
  } else {
    G.LiftNo = 0;
  }

  if (G.MoveResult != kGo) return;

  // The step, drawn without pauses.
  WriteMap(G.RoverRow, G.RoverCol, cells::kEmpty);
  G.RoverCol = G.CellCol;
  G.RoverCarState = kCarAway;
  while (G.RoverX != G.RoverTargetX) {
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
    G.RoverX += G.RoverStep;
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
  }

  // Into the car: a ride to a random floor, or to the player's floor when the player
  // carries more than one box.
  if (G.RoverCol == cells::kShaftCol && CarAtRoverFloor()) {
    G.ElevatorTarget = static_cast<int>(10 * Rnd());
    if (G.BoxesCarried > 1)
      G.ElevatorTarget = static_cast<int>(RoundHalfEven((cells::kGroundRow - G.PlayerRow) / 2.0));
    if (G.ElevatorTarget < 0) G.ElevatorTarget = 1;
    if (G.ElevatorTarget > 9) G.ElevatorTarget = 8;
    if (G.ElevatorTarget == 0 && G.PlayerCol == cells::kShaftCol) G.ElevatorTarget = 1;
    G.RoverCarState = kInCar;
  }

  // Beside the shaft: call the car when the way is clear, else turn away from it.
  if (G.RoverCol == cells::kShaftDoorLeftCol - 2 || G.RoverCol == cells::kShaftDoorRightCol + 2) {
    G.RoverCarState = kCarAway;
    int roverFloor = cells::FloorOfRow(G.RoverRow);
    if (!CarAtRoverFloor() && G.PlayerCarState == kCarAway &&
        MapText(G.RoverRow, G.RoverCol - 1, 4) == "    ") {
      G.ElevatorTarget = roverFloor;
      G.RoverCarState = kCarCalled;
    } else if (G.ElevatorTarget != roverFloor) {
      TurnRound();
    }
  }

  // Onto a lift: with chance 6/10 it rides one storey as it steps on.
  G.RoverLift = 0;
  FindLiftAt(G.RoverRow, G.RoverCol, G.LiftNo, letter);
  if (cells::IsLift(G.LiftNo)) {
    G.RoverLift = G.LiftNo;
    GetLiftGeometry(G.LiftNo, G.LiftPos, G.LiftX, G.LiftBaseY, G.LiftTravel, G.LiftRow);
    bool ride = Rnd() > 0.4;
    if (ride && G.LiftRow == G.RoverRow) MoveLift();
  } else {
    G.LiftNo = 0;
  }

  if (G.RoverCol == cells::kShaftDoorLeftCol || G.RoverCol == cells::kShaftDoorRightCol)
    G.RoverCarState = kCarInWay;

  WriteMap(G.RoverRow, G.RoverCol, cells::kRover);
}
