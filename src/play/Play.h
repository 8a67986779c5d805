// The play loop and its handlers, working on the game state.
#pragma once

void OpenRound();
void RunPlayLoop();
void StepPlayer();
void PickUpBox();
void TakeFromStash();
void PutBoxDown();
void TakeBattery();
void RunRepairMenu();
void WorkOnRobot();
void PressSwitch();
void RoverTick();
