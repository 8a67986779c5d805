// Game assets: the data file, the picture file and its sprites, and the round set-up.
#pragma once

#include <stdexcept>
#include <string>

void LoadDataFile();
void LoadPictureAndSprites();
void SetUpDisplay();
void SetUpRound();

// A data file that the game cannot run with (missing, short, malformed, too large). The
// program ends through the text display with this message and a non-zero exit code.
struct DataFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
