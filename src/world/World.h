// World updates: the machinery and the shared displays, working on the game state.
#pragma once

void MoveElevator();
void MoveLift();
void RoverStashBox();
// Takes the Rover's sprite from where it stands and puts the Rover at home, off the car and
// every lift, drawn there whatever was drawn before and written into its home cell.
void SendRoverHome();
void DrawStashBox();
void FitRobotPart();
void DrawBatteryGauge();
// The gauge: kGaugeLines lines from the bottom, line i lit while the charge is at least
// i * kGaugeChargePerLine, in the colour GaugeColour(i).
constexpr int kGaugeLines = 143;
constexpr int kGaugeChargePerLine = 3;
int GaugeColour(int line);
void TickMessageLine();
void ShowCarryLimit();
// The carry limit: a box or a battery may be taken while the whole batteries' worth of charge
// and the boxes carried come to fewer than four. A charge below zero (the machinery and the
// Rover go on taking it on the ground floor) is worth no batteries, not fewer than none.
bool CanCarryMore();
