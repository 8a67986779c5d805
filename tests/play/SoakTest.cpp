// Soak: many rounds on many seeds with random key scripts, on the test factory and on the
// game's own play-field. Every pass must keep the round's invariant (checked by the play
// loop in Record mode) and the referee's rulebook (tests/support/Referee.h), and every round
// must end by itself. BOTLAB_SOAK_SEEDS sets the number of seeds (default 4) for long runs.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/KeyCodes.h"
#include "play/PlayFixture.h"
#include "support/Referee.h"

namespace playtest {
namespace {

int SoakSeeds() {
  const char* env = std::getenv("BOTLAB_SOAK_SEEDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 4;
}

// A random script: mostly walking, with every key the loop and the prompts know, and a tail
// that answers whatever prompt may be open and then ends the round with Esc.
std::string RandomScript(std::mt19937& random, int keys) {
  static const char* const tokens[] = {
      "Left", "Left", "Left", "Left",     "Right", "Right", "Right", "Right", "Up",   "Up",
      "Down", "0",    "1",    "2",        "3",     "4",     "5",     "6",     "7",    "8",
      "9",    "A",    "b",    "C",        "d",     "E",     "f",     "G",     "h",    "I",
      "W",    "R",    "Tab",  "ShiftTab", "+0.3",  "+1",    "x",     "Enter", "Space"};
  constexpr int kTokens = sizeof tokens / sizeof tokens[0];
  std::uniform_int_distribution<int> pick(0, kTokens - 1);
  std::string script;
  for (int k = 0; k < keys; ++k) script += std::string(tokens[pick(random)]) + " ";
  return script + "W A Esc Esc";
}

class Soak : public PlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Soak, RoundsKeepTheInvariantAndEnd) {
  const bool ownMap = GetParam();
  HeadlessConfig soak = kPlayRun;
  soak.untilSeconds = SoakSeeds() * 3 * 3600.0;  // an hour of play per round is plenty
  Restart(soak);
  std::uint64_t passes = 0;  // for the trace
  // The referee holds every pass to the rulebook; a round the test arranged (the charge it
  // sets) is taken as it stands.
  referee::Referee referee;
  play::SetPassHook([&] {
    ++passes;
    referee.Watch(G, host().ClockOrigin() + host().Elapsed(), host().Elapsed());
  });
  struct Unhook {
    ~Unhook() { play::SetPassHook(nullptr); }
  } unhook;
  for (int seed = 0; seed < SoakSeeds(); ++seed) {
    std::mt19937 random(static_cast<unsigned>(1000 + seed));
    if (ownMap) {
      StartGame(seed);
    } else {
      StartFactory();
      SeedRandom(static_cast<std::uint32_t>(seed));
    }
    referee.ProgramStarts();
    for (int round = 0; round < 3; ++round) {
      NewRound();
      if (round == 1) {
        SetCharge(2000);  // a long round that gets round the whole factory
        referee.TakeAsItStands();
      }
      try {
        Play(RandomScript(random, 150));
      } catch (const RunStopped&) {
        FAIL() << "seed " << seed << " round " << round << " did not end";
      }
      if (std::getenv("SOAK_TRACE"))
        std::fprintf(stderr, "seed %d round %d: key %d charge %d lock '%s' robot %d passes %llu\n",
                     seed, round, G.KeyCode, G.BatteryCharge,
                     std::string(Word(G.StockLock)).c_str(), G.RobotState,
                     static_cast<unsigned long long>(passes));
      const bool ended = G.KeyCode == keys::kEsc || G.BatteryCharge <= 0 ||
                         G.StockLock == kStockLocked || G.RobotState == kRobotOn;
      EXPECT_TRUE(ended) << "seed " << seed << " round " << round;
      ASSERT_EQ(play::FirstInvariantViolation(), "") << "seed " << seed << " round " << round;
      // A failed call of the machine's services is recorded by the error policy and play goes
      // on; none may happen in play.
      ASSERT_EQ(G.ErrNum, 0) << "seed " << seed << " round " << round;
      ASSERT_EQ(referee.Objection(), "") << "seed " << seed << " round " << round;
      // A key typed but not read when the round ended must not start the next one.
      host().SetKeyScript("");
      PollKey();
      ClearKeyboardBuffer();
    }
  }
  EXPECT_EQ(referee.RoundsWatched(), 3 * SoakSeeds());
  if (std::getenv("SOAK_TRACE"))
    std::fprintf(stderr, "the referee watched %d rounds\n", referee.RoundsWatched());
}

INSTANTIATE_TEST_SUITE_P(Maps, Soak, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GameMap" : "TestFactory"; });

}  // namespace
}  // namespace playtest
