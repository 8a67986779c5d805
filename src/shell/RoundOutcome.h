// How a round ended. The end of the round tells the player by conditions, each checked on
// its own, so that several can show at once; the outcome is the one the player is left
// reading, and the one everything that names a round's end (the autopilot's reports, the
// stored replays' expectations) goes by.
#pragma once

#include "state/GameState.h"

// The end of the round's conditions, in the order it shows their messages.
bool OutOfCharge(const GameState& state);  // the charge is used up
bool Stranded(const GameState& state);     // ... above the ground floor
bool LockedIn(const GameState& state);     // in the stock room
bool RoundWon(const GameState& state);     // the robot switched on

enum class RoundOutcome { Won, LockedIn, Stranded, OutOfBatteries, GaveUp };

// The outcome of the round that has just ended. A later message overwrites an earlier one
// where they meet, and the round ends at once when the player is locked in (before the
// pass's test of the charge), so a round won or locked in with no charge left is won or
// locked in; otherwise a round with no charge is lost for the charge, and one that ended
// with none of these was given up with Esc.
RoundOutcome OutcomeOfRound(const GameState& state = G);
// "won", "locked in", "stranded", "out of batteries", "gave up".
const char* OutcomeName(RoundOutcome outcome);
