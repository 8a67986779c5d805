// Soak of autoplayed rounds: the autopilot plays whole programs of one round each on the
// game's own data, with stray keys of every kind mixed in at a small rate, so that it has
// to recover from positions it did not choose. After every pass of the play loop: each of
// the eight boxes in exactly one place and "D " and "C " where the figures stand (the
// round's invariant, in Record mode), and the charge accounted for (it moves in steps of
// 5, and it rises only when a battery leaves the stock, by at most one battery). Every run
// must end through the end path, its round within the autopilot's time limit, and the
// referee (tests/support/Referee.h) must have watched it without objection.
//
// BOTLAB_SOAK_SEEDS sets the number of rounds (default 4); seeds repeat every 100 with
// other stray keys. The first round is always seed 78 led in by the keys that once made the
// Rover carry a box away from its home down a lift's column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/KeyScript.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"
#include "state/GameState.h"
#include "support/Referee.h"
#include "support/Stock.h"
#include "ui/MapCells.h"
#include "world/ChargeCosts.h"

namespace {

using testsupport::StockInMap;

int SoakRounds() {
  const char* env = std::getenv("BOTLAB_SOAK_SEEDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 4;
}

constexpr const char* kSeed78Lead =
    "n F H Left F g R 1 Down Right c Up H Left R 3 Right Left Down H Right E a";

struct SoakRun {
  int seed = 0;
  std::string lead;  // key-script tokens typed before the autopilot takes over
  unsigned strayKeys = 0;
};

// Plays one run; returns "" when everything held, else what went wrong. The referee watches
// every pass too (its rounds are added to `watched`).
std::string Soak(const SoakRun& run, int& watched) {
  HeadlessConfig config;
  config.seed = run.seed;
  config.dataDir = BOTLAB_BUILD_DIR;
  config.untilSeconds = autopilot::kRoundLimitSeconds + 900;  // the title and the opening too
  HeadlessHost host(config);
  Machine machine(host);
  ResetProgram();

  autopilot::Autopilot pilot;  // one round, then no to " Build another"
  const std::vector<KeyScriptToken> lead = KeyScriptTokens(run.lead);
  std::size_t nextLead = 0;
  std::mt19937 random(run.strayKeys);
  static const char* const kStray[] = {"Left", "Right", "Up",  "Down",     "0", "3",    "5",
                                       "9",    "A",     "C",   "E",        "G", "H",    "I",
                                       "W",    "R",     "Tab", "ShiftTab", "x", "Space"};
  std::uniform_int_distribution<int> strayPick(0, static_cast<int>(std::size(kStray)) - 1);
  std::uniform_int_distribution<int> chance(0, 59);
  host.SetKeySource([&]() -> std::string {
    if (nextLead < lead.size()) return pilot.Type(lead[nextLead++].text);
    const bool inRound = RoundIsSetUp() && !G.RoundEnded;
    if (inRound && chance(random) == 0) return pilot.Type(kStray[strayPick(random)]);
    return pilot.Next();
  });

  std::string trouble;
  bool counted = false;
  int lastCharge = 0, lastStock = 0;
  referee::Referee referee;
  referee.ProgramStarts();
  play::SetPassHook([&] {
    referee.Watch(G, host.ClockOrigin() + host.Elapsed(), host.Elapsed());
    const int charge = G.BatteryCharge, stock = StockInMap();
    if (counted && trouble.empty()) {
      const int change = charge - lastCharge;
      if (change % charge::kCarFloor != 0)
        trouble = "the charge moved by " + std::to_string(change);
      if (change > 0 && !(stock < lastStock && change <= 100))
        trouble = "the charge rose by " + std::to_string(change) + " with no battery taken";
    }
    // The error policy records a failed call of the machine's services and carries on; in
    // play that is a fault, never something to pass over.
    if (G.ErrNum != 0 && trouble.empty())
      trouble = "error " + std::to_string(G.ErrNum) + " in play";
    counted = true;
    lastCharge = charge;
    lastStock = stock;
  });
  play::SetInvariantMode(play::InvariantMode::Record);
  const Machine::Ending ending = machine.Run(RunProgram);
  play::SetPassHook(nullptr);

  const std::string where = " (" + pilot.Progress() + ")";
  if (!play::FirstInvariantViolation().empty())
    return "invariant: " + play::FirstInvariantViolation() + where;
  watched += referee.RoundsWatched();
  if (!trouble.empty()) return trouble + where;
  if (!referee.Objection().empty()) return "the referee objects: " + referee.Objection() + where;
  if (referee.RoundsWatched() != 1) return "the referee did not watch the round" + where;
  if (G.ErrNum != 0) return "the run recorded error " + std::to_string(G.ErrNum) + where;
  if (!(ending == Machine::Ending{0, EndedBy::EndProgram}))
    return "the run did not end through the end path" + where;
  if (pilot.Rounds().size() != 1) return "not one round played" + where;
  if (pilot.Rounds()[0].seconds > autopilot::kRoundLimitSeconds)
    return "the round lasted " + std::to_string(pilot.Rounds()[0].seconds) + " s" + where;
  return "";
}

TEST(AutoplaySoak, RoundsKeepTheInvariantAndTheChargeAndEnd) {
  std::vector<SoakRun> runs = {{78, kSeed78Lead, 78}};
  for (int i = 1; i < SoakRounds(); ++i) runs.push_back({i % 100, "", static_cast<unsigned>(i)});
  int won = 0, watched = 0;
  for (const SoakRun& run : runs) {
    SCOPED_TRACE("seed " + std::to_string(run.seed) + ", stray keys " +
                 std::to_string(run.strayKeys));
    EXPECT_EQ(Soak(run, watched), "");
    won += G.RobotState == kRobotOn;
  }
  if (std::getenv("SOAK_TRACE"))
    std::fprintf(stderr, "%d of %zu won; the referee watched %d rounds\n", won, runs.size(),
                 watched);
}

}  // namespace
