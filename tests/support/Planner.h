// A player for the headless host's key source. Whenever the game polls an empty keyboard it
// looks at the game state and the screen and answers with the next key (with a wait before
// it when the world has to move first) that brings a won round nearer: it answers the
// sound question, slows the Rover down, fetches batteries, carries the boxes to the
// workbench one after another, has broken parts repaired on the way, fits them and walks
// into the switch. Everything it answers is kept, so the run can be replayed as a plain key
// script.
//
// PLANNER_TRACE set in the environment prints every answer and the planner's view to stderr.
//
// It plays one round. Once the robot is switched on it has nothing more to say: it answers
// "" and leaves the rest (the " Build another" question) to its caller.
#pragma once

#include <string>

class Planner {
 public:
  // The key source: script text for the headless host (a key, perhaps with a wait before).
  std::string Next();

  // Everything answered so far, one answer a line, in the key script's language.
  const std::string& Script() const { return script_; }
  // Why the planner gave up ("" while it has not).
  const std::string& Trouble() const { return trouble_; }
  // What it has done so far, for a failing test's message.
  std::string Progress() const;

  // Counts for the test: batteries taken, repairs asked for, lifts moved by key.
  int BatteriesTaken() const { return batteries_; }
  int RepairsAsked() const { return repairs_; }
  int LiftPresses() const { return liftPresses_; }

 private:
  enum class Awaiting { None, PickUp, Bench, Repair };

  std::string Decide();
  std::string Answer(const std::string& keys);
  std::string GiveUp(const std::string& why);
  std::string Wait(double seconds);

  std::string script_;
  std::string trouble_;
  Awaiting awaiting_ = Awaiting::None;
  bool drain_ = false;
  double drainSeconds_ = 0.001;
  int asks_ = 0;
  int batteries_ = 0;
  int repairs_ = 0;
  int liftPresses_ = 0;
  int targetRow_ = 0, targetCol_ = 0;  // the box being fetched, 0 for none
  std::string lastGoal_;
};
