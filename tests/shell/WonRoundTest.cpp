// A round won from start to finish: the autopilot plays the whole program on a fixed seed
// (sound question, a round, the switch), the end of the round shows the win and the score,
// "y" builds another robot with the charge carried over, and the keys it typed, replayed as
// a plain key script through botlab-sim, give the same run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "hosts/Png.h"
#include "platform/Ega.h"
#include "shell/ScreenText.h"
#include "shell/Shell.h"
#include "state/GameState.h"
#include "support/Files.h"
#include "support/Headless.h"
#include "support/Sim.h"
#include "support/Stock.h"
#include "world/ChargeCosts.h"

namespace {

using testsupport::StockInMap;

// A seed whose round needs the lifts, a broken part repaired and batteries from the stock.
constexpr int kSeed = 87;

struct EndScreen {
  bool seen = false;
  double atSeconds = 0;
  int robotState = kRobotIncomplete, partsFitted = 0, charge = 0, stock = 0;
  float score = 0;
  Cause moveCause = kNoCause;
  std::string youWin, scoreLine, buildAnother;
  int youWinColour = 0, scoreColour = 0, buildAnotherColour = 0;
  std::vector<std::uint8_t> picture;
};

const HeadlessConfig kWonRound{.seed = kSeed, .dataDir = HeadlessTest::BuiltDataDir()};
using WonRoundTest = HeadlessWith<kWonRound>;

TEST_F(WonRoundTest, TheAutopilotsKeysWinARoundAndYesBuildsAnother) {
  // Two rounds: the autopilot answers " Build another" with yes after the first; the test
  // ends the second at its first pass with Esc, and the autopilot then answers no.
  autopilot::Options options;
  options.rounds = 2;
  autopilot::Autopilot pilot(options);
  enum class Phase { Playing, SecondRound, Leaving } phase = Phase::Playing;
  EndScreen end;
  int secondCharge = 0, secondFitted = -1, secondRobotState = -1;
  int secondBatteryLeft = 0;

  host().SetKeySource([&]() -> std::string {
    switch (phase) {
      case Phase::Playing:
        if (!G.RoundEnded || G.RobotState != kRobotOn) break;
        // The round is over and the end of round asks " Build another".
        end.seen = true;
        end.atSeconds = host().Elapsed();
        end.robotState = G.RobotState;
        end.partsFitted = G.PartsFitted;
        end.charge = G.BatteryCharge;
        end.stock = StockInMap();
        end.score = G.Score;
        end.moveCause = G.MoveCause;
        end.youWin = screen::ReadText(ega(), 25, 4, 31);
        end.youWinColour = screen::TextColour(ega(), 25, 4, 31);
        end.scoreLine = screen::ReadText(ega(), 23, 46, 30);
        end.scoreColour = screen::TextColour(ega(), 23, 46, 30);
        end.buildAnother = screen::ReadText(ega(), 25, 46, 24);
        end.buildAnotherColour = screen::TextColour(ega(), 25, 46, 14);
        end.picture = ega().RenderRgb();
        phase = Phase::SecondRound;
        break;
      case Phase::SecondRound:
        if (G.RoundEnded) break;
        // The first pass of the next round.
        secondCharge = G.BatteryCharge;
        secondFitted = G.PartsFitted;
        secondRobotState = G.RobotState;
        secondBatteryLeft = G.BatteryLeft;
        phase = Phase::Leaving;
        return pilot.Type("Esc");
      case Phase::Leaving:
        break;
    }
    return pilot.Next();
  });

  // The win's texts as they come up, before the question overwrites the first.
  std::string congratulations;
  int congratulationsColour = 0;
  host().SetTimeHook([&](double, double) {
    if (phase != Phase::Playing || G.RobotState != kRobotOn || !congratulations.empty()) return;
    if (screen::ReadText(ega(), 25, 46, 17) != " CONGRATULATIONS!") return;
    congratulations = screen::ReadText(ega(), 25, 46, 17);
    congratulationsColour = screen::TextColour(ega(), 25, 46, 17);
  });

  const Machine::Ending ending = RunWholeProgram();
  host().SetTimeHook(nullptr);
  EXPECT_EQ(ending, (Machine::Ending{0, EndedBy::EndProgram}));
  ASSERT_TRUE(end.seen) << pilot.Progress();
  ASSERT_FALSE(pilot.Rounds().empty());

  // The won round and its score: every battery left in the stock, both rows, plus the charge.
  EXPECT_EQ(end.robotState, kRobotOn);
  EXPECT_EQ(end.partsFitted, 8);
  EXPECT_EQ(end.score, static_cast<float>(end.stock * 100 + end.charge));
  EXPECT_LT(end.stock, 20);
  // The round needed batteries from the stock, a repair and the lifts.
  const std::string& script = pilot.Keys();
  auto typed = [&script](const std::string& key) {
    return script.find("\n" + key + "\n") != std::string::npos;
  };
  EXPECT_GT(pilot.Rounds()[0].batteries, 0);
  EXPECT_TRUE(typed("H") || typed("R"));
  EXPECT_TRUE(typed("A") || typed("C") || typed("G"));

  EXPECT_EQ(congratulations, " CONGRATULATIONS!");
  EXPECT_EQ(congratulationsColour, 13);
  EXPECT_EQ(end.youWin, "  You Win!   Your Robot works! ");
  EXPECT_EQ(end.youWinColour, 13);
  char scoreText[40];
  std::snprintf(scoreText, sizeof scoreText, "[ Score:  %d ]", static_cast<int>(end.score));
  EXPECT_EQ(end.scoreLine.substr(0, std::string(scoreText).size()), scoreText);
  EXPECT_EQ(end.scoreColour, 13);
  EXPECT_EQ(end.buildAnother, " Build another (Y/n)?   ");
  EXPECT_EQ(end.buildAnotherColour, 15);

  // "y": a new round, nothing fitted, a full stock, the charge carried over plus a battery.
  EXPECT_EQ(secondFitted, 0);
  EXPECT_EQ(secondRobotState, kRobotIncomplete);
  EXPECT_EQ(secondBatteryLeft, 10);
  // When the won round's last pass ran the Rover's tick, MoveCause is "c" and the next
  // opening's car and lift moves are free: exactly the charge left plus one battery. After
  // a pass without the tick the opening pays at least the car's climb to the top floor,
  // and the battery's worth is the least a round starts with.
  EXPECT_GT(end.charge, 0);
  if (end.moveCause == kRoverTick) {
    EXPECT_EQ(secondCharge, end.charge + 100);
  } else {
    EXPECT_EQ(end.moveCause, kPlayerPass);
    EXPECT_GE(secondCharge, 100);
    EXPECT_LE(secondCharge,
              std::max(charge::kBattery, end.charge + charge::kBattery - 9 * charge::kCarFloor));
  }

  // The same keys as a plain script through the simulator: the same run, to the last field.
  const std::string dir = ScratchDir();
  std::ofstream(dir + "/won.keys") << script;
  const std::string finalState = GameStateJson(G);
  // The question stands from the empty poll that asked for its answer: half a poll earlier.
  char at[32];
  std::snprintf(at, sizeof at, "%.4f", end.atSeconds - 0.0005);
  // BOTLAB_WON_KEYS=FILE keeps the script, and the second the end screen shows, for the
  // screenshot in the docs.
  if (const char* keep = std::getenv("BOTLAB_WON_KEYS")) {
    std::ofstream(keep) << "# won round, seed " << kSeed << ", end screen at " << at << " s\n"
                        << script;
  }
  ASSERT_EQ(RunSim({"--seed", std::to_string(kSeed), "--data", BuiltDataDir(), "--keys",
                    dir + "/won.keys", "--state", dir + "/state.json", "--shot",
                    std::string(at) + ":" + dir + "/end.png"}),
            0);
  const std::string replayed = ReadFile(dir + "/state.json");
  const std::string body = finalState.substr(0, finalState.find_last_not_of(" \n}") + 1);
  const std::string prefix = replayed.substr(0, body.size());
  if (prefix != body) {
    std::size_t first = 0;
    while (first < body.size() && first < prefix.size() && body[first] == prefix[first]) ++first;
    const std::size_t from = first > 80 ? first - 80 : 0;
    ADD_FAILURE() << "the replay's state differs:\n  ran:      " << body.substr(from, 160)
                  << "\n  replayed: " << prefix.substr(from, 160);
  }
  EXPECT_NE(replayed.find("\"EndedBy\": \"EndProgram\""), std::string::npos);
  // And the replay's end screen is the one the autopilot's run showed.
  int width = 0, height = 0;
  std::vector<std::uint8_t> shot;
  ASSERT_TRUE(ReadPng(dir + "/end.png", width, height, shot));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 350);
  EXPECT_TRUE(shot == end.picture) << "the replay's end screen differs";
}

}  // namespace
