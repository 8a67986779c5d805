// What each thing the player does costs of the battery charge, and what a battery holds:
// the one home of these figures for the game, the autopilot and the tests.
#pragma once

namespace charge {

constexpr int kBattery = 100;      // a full battery, the charge one taken from the stock adds
constexpr int kCarFloor = 5;       // the car moving one floor, with or without the player
constexpr int kInTheWay = 5;       // the car complaining at somebody in its way, each pass
constexpr int kLiftStorey = 5;     // a lift moving one storey
constexpr int kLiftDrop = 10;      // dropping from a floor onto a lower platform
constexpr int kShaftFallStep = 5;  // each step of a fall down the shaft
constexpr int kRoverTake = 50;     // the Rover taking a carried box away
// The costs that are shares of a full battery.
constexpr int Fitting(int full) { return full / 2; }     // fitting a part at the workbench
constexpr int CarRepair(int full) { return full; }       // repairing the elevator
constexpr int LiftRepair(int full) { return full / 4; }  // repairing one lift
constexpr int PartRepair(int full) { return full / 4; }  // repairing one carried part

}  // namespace charge
