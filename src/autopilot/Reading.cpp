/*
 * Answers questions about the machinery, the floors and the hands from the global state G and the
 * drawn map, read afresh at each call, so an answer holds only until the game moves on. The
 * exception is the lift table, filled once at start-up. Map scans go by twos because a cell is two
 * columns wide and floor rows are two apart. Small predicates feed larger ones: the bench and
 * switch lookups give InTheWay() its targets, and MayPark() builds on that.
 */
#include "autopilot/Reading.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "state/GameState.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace autopilot {
namespace {

using cells::FloorOfRow;
using cells::kShaftCol;
using cells::kTopRow;

LiftTable BuildLiftTable() {
  LiftTable t{};
  for (int r = 0; r < kLiftTableRows; ++r) {
    for (int c = 0; c < kLiftTableCols; ++c) {
      std::string letter;
      FindLiftAt(r, c, t[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], letter);
    }
  }
  return t;
}
// Whether (row, col) lies between the shaft and column `target` of that row (0: none).
bool Between(int col, int target) {
  return target != 0 && (target < kShaftCol) == (col < kShaftCol) &&
         std::abs(col - kShaftCol) <= std::abs(target - kShaftCol);
}

}  // namespace

// Filled by a run-time initializer, and C++ leaves the order of these open across source files, so
// no other global's initializer may read it.
const LiftTable kLiftTable = BuildLiftTable();

int LiftOffTheTable(int row, int col) {
  int lift = 0;
  std::string letter;
  FindLiftAt(row, col, lift, letter);
  return lift;
}

int PlatformRow(int lift) {
  int x = 0, base = 0, travel = 0, row = 0;
  GetLiftGeometry(lift, G.LiftPos, x, base, travel, row);
  return row;
}

bool CarIdleAt(int row) {
  return G.ElevatorFloor == FloorOfRow(row) && G.ElevatorTarget == G.ElevatorFloor;
}
bool CarBusy() { return G.ElevatorTarget != G.ElevatorFloor; }
bool Broken(int machine) { return G.MachineStatus(machine) == kBroke; }
bool PartBroken(const std::string& part) {
  return !part.empty() && G.PartStatus(part[0] - '0') == kBroke;
}
bool InStockRoom(int row, int col) {
  return row == cells::kStockDoor.row && col < cells::kStockDoor.col;
}

// The scan starts one cell in, so the column to the left of a bench is never before kFirstCol.
int BenchStandCol(int row) {
  for (int col = kFirstCol + 2; col <= kLastCol; col += 2)
    if (MapCellIs(row, col, cells::kBenchCell)) return col - 2;
  return 0;
}

int SwitchRow() {
  for (int row = kTopRow; row <= cells::kGroundRow; row += 2)
    if (cells::IsSwitchCell(MapText(row, cells::kSwitchCol))) return row;
  return 0;
}

// The car has to come to the row first, and both of its trips cost a car floor's charge a
// floor (a broken car drifts on its way, about 2.4 times as far); a margin of three passes
// in the car's way.
int Reserve(int row) {
  const int floors = FloorOfRow(row) + std::abs(G.ElevatorFloor - FloorOfRow(row));
  const int perFloor = Broken(cells::kElevator) ? charge::kCarFloor * 12 / 5 : charge::kCarFloor;
  return 3 * charge::kInTheWay + floors * perFloor;
}

int ShelfBoxes() {
  int n = 0;
  for (int i = 1; i <= 8; ++i) n += !G.Stash(i).empty();
  return n;
}

bool BoxLying() {
  for (int row = kTopRow; row <= cells::kGroundRow; row += 2)
    for (int col = kFirstCol; col <= kLastCol; col += 2)
      if (cells::IsBoxCell(MapText(row, col))) return true;
  return false;
}

int Batteries() { return std::max(G.FullBatteries, 0); }

// The division drops any part battery, and a negative charge counts as none. Without a positive
// BatteryFull to divide by, the new battery counts as one hand.
int HandsAfterABattery() {
  const int after =
      G.BatteryFull > 0 ? (std::max(G.BatteryCharge, 0) + charge::kBattery) / G.BatteryFull : 1;
  return after + G.BoxesCarried;
}

int DropCol(int col) { return col + (col < kShaftCol ? -2 : 2); }

bool InTheWay(int row, int col) {
  return Between(col, BenchStandCol(row)) ||
         (row == cells::kStockLastRow &&
          Between(col, cells::kStockFirstCol + cells::kStockBatteriesPerRow)) ||
         (row == cells::kRepairFloor.row && Between(col, cells::kRepairFloor.col)) ||
         (row == kTopRow && Between(col, cells::kShelfFront.col)) ||
         (row == SwitchRow() && Between(col, cells::kSwitchStandCol));
}

bool MayPark(bool untilFitted, int row, int col) {
  return untilFitted ? !Between(col, BenchStandCol(row)) : !InTheWay(row, col);
}

bool RoomForBox() {
  if (G.BoxesCarried == 0 || G.PlayerCarState != kCarAway ||
      (G.PlayerCol >= cells::kShaftDoorLeftCol && G.PlayerCol <= cells::kShaftDoorRightCol))
    return false;
  const int col = DropCol(G.PlayerCol);
  // Zero from LiftAt() also rules out the cells beside the shaft and the stock-room door, which
  // have negative codes.
  return MapCellIs(G.PlayerRow, col, cells::kEmpty) && LiftAt(G.PlayerRow, col) == 0;
}

// The reach is 4 columns, two steps. A Rover at column 20 not heading left is coming for column
// 24, but not yet for column 26.
bool RoverComing(int row, int col) {
  if (G.BoxesCarried == 0 || G.RoverRow != row || std::abs(G.RoverCol - col) > kRoverReach - 2)
    return false;
  const bool toTheRight = G.RoverCol < col;
  return G.RoverCarState == kInCar || toTheRight == (G.RoverHeading != kStepLeft);
}

Decimal Now() { return ClockNow(); }
double SecondsSince(Decimal then) {
  Decimal d = Now() - then;
  // From 86390 to 5 the difference is -86385, and adding a day gives 15 seconds. Only one midnight
  // can be made good this way.
  if (d < 0) d += ToDecimal(86400);
  return static_cast<double>(d) / 10000.0;
}

std::string LiftKey(int lift) { return std::string(1, cells::LiftLetter(lift)); }
std::string DigitKey(int floor) { return std::string(1, static_cast<char>('0' + floor)); }
std::string ArrowKey(int dir) { return dir < 0 ? "Left" : "Right"; }

}  // namespace autopilot
