// World updates: the machinery and the shared displays, working on the game state.
#pragma once

void MoveElevator();
void MoveLift();
void RoverStashBox();
void DrawStashBox();
void FitRobotPart();
void DrawBatteryGauge();
void TickMessageLine();
void ShowCarryLimit();
