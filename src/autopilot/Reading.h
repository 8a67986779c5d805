// What the autopilot reads of the game state and the map, shared by the search and the
// goals: the machinery, the places the round needs, the charge a way down takes, the hands.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "state/GameState.h"
#include "ui/MapCells.h"

namespace autopilot {

constexpr int kFirstCol = cells::kFirstWalkCol, kLastCol = cells::kLastWalkCol;
// Carrying a box, the player keeps this far (in map columns) from the Rover: meeting it
// costs a box and the Rover's take of the charge.
constexpr int kRoverReach = 6;

// The things the hands hold, boxes and full batteries together: as many as the carried-box
// table has places, the limit CanCarryMore() checks.
constexpr int kHands = decltype(GameState::CarriedBox)::last;

// What FindLiftAt says of every cell of the map's rows and columns and one more each way,
// built once: the lifts stand where the map's rules put them, the same in every round.
constexpr int kLiftTableRows = 27, kLiftTableCols = 82;
using LiftTable = std::array<std::array<int, kLiftTableCols>, kLiftTableRows>;
extern const LiftTable kLiftTable;
int LiftOffTheTable(int row, int col);

// What FindLiftAt says of a cell: a lift's number, the car, -1 beside the shaft, -2 the
// stock-room door, 0 none. The search asks it at every edge.
inline int LiftAt(int row, int col) {
  if (row < 0 || row >= kLiftTableRows || col < 0 || col >= kLiftTableCols)
    return LiftOffTheTable(row, col);
  return kLiftTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}
// The row where lift `lift`'s platform stands now.
int PlatformRow(int lift);

bool CarIdleAt(int row);  // the car at the floor of `row` with nowhere to go
bool CarBusy();           // the car with somewhere to go
bool Broken(int machine);
bool PartBroken(const std::string& part);  // "" (no box) is not broken
bool InStockRoom(int row, int col);

// Where the player stands to fit a part on floor row `row`: left of the workbench the map
// shows there; 0 when it shows none.
int BenchStandCol(int row);
// The floor row where the map shows the robot's switch, 0 when it shows none.
int SwitchRow();
// The charge it takes to come down from a row to the ground floor, a drifting car included.
int Reserve(int row);
int ShelfBoxes();  // the boxes on the stock room's shelf
bool BoxLying();   // whether a box lies on a floor of the map

// The full batteries' worth the player holds, each taking a hand; none below nothing.
int Batteries();
// The hands a battery from the stock leaves taken: the batteries' worth after it and the
// boxes carried.
int HandsAfterABattery();

// Where a box put down by a player standing at `col` lands: beside it, away from the shaft.
int DropCol(int col);
// Whether a box lying at (row, col) would stand between the shaft and a place the round
// needs on that floor: a workbench, the stock, the repair station, the switch, the shelf.
bool InTheWay(int row, int col);
// Where a box may go down for a while: out of every way the round needs, or (for a box put
// down only until the part under it is fitted) out of the way to this floor's bench.
bool MayPark(bool untilFitted, int row, int col);
// Whether the top carried box can be put down where the player stands: off the car and its
// doors, onto an empty cell that is no lift, on the side away from the shaft.
bool RoomForBox();
// Whether the player, carrying a box, would stand at (row, col) within a couple of the
// Rover's steps while it comes that way (or rides the car, which it leaves either way).
bool RoverComing(int row, int col);

// The clock's reading, and the virtual seconds since an earlier one (across midnight too).
Decimal Now();
double SecondsSince(Decimal then);

std::string LiftKey(int lift);
std::string DigitKey(int floor);
std::string ArrowKey(int dir);

}  // namespace autopilot
