/*
 * Follows the game's prompts as a small state machine driven by two alternating calls. Where() is
 * asked at each poll, and Typed() is told the key given in answer. A key typed in the play loop is
 * only remembered at first; the next Where() compares it with the cell ahead of the player to find
 * which prompt it opens. That poll still reports LoopSecond, while waiting_ already holds what
 * After() returns.
 */
#include "autopilot/Reckoning.h"

#include <string>

#include "state/GameState.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace autopilot {
namespace {

// Named keys such as "Left" give 0, so they can never pass for a letter in Typed().
char Upper(const std::string& token) {
  if (token.size() != 1) return 0;
  const char c = token[0];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

bool IsWait(const std::string& token) { return !token.empty() && token[0] == '+'; }

// A question when no round is on, else what the keys say.
Waiting Reckoning::Where(Seen& seen) {
  seen = {};
  const bool title = !RoundIsSetUp();
  if (title || G.RoundEnded) {
    // The end is reported once, at the first poll that finds the round over; later polls only
    // repeat Question.
    if (inRound_) {
      inRound_ = false;
      seen.roundEnded = true;
    }
    waiting_ = Waiting::Question;
    return waiting_;
  }
  if (!inRound_) {
    inRound_ = true;
    seen.roundStarted = true;
    waiting_ = Waiting::Loop;
  }
  if (waiting_ == Waiting::Question) waiting_ = Waiting::Loop;
  if (waiting_ == Waiting::LoopSecond) {
    // The key the play loop has just read takes effect now: see what it opens.
    waiting_ = Waiting::Loop;
    if (loopKey_ == "Left" || loopKey_ == "Right") {
      // The map must be read before the key acts, while the player still stands one cell, two
      // columns, short of the thing.
      const std::string ahead = MapText(G.PlayerRow, G.PlayerCol + (loopKey_ == "Left" ? -2 : 2));
      if (cells::IsBoxCell(ahead)) {
        waiting_ = Waiting::PickUp;
        openedBy_ = loopKey_;
      } else if (ahead == cells::kShelfEnd) {
        waiting_ = Waiting::Shelf;
      } else if (ahead == cells::kRepairStation) {
        if (G.BatteryCharge > G.BatteryFull) waiting_ = Waiting::Repair;
      } else if (ahead == cells::kBenchCell) {
        waiting_ = Waiting::Bench;
      } else if (cells::IsStockCell(ahead) && CanCarryMore() &&
                 !(G.BatteryRow == cells::kStockLastRow && G.BatteryLeft == 0)) {
        seen.batteryTaken = true;
      }
    }
    return Waiting::LoopSecond;
  }
  return waiting_;
}

void Reckoning::Typed(const std::string& token, Waiting where) {
  if (IsWait(token)) return;
  const char c = Upper(token);
  switch (where) {
    case Waiting::Loop:
    case Waiting::LoopSecond:
      loopKey_ = token;
      waiting_ = Waiting::LoopSecond;
      break;
    case Waiting::PickUp:
      // The arrow that opened the prompt leaves it open when repeated; any other key closes it.
      if (token != openedBy_) waiting_ = Waiting::Loop;
      break;
    case Waiting::Shelf:
      waiting_ = Waiting::Loop;
      break;
    case Waiting::Bench:
      if (c == 'W') waiting_ = Waiting::Loop;
      break;
    case Waiting::Repair:
      if (c == 'E' || c == 'R' || token == "Esc") waiting_ = Waiting::Loop;
      if (c == 'H') waiting_ = Waiting::RepairLift;
      break;
    case Waiting::RepairLift:
      if (c >= 'A' && c <= 'I') waiting_ = Waiting::Loop;
      break;
    case Waiting::Question:
      if (c == 'Y' || c == 'N' || token == "Enter" || token == "Esc") {
        waiting_ = Waiting::Loop;
        const bool title = !RoundIsSetUp();
        // After a round, N or Esc ends the program. At the title, N leaves finished_ as it was.
        if (!title && !(c == 'Y' || token == "Enter")) finished_ = true;
        if (title && token == "Esc") finished_ = false;
      }
      break;
  }
}

}  // namespace autopilot
