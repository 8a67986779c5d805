// Where the lifts and the elevator stand on the 80 x 25 text grid, and how a text cell maps
// to a pixel point. The play loop and the world updates ask these three lookups instead of
// working out the layout themselves.
#include <string>

#include "ui/Ui.h"

namespace {

struct LiftPlace {
  int x;       // drawing column of the lift, in pixels
  int baseY;   // floor line the lift stands on at its lowest stop
  int travel;  // height its platform moves
};

// Indexed by lift number 1-9 (A-I); entry 0 is unused.
constexpr LiftPlace kLifts[10] = {
    {0, 0, 0},     {225, 132, 83}, {97, 160, 55},  {161, 188, 55}, {225, 216, 55},
    {97, 244, 55}, {161, 272, 55}, {225, 300, 55}, {529, 160, 83}, {433, 188, 83},
};

bool OneOf(int row, int a, int b, int c = -1000) { return row == a || row == b || row == c; }

}  // namespace

void FindLiftAt(int Row, int Col, int& LiftNo, std::string& Letter) {
  LiftNo = 0;
  int found = 0;
  switch (Col) {
    case 39:
    case 43:
      LiftNo = -1;
      return;
    case 41:
      LiftNo = 10;
      return;
    case 13:
      if (OneOf(Row, 9, 11)) found = 2;
      if (OneOf(Row, 15, 17)) found = 5;
      break;
    case 21:
      if (Row == 5) {
        LiftNo = -2;  // the stock-room door cell: no box may be put there
        return;
      }
      if (OneOf(Row, 11, 13)) found = 3;
      if (OneOf(Row, 17, 19)) found = 6;
      break;
    case 29:
      if (OneOf(Row, 5, 7, 9)) found = 1;
      if (OneOf(Row, 13, 15)) found = 4;
      if (OneOf(Row, 19, 21)) found = 7;
      break;
    case 55:
      if (OneOf(Row, 9, 11, 13)) found = 9;
      break;
    case 67:
      if (OneOf(Row, 7, 9, 11)) found = 8;
      break;
    default:
      break;
  }
  if (found != 0) {
    LiftNo = found;
    Letter = std::string(1, static_cast<char>(64 + found));
  }
}

void GetLiftGeometry(int LiftNo, const LiftTable& LiftPos, int& X, int& BaseY, int& Travel,
                     int& PlatformRow) {
  if (LiftNo >= 1 && LiftNo <= 9) {
    X = kLifts[LiftNo].x;
    BaseY = kLifts[LiftNo].baseY;
    Travel = kLifts[LiftNo].travel;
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
