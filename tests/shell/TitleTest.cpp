// The title: the words appear as the walker passes their points, the walker leaves no
// trace, the sound question's answer, and Esc at the question.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "shell/ScreenText.h"
#include "shell/Shell.h"
#include "support/Headless.h"

namespace {

// The whole program on the built data and a fixed seed, for `untilSeconds` of virtual time.
HeadlessConfig TitleRun(double untilSeconds) {
  return {.seed = 7, .dataDir = HeadlessTest::BuiltDataDir(), .untilSeconds = untilSeconds};
}
const HeadlessConfig kTitleRun = TitleRun(60);
using TitleRunTest = HeadlessWith<kTitleRun>;

// ---- The words and the walker -------------------------------------------------------------

struct Word {
  int row, col;
  std::string text;
  int colour;
  int walkerX;  // the walker's x when the word is printed
};

const std::vector<Word> kWords = {
    {8, 20, " WELCOME ", 10, 20},
    {10, 20, "   TO    ", 10, 40},
    {12, 20, " BOT-LAB ", 10, 60},
    {15, 18, "Build a Robot!", 10, 90},
    {20, 2, "BotLab    Version " BOTLAB_VERSION, 7, 200},
};

// The walker's left edge in the bottom text row, where nothing else is drawn but the frame.
int WalkerLeft(const Ega& ega) {
  for (int x = 1; x < 319; ++x) {
    for (int y = 192; y < 199; ++y) {
      if (ega.PagePixel(0, x, y) != 0) return x;
    }
  }
  return -1;
}

// The leftmost lit column of a block within rows y0..y1 (planar layout), -1 if none.
int BlockLeft(const ImageBlock& block, int y0, int y1) {
  const int width = block[0] | (block[1] << 8);
  const int height = block[2] | (block[3] << 8);
  const int rowBytes = (width + 7) / 8;
  int best = -1;
  for (int y = y0; y <= y1 && y < height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      const std::size_t at = 4 + static_cast<std::size_t>((y * 4 + plane) * rowBytes);
      for (int x = 0; x < width; ++x) {
        if ((block[at + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1) {
          if (best < 0 || x < best) best = x;
          break;
        }
      }
    }
  }
  return best;
}

TEST_F(TitleRunTest, WordsAppearAtTheirWalkerPositions) {
  // The walker moves 2 pixels per clock tick; the word printed at x is first seen at the
  // next tick, with the walker at x + 2.
  std::vector<int> firstSeenAt(kWords.size(), -1);
  host().SetTimeHook([&](double, double) {
    if (ega().CurrentDisplay() != Display::Title) return;
    const int left = WalkerLeft(ega());
    if (left < 0) return;
    // The walker's x is its left edge less the sprite's own margin in these rows.
    const int offset = BlockLeft(G.RoverSprite, 192 - 180, 198 - 180);
    ASSERT_GE(offset, 0) << "the Rover shows nothing in the bottom text row";
    for (std::size_t i = 0; i < kWords.size(); ++i) {
      const Word& w = kWords[i];
      if (firstSeenAt[i] < 0 &&
          screen::ReadText(ega(), w.row, w.col, static_cast<int>(w.text.size())) == w.text) {
        firstSeenAt[i] = left - offset;
      }
    }
  });
  RunWholeProgram();
  host().SetTimeHook(nullptr);
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    EXPECT_EQ(firstSeenAt[i], kWords[i].walkerX + 2) << kWords[i].text;
  }
}

// At the question, after the walk: the words, the frame, the robot and the question, and
// nothing of the walker, which crossed text rows 23-25 on its way.
TEST_F(TitleRunTest, TheWalkerLeavesNoTraceAndOnlyTheCreditsAreWiped) {
  RunWholeProgram();  // no key: the question waits until the time runs out
  ASSERT_EQ(ega().CurrentDisplay(), Display::Title);
  for (std::size_t i = 0; i + 1 < kWords.size(); ++i) {
    const Word& w = kWords[i];
    EXPECT_EQ(screen::ReadText(ega(), w.row, w.col, static_cast<int>(w.text.size())), w.text);
    EXPECT_EQ(screen::TextColour(ega(), w.row, w.col, static_cast<int>(w.text.size())), w.colour);
  }
  EXPECT_EQ(screen::ReadText(ega(), 23, 2, 27), "Do you want sound (Y/n)?   ");
  EXPECT_EQ(screen::TextColour(ega(), 23, 2, 27), 15);
  for (int row : {20, 21, 22, 24}) {
    EXPECT_EQ(screen::ReadText(ega(), row, 2, 25), std::string(25, ' ')) << row;
  }

  // The same screen drawn on a card of its own without any walk.
  Ega reference;
  InstallHost(&host(), &reference, &tones());
  SetDisplay(Display::Play, 0, 0);
  SetColour(10, 0);
  SetTextColumns(40);
  DrawBox(0, 0, 319, 199, 15);
  PutBlock(10, 20, G.RobotPicture, PutMode::Copy);
  SetColour(10);
  for (std::size_t i = 0; i + 1 < kWords.size(); ++i) {
    MoveCursor(kWords[i].row, kWords[i].col);
    PrintText(kWords[i].text);
  }
  SetColour(15, 0);
  MoveCursor(23, 2);
  PrintText("Do you want sound (Y/n)?   ");
  InstallHost(&host(), &ega(), &tones());

  int differences = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (ega().PagePixel(0, x, y) != reference.PagePixel(0, x, y)) ++differences;
    }
  }
  EXPECT_EQ(differences, 0);
}

// ---- The sound question ----------------------------------------------------------------------

struct SoundCase {
  const char* name;
  const char* answer;
  float soundSetting;
};

class SoundAnswerTest : public TitleRunTest, public ::testing::WithParamInterface<SoundCase> {
 protected:
  // Runs to the end of the program; returns the tone events scheduled up to the answer and
  // leaves the later ones in `after`.
  std::vector<ToneEvent> Run(const std::string& answer, std::vector<ToneEvent>& after) {
    Restart(TitleRun(600));
    // The last look at the tone log while the title is up: nothing is queued between the
    // last empty poll of the question and the answer.
    std::size_t atAnswer = 0;
    host().SetTimeHook([&](double, double) {
      if (ega().CurrentDisplay() == Display::Title) atAnswer = tones().Events().size();
    });
    host().SetKeyScript(answer + " Esc n");
    EXPECT_EQ(RunWholeProgram(), (Machine::Ending{0, EndedBy::EndProgram}));
    host().SetTimeHook(nullptr);
    const auto& events = tones().Events();
    std::vector<ToneEvent> before(events.begin(), events.begin() + static_cast<long>(atAnswer));
    after.assign(events.begin() + static_cast<long>(atAnswer), events.end());
    return before;
  }
};

bool AnySounded(const std::vector<ToneEvent>& events) {
  return std::any_of(events.begin(), events.end(), [](const ToneEvent& e) { return !e.silent; });
}

// Only "N" or "n" turns the sound off; the title tune and the replayed jingle sounded
// before the answer either way, and exactly alike.
TEST_P(SoundAnswerTest, OnlyNTurnsTheSoundOff) {
  std::vector<ToneEvent> after, afterYes;
  const std::vector<ToneEvent> before = Run(GetParam().answer, after);
  EXPECT_EQ(G.SoundSetting, GetParam().soundSetting);
  const std::vector<ToneEvent> beforeYes = Run("y", afterYes);
  ASSERT_EQ(before.size(), beforeYes.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].frequency, beforeYes[i].frequency) << i;
    EXPECT_EQ(before[i].start, beforeYes[i].start) << i;
  }
  EXPECT_TRUE(AnySounded(before));
  EXPECT_EQ(AnySounded(after), GetParam().soundSetting > 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, SoundAnswerTest,
                         ::testing::Values(SoundCase{"LowerN", "n", 0}, SoundCase{"UpperN", "N", 0},
                                           SoundCase{"Y", "Y", 2}, SoundCase{"Enter", "Enter", 2},
                                           SoundCase{"Esc", "Esc", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Esc at the question ---------------------------------------------------------------------

// Esc skips the round: a freshly set play display with nothing but the question.
TEST_F(TitleRunTest, EscShowsOnlyBuildAnother) {
  host().SetKeyScript("Esc");
  RunWholeProgram();  // the question waits until the time runs out
  ASSERT_EQ(ega().CurrentDisplay(), Display::Play);
  EXPECT_EQ(ega().DrawPage(), 0);
  EXPECT_EQ(ega().ShownPage(), 0);
  EXPECT_EQ(ega().Palette(), Ega::DefaultPalette(Display::Play));
  EXPECT_EQ(screen::ReadText(ega(), 25, 46, 24), " Build another (Y/n)?   ");
  int lit = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inQuestion = y >= 24 * 14 && x >= 45 * 8 && x < 69 * 8;
      if (!inQuestion && ega().PagePixel(0, x, y) != 0) ++lit;
    }
  }
  EXPECT_EQ(lit, 0);
}

// A yes after Esc at the title plays a round without setting up the display: it keeps the
// default palette.
TEST_F(TitleRunTest, EscThenYesPlaysInTheDefaultPalette) {
  Restart(TitleRun(120));
  bool played = false;
  host().SetTimeHook([&](double, double) {
    if (G.PlayerRow > 0) played = true;
  });
  host().SetKeyScript("Esc y");
  const EndedBy ended = RunWholeProgram().by;  // the time runs out, in the play loop
  host().SetTimeHook(nullptr);
  EXPECT_TRUE(played);
  EXPECT_EQ(ended, EndedBy::Until);
  EXPECT_EQ(ega().CurrentDisplay(), Display::Play);
  EXPECT_EQ(ega().Palette(), Ega::DefaultPalette(Display::Play));
  EXPECT_NE(G.Map(5), "");
}

}  // namespace
