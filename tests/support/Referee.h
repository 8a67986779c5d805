// The referee: the game's rules written once more, as data (tests/support/Rulebook.txt, in
// its own words and figures, none read from the game), and a watcher that holds every pass of
// the play loop to them. It reads the game-state record and nothing else of the game: what
// each action costs (every change of the charge in a pass must be the sum of the prices of
// what happened in it), what a battery holds, the round's opening, the carry limit, the
// Rover's pace and what Tab and Shift+Tab do to it, when the Rover's tick is due, the car's
// chime, the score at the end. It names the first moment a rule is broken, e.g. "round 1 at
// 61.2 s: lift C moved one storey and the charge fell by 10; a storey costs 5".
//
// Use: Watch(g, clock, seconds) at the start of every pass and once when the round is over
// (the play loop's pass hook does both, play::SetPassHook); ProgramStarts() before a run
// that starts as the program does, TakeAsItStands() when a test has arranged the round
// itself (its charge, its pace), so that what it set is taken as given.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/GameState.h"

namespace referee {

// The rulebook: each rule's value and how it is said.
struct Rule {
  std::string value;
  std::string words;  // with the value in place of "{}"
};
struct Rulebook {
  std::map<std::string, Rule> rules;
  double Number(const std::string& name) const;
  int Whole(const std::string& name) const;
  std::string Text(const std::string& name) const;
  std::string Says(const std::string& name) const;
};

// Reads a rulebook; `problem` names the first line it cannot read, or a rule it lacks.
Rulebook ReadRulebook(const std::string& text, std::string& problem);
// The rulebook of tests/support/, read once (a fault in it fails the run at once).
const Rulebook& TheRulebook();
std::string RulebookText();

class Referee {
 public:
  explicit Referee(const Rulebook& rules = TheRulebook());

  // The run starts as the program does: the rulebook's first pace and charge.
  void ProgramStarts();
  // The next pass is taken as it stands (a test set up the round, its charge or its pace).
  void TakeAsItStands();
  // Called at the start of every pass, and once when the round is over (g.RoundEnded):
  // `clock` is the host's clock (seconds after midnight), `seconds` the moment as the
  // caller counts it, for the objection.
  void Watch(const GameState& g, double clock, double seconds);

  // The first rule broken, "" while none is.
  const std::string& Objection() const { return objection_; }
  int RoundsWatched() const { return rounds_; }
  long PassesWatched() const { return passes_; }

 private:
  struct Seen;
  struct SeenDeleter {
    void operator()(Seen* s) const;
  };
  const Rulebook& rules_;
  std::unique_ptr<Seen, SeenDeleter> last_;
  bool fresh_ = true;       // the next Watch starts afresh (a run's or a test's first pass)
  bool asItStands_ = true;  // and takes the state as given
  double pace_ = 0;         // the pace as the rules make it
  bool paceKnown_ = false;
  int round_ = 0;
  int rounds_ = 0;
  long passes_ = 0;
  int chargeCarried_ = 0;     // the charge a round ended with (the next opening's start)
  bool openingPays_ = false;  // whether that round's last pass left its moves costing
  bool roundOver_ = false;
  std::string objection_;

  void Object(double seconds, const std::string& what);
  void WatchOpening(const Seen& now, double seconds);
  void WatchPass(const Seen& before, const Seen& now, double seconds);
  void WatchEnd(const Seen& before, const Seen& now, double seconds);
};

}  // namespace referee
