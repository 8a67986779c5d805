/*
 * Judges a round from the charge, the player's row, the stock lock and the robot, without changing
 * the state; four small tests feed one ordered choice of outcome.
 */
#include "shell/RoundOutcome.h"

#include "ui/MapCells.h"

bool OutOfCharge(const GameState& state) { return state.BatteryCharge <= 0; }
bool Stranded(const GameState& state) {
  return OutOfCharge(state) && state.PlayerRow < cells::kGroundRow;
}
bool LockedIn(const GameState& state) { return state.StockLock == kStockLocked; }
bool RoundWon(const GameState& state) {
  return state.PartsFitted == 8 && state.RobotState == kRobotOn;
}

RoundOutcome OutcomeOfRound(const GameState& state) {
  if (RoundWon(state)) return RoundOutcome::Won;
  if (LockedIn(state)) return RoundOutcome::LockedIn;
  // Must come before the plain charge test, which is true whenever this one is.
  if (Stranded(state)) return RoundOutcome::Stranded;
  if (OutOfCharge(state)) return RoundOutcome::OutOfBatteries;
  return RoundOutcome::GaveUp;
}

const char* OutcomeName(RoundOutcome outcome) {
  switch (outcome) {
    case RoundOutcome::Won:
      return "won";
    case RoundOutcome::LockedIn:
      return "locked in";
    case RoundOutcome::Stranded:
      return "stranded";
    case RoundOutcome::OutOfBatteries:
      return "out of batteries";
    case RoundOutcome::GaveUp:
      // Shares the return below the switch, which also serves a value outside the enum.
      break;
  }
  return "gave up";
}
