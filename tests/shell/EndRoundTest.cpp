// The end of a round: the messages for each way a round can end, the score, the win flash
// and music, and the answer to " Build another".
#include <string>
#include <vector>

#include "platform/Ega.h"
#include "shell/RoundOutcome.h"
#include "shell/ScreenText.h"
#include "shell/Shell.h"
#include "sound/Sound.h"
#include "support/CaseNames.h"
#include "support/Headless.h"
#include "ui/Ui.h"

namespace {

struct Text {
  int row, col;
  std::string text;
  int colour;
};

struct EndCase {
  const char* name;
  RoundOutcome outcome;  // the one name for how it ended
  int charge;
  int playerRow;
  Lock stockLock;
  int partsFitted;
  RobotStage robotState;
  float score;
  std::vector<Text> shown;
  std::vector<Text> blank;  // cells that must stay empty (colour unused)
};

class EndRoundMessagesTest : public HeadlessTest, public ::testing::WithParamInterface<EndCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDisplay(Display::Play, 0, 0);
    G.SoundSetting = 0;
  }
};

TEST_P(EndRoundMessagesTest, ShowsTheMessagesOfHowTheRoundEnded) {
  const EndCase& c = GetParam();
  G.BatteryCharge = c.charge;
  G.PlayerRow = c.playerRow;
  G.StockLock = c.stockLock;
  G.PartsFitted = c.partsFitted;
  G.RobotState = c.robotState;
  G.Score = c.score;
  EXPECT_STREQ(OutcomeName(OutcomeOfRound(G)), OutcomeName(c.outcome));
  host().SetKeyScript("n");
  EXPECT_FALSE(EndRound());
  for (const Text& t : c.shown) {
    const int n = static_cast<int>(t.text.size());
    EXPECT_EQ(screen::ReadText(ega(), t.row, t.col, n), t.text) << t.row << "," << t.col;
    EXPECT_EQ(screen::TextColour(ega(), t.row, t.col, n), t.colour) << t.text;
  }
  for (const Text& t : c.blank) {
    const int n = static_cast<int>(t.text.size());
    EXPECT_EQ(screen::ReadText(ega(), t.row, t.col, n), std::string(t.text.size(), ' '))
        << t.row << "," << t.col;
  }
  EXPECT_EQ(screen::ReadText(ega(), 25, 46, 24), " Build another (Y/n)? N ");
  EXPECT_EQ(screen::TextColour(ega(), 25, 46, 24), 15);
}

const Text kBatteries{25, 4, " Your batteries have run out! ", 14};
const Text kStranded{24, 5, " You're stranded!! ", 12};
const Text kNoScore{23, 46, "                ", 0};

INSTANTIATE_TEST_SUITE_P(Endings, EndRoundMessagesTest,
                         ::testing::Values(
                             // Charge used up on the ground floor: only the battery message.
                             EndCase{"OutOfChargeOnGroundFloor",
                                     RoundOutcome::OutOfBatteries,
                                     0,
                                     23,
                                     kNotLocked,
                                     3,
                                     kRobotIncomplete,
                                     0,
                                     {kBatteries},
                                     {kStranded, kNoScore}},
                             // One floor higher the player is also stranded.
                             EndCase{"StrandedAboveGround",
                                     RoundOutcome::Stranded,
                                     -4,
                                     21,
                                     kNotLocked,
                                     0,
                                     kRobotIncomplete,
                                     -4,
                                     {kStranded, kBatteries},
                                     {kNoScore}},
                             EndCase{"LockedIn",
                                     RoundOutcome::LockedIn,
                                     55,
                                     23,
                                     kStockLocked,
                                     2,
                                     kRobotIncomplete,
                                     55,
                                     {{24, 4, " You've got yourself  ", 12},
                                      {25, 4, "     locked in the Stock Room! ", 12}},
                                     {kNoScore}},
                             // Both: the later texts overwrite the earlier ones where they meet.
                             EndCase{"StrandedAndLockedIn",
                                     RoundOutcome::LockedIn,
                                     0,
                                     21,
                                     kStockLocked,
                                     0,
                                     kRobotIncomplete,
                                     0,
                                     {{24, 4, " You've got yourself  ", 12},
                                      {25, 4, "     locked in the Stock Room! ", 12}},
                                     {}},
                             // A completed robot that was never switched on shows its score.
                             EndCase{"CompletedNotSwitched",
                                     RoundOutcome::GaveUp,
                                     77,
                                     23,
                                     kNotLocked,
                                     8,
                                     kRobotComplete,
                                     77,
                                     {{23, 46, "[ Score:  77 ]", 13}},
                                     {}},
                             // Esc with an incomplete robot: nothing but the question.
                             EndCase{
                                 "EscIncomplete",
                                 RoundOutcome::GaveUp,
                                 80,
                                 17,
                                 kNotLocked,
                                 5,
                                 kRobotIncomplete,
                                 80,
                                 {},
                                 {kNoScore,
                                  {24, 4, "                         ", 0},
                                  {25, 1, "                                             ", 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  std::string keyTextBefore;
  const char* script;
  const char* suffix;
  bool another;
};

class EndRoundAnswerTest : public HeadlessTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(EndRoundAnswerTest, YesOrEnterBuildsAnother) {
  const AnswerCase& c = GetParam();
  SetDisplay(Display::Play, 0, 0);
  G.SoundSetting = 0;
  G.BatteryCharge = 40;
  G.KeyText = c.keyTextBefore;
  host().SetKeyScript(c.script);
  EXPECT_EQ(EndRound(), c.another);
  EXPECT_EQ(screen::ReadText(ega(), 25, 60, 7), c.suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EndRoundAnswerTest,
    ::testing::Values(AnswerCase{"Y", "", "y", " (Y/n)?", true},
                      AnswerCase{"Enter", "", "Enter", " (Y/n)?", true},
                      // Enter is yes even when the suffix offers no as the default.
                      AnswerCase{"EnterUnderNoDefault", "N", "Enter", " (y/N)?", true},
                      AnswerCase{"YUnderNoDefault", "N", "Y", " (y/N)?", true},
                      AnswerCase{"N", "", "n", " (Y/n)?", false},
                      AnswerCase{"Esc", "", "Esc", " (Y/n)?", false},
                      AnswerCase{"EscUnderNoDefault", "N", "Esc", " (y/N)?", false},
                      AnswerCase{"OtherKeysIgnored", "", "x Space 5 y", " (Y/n)?", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A won round: ten flashes between the two palettes with their clangs, the congratulations,
// the fanfare and the tune, and the score of the batteries left and the charge.
class WonRoundTest : public HeadlessTest, public ::testing::WithParamInterface<float> {};

TEST_P(WonRoundTest, FlashesCongratulatesAndShowsTheScore) {
  SetDisplay(Display::Play, 0, 0);
  G.SoundSetting = GetParam();
  G.TuneLength = ReadTitleTune(G.TuneMelody, G.TuneChords);
  for (int i = 0; i < 16; ++i) {
    G.GamePalette[static_cast<std::size_t>(i)] = i;
    G.FlashPalette[static_cast<std::size_t>(i)] = 63 - i;
  }
  SetPalette(G.GamePalette);
  G.PartsFitted = 8;
  G.RobotState = kRobotOn;
  G.BatteryCharge = 137;
  G.PlayerRow = 23;
  G.Score = 1637;
  EXPECT_STREQ(OutcomeName(OutcomeOfRound(G)), "won");

  // Watch the palette and the congratulations as the clock moves.
  std::vector<int> paletteSeen;  // 0 game, 1 flash
  bool congratulated = false;
  host().SetTimeHook([&](double, double) {
    const int now = ega().Palette()[1] == G.FlashPalette[1] ? 1 : 0;
    if (paletteSeen.empty() || paletteSeen.back() != now) paletteSeen.push_back(now);
    if (screen::ReadText(ega(), 25, 46, 17) == " CONGRATULATIONS!") {
      congratulated = screen::TextColour(ega(), 25, 46, 17) == 13;
    }
  });
  host().SetKeyScript("n");
  // The pace clock was started a moment ago, as by the play loop's last pass.
  ResetPaceClock();
  PaceTick(0);
  host().Advance(0.01);
  const std::size_t tonesBefore = tones().Events().size();
  const double start = host().Elapsed();
  EXPECT_FALSE(EndRound());
  host().SetTimeHook(nullptr);

  // Game palette at first, then flash/game ten times over, ending in the game palette.
  std::vector<int> expected{0};
  for (int i = 0; i < 10; ++i) {
    expected.push_back(1);
    expected.push_back(0);
  }
  EXPECT_EQ(paletteSeen, expected);
  EXPECT_EQ(ega().Palette()[1], G.GamePalette[1]);
  EXPECT_TRUE(congratulated);
  EXPECT_EQ(screen::ReadText(ega(), 25, 4, 31), "  You Win!   Your Robot works! ");
  EXPECT_EQ(screen::TextColour(ega(), 25, 4, 31), 13);
  EXPECT_EQ(screen::ReadText(ega(), 23, 46, 16), "[ Score:  1637 ]");
  // Twenty flashes of 0.2 s, then 1 s and 3 s of pauses at least.
  EXPECT_GE(host().Elapsed() - start, 20 * 0.2 + 1.0 + 3.0 - 0.2);
  if (G.SoundSetting == 0) {
    for (std::size_t i = tonesBefore; i < tones().Events().size(); ++i) {
      EXPECT_TRUE(tones().Events()[i].silent) << i;
    }
  } else {
    EXPECT_GT(tones().Events().size(), tonesBefore + 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, WonRoundTest, ::testing::Values(2.0f, 0.0f), [](const auto& info) {
  return std::string(info.param > 0 ? "SoundOn" : "SoundOff");
});

}  // namespace
