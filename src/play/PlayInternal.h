// Small helpers the play routines share: printing on the message line, waiting for a key
// inside a prompt, the carried stack and the round's box ledger.
#pragma once

#include <string>
#include <string_view>

#include "platform/Services.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"

namespace play {

// The message line: cursor to (row, col) hidden, colours fg on black.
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
// The invariant check (see RoundCheck.h for the modes): CheckPass at every pass of the play
// loop, after its pass hook; CheckRound alone once the round has ended, and RoundOverHook
// runs the pass hook once more when the round is over (RoundEnded set).
void CheckPass();
void CheckRound();
void RoundOverHook();
// The player and the Rover riding the car together share one cell: the map shows the
// player there ("D "), the cell the player's own steps leave.
void ShowPlayerInSharedCar();
// What the player leaving the cell at (row, col) leaves in the map: the Rover's mark when
// the two share it in the car, else a blank. (The Rover never leaves a car the player is
// in: the shaft is closed to it while the player rides.)
std::string_view CellLeftByPlayer(int row, int col);
}  // namespace play
