// The elevator car: one floor per call, riders carried along, the floor indicator, the
// arrival chime, the drift of a broken car and the complaint of a blocked one.

#include <cmath>
#include <string>

#include "platform/Random.h"
#include "platform/Services.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/MapCells.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace {

constexpr int kCarStepsPerFloor = 14;

// Real-time pause after each 2-pixel step of the car: 14 steps make a floor in about
// 0.35 s, plus the arrival chime.
constexpr double kCarStepPauseSeconds = 0.025;

}  // namespace

void MoveElevator() {
  if (G.ElevatorFloor == G.ElevatorTarget) return;

  // A broken car's target wanders a floor at a time, bouncing back from the ends.
  if (G.MachineStatus(cells::kElevator) == kBroke) {
    const int drift = static_cast<int>(std::floor(3.0 * Rnd() - 1.0));
    if (drift != 0) PlayBreakdown(G.SoundSetting, 2);
    G.ElevatorTarget += drift;
    if (G.ElevatorTarget > 9) {
      G.ElevatorTarget = 8;
    } else if (G.ElevatorTarget < 0) {
      G.ElevatorTarget = 1;
    }
  }
  if (G.ElevatorFloor == G.ElevatorTarget) return;

  // Somebody standing at a shaft door: the car only complains, and the player pays.
  if (G.PlayerCarState == kCarInWay || G.RoverCarState == kCarInWay) {
    MoveCursor(25, 4, 0);
    SetColour(kYellow, kBlack);
    G.MessageTimer = 1;
    PlayWarning(G.SoundSetting);
    PrintText("You're in the way of the elevator!");
    G.BatteryCharge -= charge::kInTheWay;
    return;
  }

  const bool playerInside = G.PlayerCarState == kInCar;
  const bool roverInside = G.RoverCarState == kInCar;

  // Take the riders out of the picture and the map for the ride.
  if (playerInside) {
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
    WriteMap(G.PlayerRow, G.PlayerCol, cells::kEmpty);
  }
  if (roverInside) {
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
    WriteMap(G.RoverRow, G.RoverCol, cells::kEmpty);
  }
  PutBlock(cells::kCarX, G.ElevatorY, G.CarSprite, PutMode::Xor);

  G.ElevatorStep = cells::CarY(G.ElevatorTarget) < G.ElevatorY ? -2 : 2;
  const int nextY = G.ElevatorY + kCarStepsPerFloor * G.ElevatorStep;

  // The car and whoever rides in it at the car's place: drawn once, and taken away again
  // by drawing the same a second time.
  auto xorCarAndRiders = [&] {
    PutBlock(cells::kCarX, G.ElevatorY, G.CarSprite, PutMode::Xor);
    if (playerInside)
      PutBlock(G.PlayerX, G.ElevatorY + cells::kPlayerInCarY, G.PlayerSprite, PutMode::Xor);
    if (roverInside)
      PutBlock(G.RoverX, G.ElevatorY + cells::kRoverInCarY, G.RoverSprite, PutMode::Xor);
  };
  while (G.ElevatorY != nextY) {
    G.ElevatorY += G.ElevatorStep;
    xorCarAndRiders();

    // The floor reading is whole only where the car stands level with a floor.
    if (cells::CarLevelAt(G.ElevatorY)) {
      const int reading = cells::CarFloorAt(G.ElevatorY);
      if (G.MoveCause == kPlayerPass) G.BatteryCharge -= charge::kCarFloor;
      // The indicator above the shaft: a blank, the digit and a blank.
      MoveCursor(cells::kFloorIndicator.row, cells::kFloorIndicator.col, 0);
      SetColour(kWhite, kBlack);
      PrintNumber(reading);
      // The chime's second note names the floor: N50 at floor 0 up to N59 at floor 9.
      G.MusicText = "MF T225 L54 N65 L8 N51";
      G.MusicText.back() = static_cast<char>('0' + (reading % 10 + 10) % 10);
      if (G.SoundSetting > 0) Music(G.MusicText);
    }

    // The pause holds the car on screen, so a moving car is seen and not only its floors.
    Pause(kCarStepPauseSeconds);
    xorCarAndRiders();
  }

  G.ElevatorFloor -= 2 / G.ElevatorStep;
  PutBlock(cells::kCarX, G.ElevatorY, G.CarSprite, PutMode::Xor);
  // The colour of the arrival step is still in force.
  MoveCursor(cells::kFloorIndicator.row, cells::kFloorIndicator.col, 0);
  PrintNumber(G.ElevatorFloor);

  // The riders step back into the map at the new floor, in their own columns.
  if (playerInside) {
    G.PlayerY = G.ElevatorY + cells::kPlayerInCarY;
    G.PlayerRow = cells::RowOfFloor(G.ElevatorFloor);
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
    WriteMap(G.PlayerRow, G.PlayerCol, cells::kPlayer);
  }
  if (roverInside) {
    G.RoverY = G.ElevatorY + cells::kRoverInCarY;
    G.RoverRow = cells::RowOfFloor(G.ElevatorFloor);
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
    WriteMap(G.RoverRow, G.RoverCol, cells::kRover);
  }
}
