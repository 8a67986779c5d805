// The autopilot: a player that answers the keyboard one key at a time. A host asks it for
// the next key whenever the game polls an empty keyboard (the headless host's key source,
// the window's demo); it looks only at what a player sees or can work out, the game state
// and the map, and answers with key-script text (a key, or a wait of a few virtual seconds
// while the world moves).
//
// It plays the whole program: the sound question, rounds from the opening to the switch
// (walking, the lifts and the car, repairs, batteries, the stock room and the shelf,
// keeping clear of the Rover) and the " Build another" question. Every round ends within
// `kRoundLimitSeconds` of its first key: won, lost, or given up with Esc.
//
// Where the game waits for a key (the play loop, a prompt, a yes/no question) is worked out
// from the keys typed so far and the map at the moment each takes effect, so keys typed by
// somebody else (a key script leading into a position, the soak's stray keys) must be
// passed through Type() to keep that reckoning right.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace autopilot {

constexpr double kRoundLimitSeconds = 1800;

enum class Outcome { Won, Stranded, OutOfBatteries, LockedIn, GaveUp };
const char* OutcomeName(Outcome outcome);

// One round played to its end.
struct RoundReport {
  Outcome outcome = Outcome::GaveUp;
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
  bool Finished() const { return finished_; }
  // One line on what the autopilot is about, for traces and failing tests.
  std::string Progress() const;

 private:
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

  struct Look;  // what one decision sees
  struct Plan;  // where the chosen goal leads
  // A goal: whether it applies now and, if so, the plan to follow it.
  struct Goal {
    const char* name;
    bool (Autopilot::*applies)(Look& look, Plan& plan);
  };
  static const std::array<Goal, 11> kGoals;

  Waiting Where();
  void Typed(const std::string& token, Waiting where);
  std::string Emit(const std::string& text);
  std::string Decide();
  std::string DecideInRound();
  std::string KeepClearOfTheCar();
  std::string GetUnstuck();
  void BreakCycles(double now);
  std::string EvadeTheRover();
  void LookAround(Look& look);
  void GoForBox(const Look& look, Plan& plan);
  void GoRepair(Plan& plan, const char* goal, const char* choice);
  bool LeaveStockRoom(Look& look, Plan& plan);
  bool SwitchOn(Look& look, Plan& plan);
  bool RepairParts(Look& look, Plan& plan);
  bool ReachLowerBox(Look& look, Plan& plan);
  bool FitPart(Look& look, Plan& plan);
  bool SpendCharge(Look& look, Plan& plan);
  bool RepairCar(Look& look, Plan& plan);
  bool FetchBattery(Look& look, Plan& plan);
  bool FetchBox(Look& look, Plan& plan);
  bool FetchFromShelf(Look& look, Plan& plan);
  bool Idle(Look& look, Plan& plan);
  std::string PlanBatteryTrip(Look& look, Plan& plan);
  std::string PutTopBoxDown(Look& look, Plan& plan, const char* why, bool untilFitted);
  bool ParkingPlace(Look& look, Plan& plan, bool untilFitted);
  int LowerBoxThatFits(const Look& look) const;
  bool FetchParked(Look& look, Plan& plan);
  std::string DodgeTheRover(Look& look, Plan& plan);
  std::string GoThere(Look& look, Plan& plan);
  std::string NoWayThere(Look& look, Plan& plan);
  std::string WalkKey(int row, int col, int dir, bool thenIntoCar);
  std::string IntoCarKey(const Look& look, int row, int col, int dir);
  std::string Wait(double seconds);
  std::string GiveUp(const std::string& why);
  void StartRound();
  void EndRound();

  Options options_;
  std::string keys_;
  std::vector<RoundReport> rounds_;
  Waiting waiting_ = Waiting::Loop;
  std::string loopKey_;   // the key the play loop has just read
  std::string openedBy_;  // the arrow that opened the pick-up prompt
  bool inRound_ = false;
  bool finished_ = false;
  bool lastWasWait_ = false;
  double pendingWait_ = 0.001;  // the wait that follows a key for the play loop
  double roundStart_ = 0;
  int batteries_ = 0;
  std::string trouble_;
  std::string goal_;
  int repairLift_ = 0;                // the lift to name after "H" at the repair station
  std::vector<std::string> repairs_;  // choices still to make at the open repair menu
  int carCall_ = -1;                  // the floor the player has called the car to, -1 for none
  int roverBlocks_ = 0;               // looks in a row at the Rover standing in the way
  int dodgeRow_ = 0;                  // the floor left to the Rover for a while, 0 for none
  double dodgeUntil_ = 0;             // round seconds until then
  std::string lastLook_;              // the last key and the state of the player when it was typed
  int repeats_ = 0;                   // how many times in a row that same look came up
  std::int64_t lookSince_ = 0;        // clock reading when it first did
  std::string stillLook_;             // the player's place and load, and the stock, lately
  double stillSince_ = 0;             // round seconds since they have stayed the same
  int unstickDir_ = 1;                // the way the next step out of a stuck place tries first
  std::string progress_;              // what the round has achieved: parts, stock, shelf, repairs
  std::vector<std::pair<std::string, int>> visits_;  // places and loads come to since then
  std::string lastVisit_;                            // the last of them
  bool noPickUp_ = false;     // a cycle was caught: no box picked up on the way for a while
  double noPickUpUntil_ = 0;  // round seconds until then
  std::string parked_;        // boxes put down to reach a lower one, to be fetched back
  std::string digFor_;        // the carried box they were put down for, "" once it is gone
};

}  // namespace autopilot
