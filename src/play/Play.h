// The play loop and its handlers, working on the game state.
#pragma once

void OpenRound();
void RunPlayLoop();
// The end steps of a round: every battery left in the stock is counted, then the score is
// worked out. Run by the play loop, and by the shell for a round never played.
void FinishRound();
void StepPlayer();
void PickUpBox();
void TakeFromStash();
void PutBoxDown();
void TakeBattery();
void RunRepairMenu();
void WorkOnRobot();
void PressSwitch();
void RoverTick();
