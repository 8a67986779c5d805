// Game assets: the data file, the picture file and its sprites, and the round set-up.
#pragma once

#include <string>

// Each load returns what makes its data file one the game cannot run with (missing, short,
// malformed, too large), or "" when it loaded. The program then ends through the text
// display with that message and a non-zero exit code.
[[nodiscard]] std::string LoadDataFile();
[[nodiscard]] std::string LoadPictureAndSprites();
void SetUpDisplay();
void SetUpRound();
