// Where the lifts and the elevator stand on the 80 x 25 text grid, and how a text cell maps
// to a pixel point. The play loop and the world updates ask these three lookups instead of
// working out the layout themselves.
#include <string>

#include "ui/MapCells.h"
#include "ui/Ui.h"

void FindLiftAt(int Row, int Col, int& LiftNo, std::string& Letter) {
  LiftNo = 0;
  if (Col == cells::kShaftDoorLeftCol || Col == cells::kShaftDoorRightCol) {
    LiftNo = cells::kAtShaftDoor;
    return;
  }
  if (Col == cells::kShaftCol) {
    LiftNo = cells::kElevator;
    return;
  }
  if (Row == cells::kStockDoor.row && Col == cells::kStockDoor.col) {
    LiftNo = cells::kAtStockDoor;
    return;
  }
  for (int number = 1; number <= cells::kLiftCount; ++number) {
    const cells::Lift& lift = cells::kLifts[static_cast<std::size_t>(number)];
    if (lift.column == Col && lift.StopsAt(Row)) {
      LiftNo = number;
      Letter = std::string(1, cells::LiftLetter(number));
      return;
    }
  }
}

void GetLiftGeometry(int LiftNo, const LiftTable& LiftPos, int& X, int& BaseY, int& Travel,
                     int& PlatformRow) {
  if (cells::IsLift(LiftNo)) {
    const cells::Lift& lift = cells::kLifts[static_cast<std::size_t>(LiftNo)];
    X = lift.x;
    BaseY = lift.baseY;
    Travel = lift.travel;
  }
  // Rounded down, also for a platform raised above row 0 (never the case in play).
  const bool inTable = LiftNo >= LiftTable::first && LiftNo <= LiftTable::last;
  const int height = BaseY - (inTable ? LiftPos(LiftNo) : 0);
  PlatformRow = height >= 0 ? height / 14 : -((-height + 13) / 14);
}

void CellToPixel(int Row, int Col, int& X, int& Y) {
  X = 8 * Col - 5;
  Y = 14 * Row - 8;
}
