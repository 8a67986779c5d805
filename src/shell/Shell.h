// The program shell: start-up, the title, the end of a round and the one end path.
#pragma once

#include <string>

// Runs the whole program on the installed machine; returns the process exit code (0 through
// the end path, 1 for a data-file error). A stop by the host (RunStopped) goes through to
// the caller, Machine::Run.
int RunProgram();
// Starts a run afresh: the machine's part (ResetMachineRun: keyboard buffer, error policy,
// random source) and what the program keeps for a whole run (the game state, the pace clock
// and the random tunes' last note). RunProgram starts with it.
void ResetProgram();

// Start-up in its fixed order; false when the program cannot go on: the play display could
// not be set and the program went straight to its end path (`dataFileProblem` stays empty),
// or a data file cannot be used (`dataFileProblem` says why, for the caller to show).
bool StartUp(std::string& dataFileProblem);
void EndProgram();
void RunTitle();
// Returns true when the player wants another round.
bool EndRound();
