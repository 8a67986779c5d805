// Runs the built botlab-sim as a program, for the tests that look at its files.
#pragma once

#include <string>
#include <vector>

// Runs botlab-sim with the arguments, its standard output thrown away and its standard
// error written to `errorsPath` (thrown away when empty). Returns its exit code, -1 when it
// did not exit normally.
int RunSim(const std::vector<std::string>& args, const std::string& errorsPath = "");
