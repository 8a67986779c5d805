// The round opening: the factory comes to life in front of the player. The car climbs to
// the top, the lifts jump to random places and break down at random, the Rover is put at
// home, the eight part boxes fall onto the floors and the player rides the car down to a
// random floor and gets a battery.
#include <vector>

#include "assets/MapRules.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Ui.h"
#include "world/World.h"

namespace {

// Draws of a random cell for one box before the opening gives up drawing: a hundred times
// the cells of the ten floors, so that on any map the loader accepts the draws end long
// before, the way the game has always drawn them.
constexpr int kDrawsBeforeScan = 100 * 10 * 40;

// One draw of a random cell for box `part`: true when the cell is blank and no lift, shaft
// or door cell. Every draw settles the part's state anew and leaves the lift it met in LiftNo.
bool DrawBoxCell(int part, int& row, int& col) {
  G.MoveResult = kGo;
  G.BoxPart = std::string(1, static_cast<char>('0' + part));
  G.PartStatus(part) = Rnd() > 0.8 ? kBroke : kOk;
  do {
    row = static_cast<int>(RoundHalfEven(Rnd() * 27));
  } while (row % 2 == 0 || row < cells::kTopRow || row > cells::kGroundRow);
  const int limit = cells::BoxColumnLimit(row);
  do {
    col = static_cast<int>(RoundHalfEven(Rnd() * 90));
  } while (col % 2 == 0 || col < cells::kFirstBoxCol || col > limit);
  std::string letter;
  int lift = 0;
  FindLiftAt(row, col, lift, letter);
  G.LiftNo = lift;
  if (lift != 0) G.MoveResult = kStay;
  return MapText(row, col) == cells::kEmpty && G.MoveResult != kStay;
}

// The first cell the opening may drop a box on, in reading order, by the same rule the
// loader checks the map against (maprules::BoxCells); the shelf and the Rover the rule
// writes in are on the live map already.
bool FirstFreeBoxCell(int& row, int& col) {
  cells::Rows rows;
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
    rows[static_cast<std::size_t>(r - 1)] = G.Map(r);
  const std::vector<maprules::Cell> free = maprules::BoxCells(rows);
  if (free.empty()) return false;
  row = free.front().first;
  col = free.front().second;
  return true;
}

}  // namespace

void OpenRound() {
  play::ForgetBoxes();

  // The empty car climbs from floor 0 to the top.
  while (G.ElevatorTarget > G.ElevatorFloor) MoveElevator();

  // Each lift makes one to four moves from the bottom; its state is decided only after
  // them, so none of these moves can be refused for a breakdown.
  for (int i = 1; i <= cells::kLiftCount; ++i) {
    G.LiftNo = i;
    G.LiftPos(i) = 0;
    G.LiftDir(i) = +1;
    int moves = static_cast<int>(4 * Rnd()) + 1;
    for (int k = 0; k < moves; ++k) {
      G.LiftNo = i;
      MoveLift();
    }
    G.LiftNo = i;
    PaceTick(ToDecimal(0.3));
    G.MachineStatus(i) = Rnd() > 0.5 ? kBroke : kOk;
  }

  // The Rover at home in the stock room, the shelf beside it.
  G.RoverLift = 0;
  G.RoverCarState = kCarAway;
  G.RoverRow = cells::kRoverHome.row;
  G.RoverCol = cells::kRoverHome.col;
  WriteMap(cells::kShelfEndCell, cells::kShelfOpening);
  G.RoverX = cells::RoverSpriteX(G.RoverCol);
  G.RoverY = G.ElevatorY + cells::kRoverInCarY;
  PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Copy);
  WriteMap(cells::kRoverHome, cells::kRover.substr(0, 1));

  // The eight part boxes, each on a free plain cell of a random floor.
  for (int part = 1; part <= 8; ++part) {
    int row = 0, col = 0;
    bool found = false;
    for (int draw = 1; draw <= kDrawsBeforeScan && !found; ++draw)
      found = DrawBoxCell(part, row, col);
    // So many misses: the map has very few free cells left; the search ends with the first
    // of them in reading order, however the draws would have gone on.
    if (!found && !FirstFreeBoxCell(row, col)) continue;  // none: the loader refuses such a map
    PutBlock(cells::CellLeftX(col), cells::BoxSpriteY(row), G.BoxSprite, PutMode::Xor);
    WriteMap(row, col, G.BoxPart);
    PlayBoxBuzz(G.SoundSetting, 1);
    PaceTick(ToDecimal(0.5));
  }

  // The player in the car at the top; the car's first floor of travel writes "D ".
  G.ElevatorStep = 2;
  G.PlayerLift = 0;
  G.PlayerCarState = kInCar;
  G.PlayerRow = cells::kTopRow;
  G.PlayerCol = cells::kShaftCol;
  G.PlayerX = cells::CellLeftX(G.PlayerCol);
  G.PlayerY = G.ElevatorY + cells::kPlayerInCarY;
  PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Copy);

  // The ride down to floor 1-8; floor 8 only rounds from the top half of its interval.
  int floor = 0;
  do {
    floor = static_cast<int>(RoundHalfEven(Rnd() * 8));
  } while (floor == 0 || floor > 8);
  G.ElevatorTarget = floor;
  while (G.ElevatorTarget != G.ElevatorFloor) MoveElevator();

  // The elevator breaks only after the ride, so the opening's rides never drift.
  G.MachineStatus(cells::kElevator) = Rnd() < 0.2 ? kOk : kBroke;

  // A fresh battery: at least one full battery to start with.
  G.BatteryCharge += G.BatteryFull;
  if (G.BatteryCharge < G.BatteryFull) G.BatteryCharge = G.BatteryFull;
  DrawBatteryGauge();
}
