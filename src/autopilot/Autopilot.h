// The autopilot: a player that answers the keyboard one key at a time. A host asks it for
// the next key whenever the game polls an empty keyboard (the headless host's key source,
// the window's demo); it answers with key-script text (a key, or a wait of a few virtual
// seconds while the world moves).
//
// It plays the whole program: the sound question, rounds from the opening to the switch
// (walking, the lifts and the car, repairs, batteries, the stock room and the shelf,
// keeping clear of the Rover) and the " Build another" question. Every round ends within
// `kRoundLimitSeconds` of its first key: won, lost, or given up with Esc. A round that keys
// typed by somebody else (passed through Type()) have already run past the give-up time,
// a minute short of that, it gives up at its first answer: such a round ends when that
// lead-in has, however long it was.
//
// It reads the game state and the map, more than a player sees on the screen: besides the
// map, the gauge and the player's own place and load, it reads which part each carried box
// holds and which of them are broken, which lifts and whether the car are broken, where
// each lift's platform stands and which way it last went, the car's floor and the floor it
// is bound for, the Rover's place, heading and what it rides, the batteries left in the
// stock and the boxes on the shelf. It reads no random source and nothing the round has yet to
// decide.
//
// Its rooms: the search (Search.h, the shortest ways over the floors, lifts and car), the
// reckoning of where the game waits (Reckoning.h) and the goals (Goals.h), with what both
// read of the game in Reading.h.
//
// Where the game waits for a key (the play loop, a prompt, a yes/no question) is worked out
// from the keys typed so far and the map at the moment each takes effect, so keys typed by
// somebody else (a key script leading into a position, the soak's stray keys) must be
// passed through Type() to keep that reckoning right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/Goals.h"
#include "autopilot/Reckoning.h"
#include "shell/RoundOutcome.h"

namespace autopilot {

// One round played to its end.
struct RoundReport {
  RoundOutcome outcome = RoundOutcome::GaveUp;
  double seconds = 0;  // virtual seconds from the round's first key to its end
  int score = 0;
  int batteries = 0;   // batteries taken from the stock
  std::string reason;  // why the autopilot gave up ("" otherwise)
};

struct Options {
  int rounds = 1;        // rounds to play; " Build another" is answered yes until then, 0: always
  bool sound = false;    // the answer to the sound question
  bool keepKeys = true;  // whether Keys() keeps every answer (a long run's record grows)
};

class Autopilot {
 public:
  explicit Autopilot(Options options = {});

  // The answer to this poll: key-script text, never "" and never two waits alone in a row.
  std::string Next();
  // Types `text` (key-script tokens) at this poll in place of the autopilot's own answer.
  std::string Type(const std::string& text);

  // Every answer so far, one a line: a key script that replays the run ("" without
  // Options::keepKeys).
  const std::string& Keys() const { return keys_; }
  const std::vector<RoundReport>& Rounds() const { return rounds_; }
  // Whether the program is over as far as the autopilot knows (it has answered the last no).
  bool Finished() const { return reckoning_.Finished(); }
  // One line on what the autopilot is about, for traces and failing tests.
  std::string Progress() const;

 private:
  Waiting Where();
  std::string Emit(const std::string& text);
  std::string Decide();
  void StartRound();
  void EndRound();

  Options options_;
  std::string keys_;
  std::vector<RoundReport> rounds_;
  Reckoning reckoning_;
  Goals goals_;
  bool lastWasWait_ = false;
  int batteries_ = 0;           // batteries taken from the stock this round
  std::string lastLook_;        // the last key and the state of the player when it was typed
  int repeats_ = 0;             // how many times in a row that same look came up
  std::int64_t lookSince_ = 0;  // clock reading when it first did
};

}  // namespace autopilot
