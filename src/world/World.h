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
void TickMessageLine();
void ShowCarryLimit();
