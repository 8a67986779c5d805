// Small file and shell helpers for the tests that run the simulator as a program.
#pragma once

#include <string>

// The whole file as bytes ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// A shell word that stands for `s` exactly, single-quoted.
std::string Quote(const std::string& s);
