// The referee on made-up passes: a small factory record, one pass changed as a rule allows or
// as it does not, and what the referee says. The stored replays, the soaks, the sweep and the
// fuzzed rounds show it on the game itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/Files.h"
#include "support/Referee.h"
#include "support/Sim.h"

namespace {

// A record at the start of a round's first pass: eight boxes on the floors, a full stock,
// the charge a first round opens with, the player on the ground floor away from the car.
GameState Opened() {
  // The cases change one thing at a time against this record, so its values must agree with each
  // other and with the rulebook; a stray value here would draw an objection in cases that expect
  // none.
  GameState g;
  // Map rows are strings indexed from 0 while game columns count from 1, so column c sits at index
  // c - 1. All 80 characters must exist before the replace calls below.
  for (int row = 0; row <= 25; ++row) g.Map(row) = std::string(80, ' ');
  // Two rows of ten cells make the 20 batteries of a full stock, the 20 in the won round's score
  // further down.
  for (int row = 22; row <= 23; ++row) g.Map(row).replace(4, 10, std::string(10, '\xFE'));
  const int boxRows[] = {5, 7, 9, 11, 13, 15, 17, 19};
  for (int d = 1; d <= 8; ++d) g.Map(boxRows[d - 1]).replace(20, 1, std::string(1, '0' + d));
  g.PlayerRow = 23;
  // Column 31 is index 30 of the row string, where the figure is written next; the two must agree.
  g.PlayerCol = 31;
  g.Map(23).replace(30, 2, "D ");
  // 200 is the 100 the referee counts as left over before a first round plus one battery of 100.
  g.BatteryCharge = 200;
  g.ChargeShown = 200;
  // The delay is in ten-thousandths of a second: 5000 is a pace of 0.5 s, 4500 is 0.45 s.
  g.TickDelay = 5000;
  // The passes are watched at 36100.2 and 36100.6, so a tick at 36100.55 comes more than the 0.5 s
  // pace after this one and still before the second watch.
  g.RoverLastTick = 36100;
  // Floor and target are equal, so the car has nowhere to go and may stand still free of charge.
  g.ElevatorFloor = g.ElevatorTarget = 4;
  for (int i = 1; i <= 10; ++i) g.MachineStatus(i) = kOk;
  for (int i = 1; i <= 8; ++i) g.PartStatus(i) = kOk;
  g.MoveCause = kPlayerPass;
  return g;
}

// One row of the rulebook table. The objection is matched as a piece of the referee's text, so a
// case need not spell out the whole sentence. The last two fields have defaults; as they are
// filled in order, a case that gives its own starting record must also state roundOver.
struct PassCase {
  const char* what;
  std::function<void(GameState&)> pass;                        // what the pass did to the record
  const char* objection;                                       // a piece of it, "" for none
  bool roundOver = false;                                      // the pass ended the round
  std::function<void(GameState&)> before = [](GameState&) {};  // the record before it
};

// The robot complete: every part fitted, none on the floors.
void Complete(GameState& g) {
  // The boxes leave the floors because a fitted part can't also lie on one: eight fitted, none
  // left on rows 5 to 19.
  for (int row = 5; row <= 19; row += 2) g.Map(row).replace(20, 1, " ");
  g.PartsFitted = 8;
  g.RobotState = kRobotComplete;
}

// The player carrying boxes 1 to `n`, taken off the floors.
void Carrying(GameState& g, int n) {
  // The first four box rows of the opening record, so n may be at most 4. Each box is blanked on
  // its floor as it is put in the player's hands, which keeps it in one place only.
  const int boxRows[] = {5, 7, 9, 11};
  for (int d = 1; d <= n; ++d) {
    g.Map(boxRows[d - 1]).replace(20, 1, " ");
    g.CarriedBox(d) = std::string(1, '0' + d);
  }
  g.BoxesCarried = n;
}

TEST(Referee, HoldsAPassToTheRulebook) {
  const PassCase cases[] = {
      {"nothing happens", [](GameState&) {}, ""},
      {"a lift moved by its key for a storey's price",
       [](GameState& g) {
         g.KeyCode = 'C';
         g.KeyText = "C";
         g.LiftPos(3) = 28;
         g.BatteryCharge -= 5;
       },
       ""},
      {"a lift moved by its key for twice the price",
       [](GameState& g) {
         // The lower-case key code counts as the lift's key too: the objection expected here is
         // about the price, not about a lift moved without its key.
         g.KeyCode = 'c';
         g.KeyText = "C";
         g.LiftPos(3) = 28;
         g.BatteryCharge -= 10;
       },
       "lift C moved one storey and the charge fell by 10; a storey costs 5"},
      {"a lift moved by nobody", [](GameState& g) { g.LiftPos(5) = 28; },
       "lift E moved with neither its key"},
      {"a lift moved in the Rover's tick, free",
       [](GameState& g) {
         // A changed RoverLastTick is what marks the pass as the Rover's. The same lift move
         // without it is refused in the case above.
         g.LiftPos(5) = 28;
         g.RoverLastTick = 36100.55;
       },
       ""},
      {"the car a floor in the player's pass",
       [](GameState& g) {
         g.ElevatorFloor = g.ElevatorTarget = 5;
         g.MusicText = "MF T225 L54 N65 L8 N55";
         g.BatteryCharge -= 5;
       },
       ""},
      {"the car a floor in the Rover's pass, charged",
       [](GameState& g) {
         g.ElevatorFloor = g.ElevatorTarget = 5;
         g.MusicText = "MF T225 L54 N65 L8 N55";
         g.RoverLastTick = 36100.55;
         g.BatteryCharge -= 5;
       },
       "the car moved a floor in the Rover's pass and the charge fell by 5"},
      {"the car's chime for another floor",
       [](GameState& g) {
         g.ElevatorFloor = g.ElevatorTarget = 5;
         g.MusicText = "MF T225 L54 N65 L8 N54";
         g.BatteryCharge -= 5;
       },
       "the car arrived at floor 5 with the chime \"MF T225 L54 N65 L8 N54\""},
      {"the car standing with nobody in its way",
       [](GameState& g) {
         // The target is three floors above the car, but the player is at column 31, well away
         // from the shaft, so nothing explains a car that stays put and takes 5.
         g.ElevatorTarget = 7;
         g.BatteryCharge -= 5;
       },
       "the car stood with somewhere to go and nobody in its way"},
      {"Tab: 0.05 s off the pace",
       [](GameState& g) {
         g.KeyCode = 9;
         g.TickDelay = 4500;
       },
       ""},
      {"Tab taking 0.1 s off",
       [](GameState& g) {
         g.KeyCode = 9;
         g.TickDelay = 4000;
       },
       "after Tab the Rover's pace is 0.4 s; by the rules it is 0.45 s"},
      {"Shift+Tab: 0.05 s on",
       [](GameState& g) {
         g.KeyCode = 270;
         g.TickDelay = 5500;
       },
       ""},
      {"the pace changed with no key", [](GameState& g) { g.TickDelay = 4500; },
       "the Rover's pace is 0.45 s; by the rules it is 0.5 s"},
      {"the Rover ticking before its pace has passed",
       [](GameState& g) { g.RoverLastTick = 36100.5; },
       "the Rover ticked 0.5 s after its last tick; its pace is 0.5 s"},
      {"the Rover filing a box from the floor, free",
       [](GameState& g) {
         // Box 1 goes from its floor to the stash in the same pass, so the count of boxes stays
         // whole. No charge is taken, unlike a box taken from the player.
         g.Map(5).replace(20, 1, " ");
         g.Stash(1) = "1";
         g.RoverLastTick = 36100.55;
       },
       ""},
      {"the Rover taking the player's box",
       [](GameState& g) {
         g.CarriedBox(1) = "";
         g.BoxesCarried = 0;
         g.Stash(1) = "1";
         g.RoverLastTick = 36100.55;
         g.BatteryCharge -= 50;
       },
       "", false, [](GameState& g) { Carrying(g, 1); }},
      {"the Rover taking the player's box for 40",
       [](GameState& g) {
         g.CarriedBox(1) = "";
         g.BoxesCarried = 0;
         g.Stash(1) = "1";
         g.RoverLastTick = 36100.55;
         g.BatteryCharge -= 40;
       },
       "the Rover took box 1 from the player and the charge fell by 40; a box the Rover takes "
       "from the player costs 50",
       false, [](GameState& g) { Carrying(g, 1); }},
      {"a fourth thing: a box with two carried and two batteries",
       [](GameState& g) {
         // With 200 of charge a third box is refused, while the next case allows a second one, so
         // the pair pins the carry limit from both sides.
         g.Map(9).replace(20, 1, " ");
         g.CarriedBox(3) = "3";
         g.BoxesCarried = 3;
       },
       "the player took box 3 carrying 2 boxes with 200 of charge; at most 4 things", false,
       [](GameState& g) { Carrying(g, 2); }},
      {"a third thing: a box with one carried and two batteries",
       [](GameState& g) {
         g.Map(7).replace(20, 1, " ");
         g.CarriedBox(2) = "2";
         g.BoxesCarried = 2;
       },
       "", false, [](GameState& g) { Carrying(g, 1); }},
      {"a box picked up within the carry limit",
       [](GameState& g) {
         g.Map(23).replace(30, 2, "  ");
         g.Map(5).replace(20, 1, " ");
         g.CarriedBox(1) = "1";
         g.BoxesCarried = 1;
       },
       ""},
      {"a won round scored as the rules count",
       [](GameState& g) {
         g.RobotState = kRobotOn;
         // 20 batteries in the stock at 100 each and the 200 of charge left make 2200. The next
         // case claims 2300.
         g.Score = 20 * 100 + 200;
       },
       "", true, Complete},
      {"a won round scored 100 more",
       [](GameState& g) {
         g.RobotState = kRobotOn;
         g.Score = 20 * 100 + 300;
       },
       "the won round scored 2300 with 20 batteries in the stock and 200 of charge", true,
       Complete},
      {"the switch with a part missing", [](GameState& g) { g.RobotState = kRobotOn; },
       "the robot was switched on incomplete; the robot is complete with 8 parts fitted", true,
       [](GameState& g) { g.PartsFitted = 7; }},
      {"a round given up scoring its charge",
       [](GameState& g) {
         g.KeyCode = 27;
         // Esc scores the charge alone; the 20 batteries in the stock add nothing.
         g.Score = 200;
       },
       "", true},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new referee for each case keeps an objection from carrying over and makes each round the
    // first, which the "round 1" prefix below relies on.
    referee::Referee referee;
    referee.ProgramStarts();
    GameState g = Opened();
    c.before(g);
    // Called after the case's own preparation, since a record with boxes already carried or parts
    // fitted would not pass as a round's opening.
    referee.TakeAsItStands();
    // The first watch gives the referee the record to compare the next pass with. Requiring
    // silence here proves that a later objection comes from the pass and not from the preparation.
    referee.Watch(g, 36100.2, 0);
    ASSERT_EQ(referee.Objection(), "");
    c.pass(g);
    g.RoundEnded = c.roundOver;
    referee.Watch(g, 36100.6, 12.34);
    // An empty expectation needs its own branch, because find("") succeeds in any text and would
    // let every objection through.
    if (std::string(c.objection).empty()) {
      EXPECT_EQ(referee.Objection(), "");
    } else {
      EXPECT_NE(referee.Objection().find(c.objection), std::string::npos) << referee.Objection();
      // rfind from position 0 tests that the text starts with the prefix. The 12.34 s passed to
      // the second watch shows as 12.3.
      EXPECT_EQ(referee.Objection().rfind("round 1 at 12.3 s: ", 0), 0u) << referee.Objection();
    }
  }
}

// The opening: a battery added to what the last round left, the stock full, the boxes out.
TEST(Referee, HoldsTheOpeningToTheRulebook) {
  struct Opening {
    const char* what;
    std::function<void(GameState&)> change;
    const char* objection;
  };
  // Each change breaks one number of the opening: 190 is 100 left over plus a battery of 90, and
  // index 13 of row 22 is the last of its ten stock cells, leaving 19.
  const Opening cases[] = {
      {"as the rules open a first round", [](GameState&) {}, ""},
      {"a battery of 90", [](GameState& g) { g.BatteryCharge = 190; },
       "the round opened with 190 of charge after 100 left over"},
      {"a battery short in the stock", [](GameState& g) { g.Map(22)[13] = ' '; },
       "the round opened with 19 batteries in the stock"},
      {"a box missing", [](GameState& g) { g.Map(7).replace(20, 1, " "); },
       "the round opened with 7 boxes on the floors"},
      {"the first pace 0.45 s", [](GameState& g) { g.TickDelay = 4500; },
       "the Rover's pace is 0.45 s; by the rules it is 0.5 s"},
  };
  for (const Opening& c : cases) {
    SCOPED_TRACE(c.what);
    referee::Referee referee;
    referee.ProgramStarts();
    GameState g = Opened();
    c.change(g);
    // The record is changed before the first watch and TakeAsItStands is not called, so the
    // referee judges the opening itself.
    referee.Watch(g, 36100.2, 0.5);
    if (std::string(c.objection).empty())
      EXPECT_EQ(referee.Objection(), "");
    else
      EXPECT_NE(referee.Objection().find(c.objection), std::string::npos) << referee.Objection();
  }
}

TEST(Referee, RefusesARulebookItCannotRead) {
  std::string problem;
  // This line reads well but leaves the other rules out, which is a different complaint from the
  // next text, whose only line lacks its value and wording.
  referee::ReadRulebook("battery 100 a battery holds {}\n", problem);
  EXPECT_NE(problem.find("has no rule"), std::string::npos) << problem;
  referee::ReadRulebook("battery\n", problem);
  EXPECT_NE(problem.find("rulebook line 1"), std::string::npos) << problem;
  const referee::Rulebook& book = referee::TheRulebook();
  // The rule's number stands in its sentence in place of the braces.
  EXPECT_EQ(book.Says("lift-storey"), "a storey costs 5");
  EXPECT_EQ(book.Text("cell-stock"), "\xFE");
}

// botlab-sim --referee: the shipped rulebook passes an autoplayed round; one where a storey
// costs 10 objects (exit status 4); a rulebook without its rules is refused (2).
TEST(Referee, WatchesTheSimulatorsRounds) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("botlab-referee-" + std::to_string(::getpid())))
          .string();
  std::filesystem::create_directories(dir);
  std::string otherRules = referee::RulebookText();
  // The search depends on the exact spacing in the rulebook. If that changes, the assertion stops
  // the test before replace is given a position that doesn't exist.
  const std::size_t at = otherRules.find("lift-storey          5");
  ASSERT_NE(at, std::string::npos);
  otherRules.replace(at, 22, "lift-storey          10");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // simulator reads it.
  std::ofstream(dir + "/other.txt") << otherRules;
  std::ofstream(dir + "/short.txt") << "battery 100 a battery holds {}\n";
  const std::string shipped = std::string(BOTLAB_SOURCE_DIR) + "/tests/support/Rulebook.txt";
  // The seed is the same for every run, so only the rulebook differs. The round it gives must
  // include a paid lift move, or the rulebook with the dearer storey would have nothing to object
  // to.
  const std::vector<std::string> run = {"--data", BOTLAB_BUILD_DIR,    "--seed",
                                        "5",      "--autoplay-rounds", "1"};
  auto with = [&](const std::string& rules) {
    // Works on a copy, so that each run gets a single --referee option.
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--referee", rules});
    return RunSim(args);
  };
  EXPECT_EQ(with(shipped), 0);
  EXPECT_EQ(with(dir + "/other.txt"), 4);
  EXPECT_EQ(with(dir + "/short.txt"), 2);
  // none.txt is never written: a rulebook that can't be opened ends with the same status as an
  // incomplete one.
  EXPECT_EQ(with(dir + "/none.txt"), 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
