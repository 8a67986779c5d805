// The program shell: start-up, the title, the end of a round and the one end path.
#pragma once

// Runs the whole program on the installed host; returns the process exit code
// (0 through the end path, 1 for a data-file error).
int RunProgram();

// Start-up in its fixed order; false when the play display could not be set and the
// program went straight to its end path.
bool StartUp();
void EndProgram();
void RunTitle();
// Returns true when the player wants another round.
bool EndRound();

// How the last RunProgram ended, for the simulator's state file.
enum class EndedBy { None, EndProgram, Until, Error, WindowClosed };
EndedBy LastEndedBy();
