// The autopilot's answers at each poll: where the game waits is reckoned from the keys so
// far, a question is answered from the options, and in a round the goals answer; the rounds
// are reported as they end.
#include "autopilot/Autopilot.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "autopilot/Reading.h"
#include "platform/KeyScript.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace autopilot {

Autopilot::Autopilot(Options options) : options_(options) {}

std::string Autopilot::Progress() const {
  char text[240];
  std::snprintf(text, sizeof text,
                "round %zu, fitted %d, carried %d, charge %d, at (%d,%d), goal %s, batteries %d, "
                "rover (%d,%d) heading %d car %d, door '%s', shelf %d",
                rounds_.size() + 1, G.PartsFitted, G.BoxesCarried, G.BatteryCharge, G.PlayerRow,
                G.PlayerCol, goals_.CurrentGoal().c_str(), batteries_, G.RoverRow, G.RoverCol,
                G.RoverHeading, G.RoverCarState, MapText(cells::kStockDoor).c_str(), ShelfBoxes());
  return text;
}

Waiting Autopilot::Where() {
  Reckoning::Seen seen;
  const Waiting where = reckoning_.Where(seen);
  if (seen.roundEnded) EndRound();
  if (seen.roundStarted) StartRound();
  if (seen.batteryTaken) ++batteries_;
  if (where == Waiting::LoopSecond) lastWasWait_ = false;
  return where;
}

std::string Autopilot::Emit(const std::string& text) {
  if (options_.keepKeys) {
    keys_ += text;
    keys_ += '\n';
  }
  if (std::getenv("AUTOPILOT_TRACE") != nullptr)
    std::fprintf(stderr, "%s | %s\n", text.c_str(), Progress().c_str());
  return text;
}

std::string Autopilot::Type(const std::string& text) {
  Waiting where = Where();
  if (where == Waiting::LoopSecond) where = reckoning_.After();
  bool allWaits = true;
  for (const KeyScriptToken& t : KeyScriptTokens(text)) {
    const std::string& token = t.text;
    reckoning_.Typed(token, where);
    if (!IsWait(token)) {
      allWaits = false;
      where = reckoning_.After();
    }
  }
  lastWasWait_ = allWaits;
  return Emit(text);
}

std::string Autopilot::Next() {
  const Waiting where = Where();
  if (where == Waiting::LoopSecond) {
    // The play loop's second look comes before the key has done anything: let it go by,
    // with the pause the last decision asked for.
    char text[32];
    std::snprintf(text, sizeof text, "+%.3f", goals_.TakePendingWait());
    lastWasWait_ = true;
    return Emit(text);
  }
  std::string key = Decide();
  if (key.empty()) key = "Z";
  // The same key again and again with nothing changing (a prompt declined, a refusal): let
  // a second go by instead, so that a stuck position never spins at the machine's speed.
  const std::string look = std::to_string(G.PlayerRow) + "," + std::to_string(G.PlayerCol) + "," +
                           std::to_string(G.BoxesCarried) + "," + std::to_string(G.BatteryCharge) +
                           "," + std::to_string(G.PartsFitted);
  if (look != lastLook_ || SecondsSince(lookSince_) > 2) {
    lastLook_ = look;
    lookSince_ = Now();
    repeats_ = 0;
  }
  if (++repeats_ >= 40 && reckoning_.After() == Waiting::Loop) {
    key = goals_.Wait(1.0);
    repeats_ = 0;
  }
  reckoning_.Typed(key, where);
  lastWasWait_ = false;
  return Emit(key);
}

void Autopilot::StartRound() {
  batteries_ = 0;
  goals_.StartRound();
}

void Autopilot::EndRound() {
  RoundReport r;
  r.seconds = goals_.RoundSeconds();
  r.score = static_cast<int>(G.Score);
  r.batteries = batteries_;
  r.outcome = OutcomeOfRound(G);
  if (r.outcome == RoundOutcome::GaveUp)
    r.reason = goals_.Trouble().empty() ? "Esc typed" : goals_.Trouble();
  rounds_.push_back(r);
}

std::string Autopilot::Decide() {
  if (reckoning_.After() != Waiting::Question) return goals_.Answer(reckoning_.After());
  if (!RoundIsSetUp()) return options_.sound ? "y" : "n";
  if (options_.rounds == 0 || static_cast<int>(rounds_.size()) < options_.rounds) return "y";
  return "n";
}

}  // namespace autopilot
