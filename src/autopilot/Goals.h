// The autopilot's goals in a round: a short list in order of urgency, the first that
// applies followed along the search's shortest way, with the car's and the Rover's safety
// and ways out of stuck places and cycles looked at first. One Goals plays one round at a
// time; StartRound() forgets what the last one kept.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/Reckoning.h"
#include "autopilot/Search.h"

namespace autopilot {

// A round ends within this many virtual seconds of its first key: won, lost, or given up.
constexpr double kRoundLimitSeconds = 1800;

class Goals {
 public:
  Goals();

  // A new round begins now: what the last one kept is forgotten.
  void StartRound();
  // The answer at a poll where the game waits at `where`, in a round (not a question).
  std::string Answer(Waiting where);
  // A key that does nothing in the play loop, and a pause of `seconds` before the next look.
  std::string Wait(double seconds);
  // The pause the last answer asked for before the play loop's next look (the shortest
  // when it asked for none); asking forgets it.
  double TakePendingWait();

  // Virtual seconds since the round's first key.
  double RoundSeconds() const;
  // The goal followed lately, for traces.
  const std::string& CurrentGoal() const { return goal_; }
  // Why the round was given up, "" when it was not.
  const std::string& Trouble() const { return trouble_; }

 private:
  struct Look;  // what one decision sees
  struct Plan;  // where the chosen goal leads
  // A goal: whether it applies now and, if so, the plan to follow it.
  struct Goal {
    const char* name;
    bool (Goals::*applies)(Look& look, Plan& plan);
  };
  static const std::array<Goal, 11> kGoals;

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
  std::string GiveUp(const std::string& why);

  std::unique_ptr<Search> search_;  // kept from decision to decision, run afresh in each
  double pendingWait_ = 0.001;      // the wait that follows a key for the play loop
  double roundStart_ = 0;           // the clock's reading at the round's first key
  std::string trouble_;
  std::string goal_;
  std::vector<std::string> repairs_;  // choices still to make at the open repair menu
  int carCall_ = -1;                  // the floor the player has called the car to, -1 for none
  int roverBlocks_ = 0;               // looks in a row at the Rover standing in the way
  int dodgeRow_ = 0;                  // the floor left to the Rover for a while, 0 for none
  double dodgeUntil_ = 0;             // round seconds until then
  std::string stillLook_;             // the player's place and load, and the stock, lately
  double stillSince_ = 0;             // round seconds since they have stayed the same
  int unstickDir_ = 1;                // the way the next step out of a stuck place tries first
  std::string progress_;              // what the round has achieved: parts, stock, shelf, repairs
  std::vector<std::pair<std::string, int>> visits_;  // places and loads come to since then
  std::string lastVisit_;                            // the last of them
  bool noPickUp_ = false;     // a cycle was caught: no box picked up on the way for a while
  double noPickUpUntil_ = 0;  // round seconds until then
  bool decided_ = false;      // whether a decision of this round has been made
  std::string parked_;        // boxes put down to reach a lower one, to be fetched back
  std::string digFor_;        // the carried box they were put down for, "" once it is gone
  std::string clearedAway_;   // boxes put down to clear the way to a battery, until one is taken
  int clearedAt_ = 0;         // the lowest charge since then
};

}  // namespace autopilot
