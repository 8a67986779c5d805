// The reckoning of where the game waits for the next key (the play loop, a prompt, a yes/no
// question), worked out from the keys typed so far and the map at the moment each takes
// effect: the autopilot never sees the game's own call stack.
#pragma once

#include <string>

namespace autopilot {

// Where the game waits for the next key.
enum class Waiting {
  Loop,        // the play loop's first look in a pass
  LoopSecond,  // the play loop's second look, just before the key it read takes effect
  PickUp,      // " Press <UP ARROW> to pick up Box! "
  Shelf,       // " Press <UP ARROW> to get Box! "
  Bench,       // " Press <W> key to work on robot! "
  Repair,      // " Press letter for selection: _ "
  RepairLift,  // " Press letter for Lift to fix: _ "
  Question,    // a yes/no question
};

class Reckoning {
 public:
  // What a look at the game found beside where it waits.
  struct Seen {
    bool roundEnded = false;    // the round on until now is over
    bool roundStarted = false;  // a round is on that was not before
    bool batteryTaken = false;  // the key that took effect took a battery from the stock
  };

  // Where the game waits at this poll, read from the state (a round on or not) and the keys
  // so far. At the play loop's second look it is Waiting::LoopSecond, the key read at its
  // first look taking effect now; After() then says where the game waits after that key.
  Waiting Where(Seen& seen);
  // Where the game waits once the key being read has taken effect.
  Waiting After() const { return waiting_; }
  // Notes `token`, typed where the game waited at `where` (a wait changes nothing).
  void Typed(const std::string& token, Waiting where);

  // Whether the program is over as far as the keys tell (the last " Build another" was
  // answered no).
  bool Finished() const { return finished_; }

 private:
  Waiting waiting_ = Waiting::Loop;
  std::string loopKey_;   // the key the play loop has just read
  std::string openedBy_;  // the arrow that opened the pick-up prompt
  bool inRound_ = false;
  bool finished_ = false;
};

bool IsWait(const std::string& token);

}  // namespace autopilot
