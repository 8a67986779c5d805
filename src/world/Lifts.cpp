// The nine lifts: one storey per call, one pixel per step with a tone that follows the
// platform's height, the riders carried along, the column under a raised platform kept in
// the map, breakdowns that stall a lift, and ceilings that stop a rider going up.

#include <cmath>

#include "platform/Random.h"
#include "platform/Services.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace {

constexpr int kStorey = 28;

// A platform line is 17 pixels wide (x - 2 to x + 14); the moving top and the column 13.
void PlatformLine(int x, int y, int colour) { DrawLine(x - 2, y, x + 14, y, colour); }
void ColumnLine(int x, int y, int colour) { DrawLine(x, y, x + 12, y, colour); }

}  // namespace

void MoveLift() {
  const int i = G.LiftNo;
  if (!cells::IsLift(i)) return;  // only the lettered lifts have a platform

  // A rider going up does not go through a ceiling; the direction is the last move's.
  if (G.PlayerLift == i && G.LiftDir(i) == 1 &&
      MapChar(G.PlayerRow - 1, G.PlayerCol) == cells::kCeiling) {
    PlayWarning(G.SoundSetting);
    return;
  }
  if (G.RoverLift == i && G.LiftDir(i) == 1 &&
      MapChar(G.RoverRow - 1, G.RoverCol) == cells::kCeiling) {
    return;
  }
  if (G.MachineStatus(i) == kBroke && Rnd() < 0.4) {
    PlayBreakdown(G.SoundSetting, 5);
    return;
  }

  // Foreground mode: every step's tone or rest holds the animation for its length.
  Music("MF");
  GetLiftGeometry(i, G.LiftPos, G.LiftX, G.LiftBaseY, G.LiftTravel, G.LiftRow);

  // Turn round at the ends of the travel.
  if (G.LiftPos(i) < 3) {
    G.LiftDir(i) = 1;
    G.LiftPos(i) = 0;
  }
  if (G.LiftPos(i) >= G.LiftTravel - 1) G.LiftDir(i) = -1;
  const int d = G.LiftDir(i);
  const int b = G.LiftBaseY;
  const int x = G.LiftX;
  const bool playerRides = G.PlayerLift == i;
  const bool roverRides = G.RoverLift == i;

  int p = G.LiftPos(i);
  // The platform of a lift standing between its ends goes; at the bottom and the top the
  // moving top starts on it.
  if (p > 1 && G.LiftTravel > p) PlatformLine(x, b - p + 1, kBlack);

  if (playerRides) WriteMap(G.PlayerRow, G.PlayerCol, cells::kEmpty);
  if (roverRides) WriteMap(G.RoverRow, G.RoverCol, cells::kEmpty);

  // Upwards the run ends at p + 27, downwards at p - 28.
  int e = G.LiftPos(i) + kStorey * d - 1;
  if (d < 0) e += 1;
  if (p < 1) {
    p = 1;
  } else if (G.LiftTravel <= p) {
    p -= 3;
  }

  for (; d > 0 ? p <= e : p >= e; p += d) {
    const bool last = p == e;
    if (playerRides) {
      PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
      G.PlayerY = last ? cells::PlayerSpriteY(G.PlayerRow - 2 * d) : G.PlayerY - d;
    }
    if (roverRides) {
      PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
      G.RoverY = last ? cells::RoverSpriteY(G.RoverRow - 2 * d) : G.RoverY - d;
    }
    if (d < 0) ColumnLine(x, b - p - 1, kBlack);
    ColumnLine(x, b - p, kWhite);
    ColumnLine(x, b - p + 1, kBlue);
    if (playerRides) PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
    if (roverRides) PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
    if (G.SoundSetting > 0) {
      Tone(500 - b + p, 0.3);
    } else {
      Music("T250 L45 N0");
    }
  }
  // p now stands one beyond the end of the run.

  if (d < 0) {
    ColumnLine(x, b - p - 1, kBlack);
    ColumnLine(x, b - p, kWhite);
    p += 1;
  }
  G.LiftPos(i) = p;
  if (p < 1) p = 1;

  const int row = static_cast<int>(RoundHalfEven((b - p - 1) / 14.0));
  const int col = static_cast<int>(RoundHalfEven(x / 8.0 + 1.0));
  G.CellRow = row;
  G.CellCol = col;

  // The platform's cell is open; the cell it has left on the way up is column.
  if (d < 0) {
    WriteMap(row, col, " ");
  } else {
    WriteMap(row + 2, col, std::string(1, cells::kWall));
  }

  if (p > 1) {
    DrawBox(x, b - p + 1, x + 12, b, kLightGreen);
    PlatformLine(x, b - p + 1, kWhite);
  } else {
    PlatformLine(x, b - 1, kWhite);
    PlatformLine(x, b, kLightGreen);
    PlatformLine(x, b + 1, kWhite);
  }

  if (playerRides) {
    G.PlayerRow = row;
    WriteMap(row, G.PlayerCol, cells::kPlayer);
  }
  if (roverRides) {
    G.RoverRow = row;
    WriteMap(row, G.RoverCol, cells::kRover);
  }
  if (G.MoveCause == kPlayerPass) G.BatteryCharge -= charge::kLiftStorey;
}
