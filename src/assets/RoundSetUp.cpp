// The start of every round: the round's state reset, the play-field printed from the map
// rows and the fixed drawing put over it, and the elevator car captured and placed empty
// at floor 0 with orders to climb to floor 9.
#include "assets/Assets.h"
#include "assets/DataFormat.h"
#include "platform/Services.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"

void SetUpRound() {
  // The round's state: nobody in the car or on a lift, nothing carried, the battery stock
  // full, no part fitted, the stash and the machines' status cleared.
  G.RoverCarState = kCarAway;
  G.RoverLift = 0;
  G.PlayerLift = 0;
  G.PlayerCarState = kCarAway;
  G.BoxesCarried = 0;
  G.FullBatteries = 0;
  G.BatteryRow = cells::kStockFirstRow;
  G.BatteryLeft = cells::kStockBatteriesPerRow;
  for (int slot = 1; slot <= 4; ++slot) G.CarriedBox(slot) = "";
  G.StockLock = kNotLocked;
  G.PartsFitted = 0;
  G.RobotState = kRobotIncomplete;
  G.Score = 0;
  G.Stash.Fill("");
  G.MachineStatus.Fill(kNoStatus);
  SetColour(kWhite, kBlack);

  // The map, printed over whatever the screen holds.
  for (int row = 1; row <= cells::kMapRows; ++row) {
    G.Map(row) = G.MapStart(row);
    MoveCursor(row, 1);
    PrintText(G.Map(row));
  }

  // The fixed drawing over the text: the channel of the frame, the coloured areas, the
  // doors and the shaft's landing doors.
  DrawBox(20, 6, 620, 342, kBlack);
  FloodFill(200, 10, kLightGreen, kWhite);
  FloodFill(400, 10, kLightGreen, kWhite);
  SetPixel(303, 328, kWhite);
  SetPixel(352, 328, kWhite);
  int x = 0, y = 0;
  CellToPixel(1, 1, x, y);
  FloodFill(x + 1, y, kLightGreen, kWhite);
  cells::DrawDoorBar(cells::kStockDoorBar, kLightGrey);
  cells::DrawDoorBar(cells::kTopDoorBar, kLightGrey);
  DrawBox(307, 76, 308, 104, kWhite);
  DrawBox(347, 104, 348, 132, kWhite);
  DrawBox(307, 132, 308, 160, kWhite);
  DrawBox(347, 160, 348, 188, kWhite);
  DrawBox(307, 188, 308, 216, kWhite);
  DrawBox(307, 244, 308, 272, kWhite);
  DrawBox(499, 320, 500, 326, kWhite);
  FloodFill(310, 20, kBlue, kWhite);

  // The sign above the shaft.
  MoveCursor(cells::kElevatorSign.row, cells::kElevatorSign.col, 0);
  SetColour(kWhite, kBlack);
  PrintText(std::string(cells::kElevatorSignText));

  // The car, drawn and captured with whatever the map leaves inside its rectangle,
  // then wiped again by drawing the capture over itself.
  constexpr int carLeft = cells::kCarX, carTop = cells::CarY(0);
  constexpr int carRight = carLeft + cells::kCarWidth - 1,
                carBottom = carTop + cells::kCarHeight - 1;
  DrawBox(carLeft, carTop, carRight, carBottom, kWhite);
  FloodFill(carLeft + 3, carTop + 14, kBlue, kWhite);
  CaptureBlock(carLeft, carTop, carRight, carBottom, G.CarSprite);
  PutBlock(carLeft, carTop, G.CarSprite, PutMode::Xor);

  // The shaft, all colour 1 inside.
  DrawBox(310, 42, 345, 340, kBlue);
  FloodFill(312, 50, kBlue, kBlue);

  // The empty car at floor 0, sent up to floor 9.
  G.PlayerCarState = kCarAway;
  G.ElevatorY = cells::CarY(0);
  G.ElevatorFloor = 0;
  G.ElevatorStep = -2;
  G.ElevatorTarget = 9;
  PutBlock(cells::kCarX, G.ElevatorY, G.CarSprite, PutMode::Xor);
}
