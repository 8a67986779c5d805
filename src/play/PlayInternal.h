// Small helpers the play routines share: reading and writing map cells, printing on the
// message line and waiting for a key inside a prompt.
#pragma once

#include <string>

#include "platform/Services.h"
#include "shell/GameState.h"
#include "ui/Ui.h"

namespace play {

// Code page 437 characters the cell tables test.
constexpr char kWall = '\xB0';        // light shade: a wall or the column under a raised lift
constexpr char kCeiling = '\xC4';     // horizontal line
constexpr char kBlock = '\xFE';       // small square: the battery stock and the switch
constexpr char kSwitchSide = '\xB9';  // double vertical with left branch
constexpr char kBench = '\xF9';       // bullet: the workbench

// `length` characters of Map(row) from column `col` (1-based); positions outside the row
// read as NUL, so a cell off the edge of the map matches no entry of a cell table.
std::string MapText(int row, int col, int length = 2);
// Writes `text` into Map(row) from column `col`, never lengthening the row.
void WriteMap(int row, int col, const std::string& text);

// Whether a cell reads "1 " to "9 ", compared as text (code page 437 bytes, unsigned).
bool IsBoxCell(const std::string& cell);

// The message line: cursor to (row, col) hidden, colours fg on 0.
void MessageAt(int row, int col, int fg);

// Polls ReadKey into the shared key fields until `done` holds. Between empty polls the
// machine rests until the next clock tick or key, as the waits of the timing routines do.
template <typename Done>
void PollKeysUntil(Done done) {
  for (;;) {
    ReadKey(G.KeyText, G.KeyCode, G.KeyChar, G.KeyDigit);
    if (done()) return;
    if (G.KeyCode == 0) WaitForTickOrKey();
  }
}

// The walk's real-time pause per pixel: a 16-pixel step takes about 0.19 s.
constexpr double kWalkPixelPauseSeconds = 0.012;

// Bookkeeping of the round's boxes that the map and the tables do not show: parts fitted
// and boxes lost to a full shelf. Reset by the round opening.
// Finds the top of the carried stack: counts LoopIndex down from its value (5 for the whole
// stack) to the first filled slot and puts its digit in BoxPart ("" when nothing is
// carried). With `take` the slot is emptied and BoxesCarried counted down. Returns whether a
// box was found.
bool FindTopBox(bool take);

void ForgetBoxes();
void NoteBoxFitted(const std::string& digit);
void NoteBoxLost(const std::string& digit);

}  // namespace play

namespace play {
// The invariant check of the play loop's passes (see RoundCheck.h for the modes).
void CheckPass();
// Sends the Rover home when it shares the car with the player.
void RoverLeavesPlayersCar();
}  // namespace play
