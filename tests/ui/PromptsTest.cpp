// The yes/no prompt, the flashing message and the row blanker, checked on the text display.
#include <string>
#include <vector>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "support/CaseNames.h"
#include "support/Headless.h"
#include "ui/Ui.h"

namespace {

class PromptTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDisplay(Display::Text, 0, 0);
    SetColour(7, 0);
    ClearScreen();
  }
  std::string Cells(int row, int col, int count) {
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(ega().TextChar(row, c));
    return s;
  }
  int Fg(int row, int col) { return ega().TextAttr(row, col) & 15; }
  int Bg(int row, int col) { return (ega().TextAttr(row, col) >> 4) & 15; }
};

// ---- AskYesNo -------------------------------------------------------------------------------

struct SuffixCase {
  const char* name;
  std::string answerIn;
  std::string suffix;
};

class AskYesNoSuffixTest : public PromptTest, public ::testing::WithParamInterface<SuffixCase> {};

TEST_P(AskYesNoSuffixTest, OnlyExactlyNMakesNoTheDefault) {
  MoveCursor(5, 10);
  PrintText("Question");
  host().SetKeyScript("y");
  std::string answer = GetParam().answerIn;
  int keyChar = 0, keyCode = 0;
  AskYesNo(answer, keyChar, keyCode);
  // The suffix follows the question; "Y" is echoed on its second trailing blank.
  std::string expected = GetParam().suffix;
  expected[expected.size() - 2] = 'Y';
  EXPECT_EQ(Cells(5, 18, 10), expected);
}

INSTANTIATE_TEST_SUITE_P(Defaults, AskYesNoSuffixTest,
                         ::testing::Values(SuffixCase{"N", "N", " (y/N)?   "},
                                           SuffixCase{"LowerN", "n", " (Y/n)?   "},
                                           SuffixCase{"Empty", "", " (Y/n)?   "},
                                           SuffixCase{"Y", "Y", " (Y/n)?   "},
                                           SuffixCase{"Underscore", "_", " (Y/n)?   "},
                                           SuffixCase{"NN", "NN", " (Y/n)?   "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  const char* script;
  int keyCharIn;
  std::string answer;
  int keyCode;
  char echoed;  // what stands on the second trailing blank afterwards
};

class AskYesNoAnswerTest : public PromptTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AskYesNoAnswerTest, AnswerCodeAndEcho) {
  const AnswerCase& c = GetParam();
  MoveCursor(25, 46);
  PrintText(" Build another");
  host().SetKeyScript(c.script);
  std::string answer;
  int keyChar = c.keyCharIn, keyCode = 0;
  AskYesNo(answer, keyChar, keyCode);
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(keyCode, c.keyCode);
  EXPECT_EQ(Cells(25, 46 + 14 + 8, 1)[0], c.echoed);
  EXPECT_TRUE(ega().CursorShown());
  EXPECT_TRUE(host().ScriptFinished());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AskYesNoAnswerTest,
    ::testing::Values(
        // Other keys are ignored; a typed letter is echoed in upper case.
        AnswerCase{"QThenY", "q y", 0, "Y", 121, 'Y'}, AnswerCase{"UpperN", "N", 0, "N", 78, 'N'},
        AnswerCase{"LowerN", "n", 0, "N", 110, 'N'},
        AnswerCase{"ArrowsAndDigitsIgnored", "Up 7 Tab Space x Y", 0, "Y", 89, 'Y'},
        // Enter and Esc echo nothing; Enter leaves what the empty polls put in KeyChar.
        AnswerCase{"EnterAfterWaiting", "+0.5 Enter", 0, "_", 13, ' '},
        AnswerCase{"Esc", "Esc", 0, "\x1b", 27, ' '}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter already waiting at the very first poll: KeyChar is still the caller's.
TEST_F(PromptTest, EnterWaitingAtTheFirstPollAnswersWithTheCallersChar) {
  PushKeystroke("\r");
  std::string answer;
  int keyChar = 65, keyCode = 0;
  AskYesNo(answer, keyChar, keyCode);
  EXPECT_EQ(answer, "A");
  EXPECT_EQ(keyCode, 13);
}

TEST_F(PromptTest, AskYesNoLeavesTheCursorOnTheSecondTrailingBlank) {
  MoveCursor(23, 2);
  PrintText("Do you want sound");
  host().SetKeyScript("Enter");
  std::string answer;
  int keyChar = 0, keyCode = 0;
  AskYesNo(answer, keyChar, keyCode);
  EXPECT_EQ(ega().CursorRow(), 23);
  EXPECT_EQ(ega().CursorColumn(), 2 + 17 + 8);
}

// ---- FlashMessage ---------------------------------------------------------------------------

const std::string kDisplayError = "< Display mode not supported! >";

TEST_F(PromptTest, FlashMessageWritesTheDefaultWidthAndTheCutTextBack) {
  PushKeystroke("x");
  int width = 0;
  std::string text(100, 'm');
  int keyChar = 0;
  FlashMessage(width, text, 10, keyChar, 0);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(text, std::string(78, 'm'));
  // 78 characters between two blanks fill the row from column 1.
  EXPECT_EQ(Cells(10, 1, 80), " " + text + " ");
}

struct CentreCase {
  int width;
  int length;
  int column;  // where the leading blank goes: (width - length) / 2, halves to even
};

class FlashCentreTest : public PromptTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(FlashCentreTest, CentresWithHalvesToEven) {
  const CentreCase& c = GetParam();
  PushKeystroke("x");
  int width = c.width;
  std::string text(static_cast<std::size_t>(c.length), 'm');
  int keyChar = 0;
  FlashMessage(width, text, 12, keyChar, 0);
  EXPECT_EQ(Cells(12, c.column, c.length + 2), " " + text + " ");
  if (c.column > 1) {
    EXPECT_NE(Bg(12, c.column - 1), 5);
  }
  EXPECT_EQ(Bg(12, c.column), 5);
}

INSTANTIATE_TEST_SUITE_P(Columns, FlashCentreTest,
                         ::testing::Values(CentreCase{80, 31, 24}, CentreCase{80, 30, 25},
                                           CentreCase{80, 29, 26}, CentreCase{80, 33, 24},
                                           CentreCase{80, 78, 1}, CentreCase{40, 5, 18},
                                           CentreCase{40, 7, 16}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return "Width" + casenames::Number(p.width) + "_Length" +
                                  casenames::Number(p.length);
                         });

// With no key the message shows four times with three blank phases between, and stays.
TEST_F(PromptTest, FlashMessageWithoutAKeyShowsFourTimes) {
  SetColour(7, 1);
  MoveCursor(3, 7, 1);
  bool shown = false;
  int showings = 0;
  std::vector<double> shownAt;
  host().SetTimeHook([&](double before, double) {
    const bool now = ega().TextChar(23, 25) == '<';
    if (now && !shown) {
      ++showings;
      shownAt.push_back(before);
    }
    shown = now;
  });
  int width = 80;
  std::string text = kDisplayError;
  int keyChar = 0;
  FlashMessage(width, text, 23, keyChar, 2);
  host().SetTimeHook(nullptr);

  ASSERT_EQ(showings, 4);
  // Each showing but the last lasts 0.75 s (14 ticks) and is followed by 0.1 s of blank
  // row (2 ticks); the first tick of each wait may be cut short.
  constexpr double kTick = 1.0 / kTicksPerSecond;
  for (int i = 1; i < 4; ++i) {
    const double gap =
        shownAt[static_cast<std::size_t>(i)] - shownAt[static_cast<std::size_t>(i - 1)];
    EXPECT_GT(gap, 14 * kTick) << i;
    EXPECT_LE(gap, 16 * kTick + 0.01) << i;
  }
  EXPECT_EQ(Cells(23, 24, 33), " " + kDisplayError + " ");
  for (int col : {25, 55}) {
    EXPECT_EQ(Fg(23, col), 14);
    EXPECT_EQ(Bg(23, col), 5);
  }
  // The blank phases painted the whole row in the message's background 5.
  EXPECT_EQ(Bg(23, 1), 5);
  EXPECT_EQ(Fg(23, 1), 10);
  EXPECT_EQ(Bg(23, 80), 5);
  // The cursor goes back where it was, hidden; the warning sounded.
  EXPECT_EQ(ega().CursorRow(), 3);
  EXPECT_EQ(ega().CursorColumn(), 7);
  EXPECT_FALSE(ega().CursorShown());
  EXPECT_FALSE(tones().Events().empty());
  EXPECT_EQ(keyChar, 95);
}

// A key already waiting: one showing, the key is taken, no pause follows; the first blanking
// used the background in force on entry.
TEST_F(PromptTest, FlashMessageWithAKeyWaitingShowsOnce) {
  SetColour(7, 1);
  PushKeystroke("q");
  int width = 80;
  std::string text = kDisplayError;
  int keyChar = 0;
  const double start = host().Elapsed();
  FlashMessage(width, text, 23, keyChar, 0);
  EXPECT_LT(host().Elapsed() - start, 0.01);
  EXPECT_TRUE(KeyboardBufferEmpty());
  EXPECT_EQ(keyChar, 81);
  EXPECT_EQ(Cells(23, 24, 33), " " + kDisplayError + " ");
  EXPECT_EQ(Bg(23, 1), 1);
  EXPECT_EQ(Fg(23, 1), 10);
  EXPECT_EQ(ega().Foreground(), 14);
  EXPECT_EQ(ega().Background(), 5);
  EXPECT_TRUE(tones().Events().empty());
}

// ---- ClearToColumn --------------------------------------------------------------------------

struct ClearCase {
  const char* name;
  int cursorCol;
  int lastColumn;
  double colour;
  int blanked;  // cells blanked from the cursor on
  int fg;       // their foreground afterwards
};

class ClearToColumnTest : public PromptTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearToColumnTest, BlanksToTheColumnAndKeepsTheCursor) {
  const ClearCase& c = GetParam();
  SetColour(3, 2);
  MoveCursor(7, 1, 1);
  PrintText(std::string(80, 'x'));
  SetColour(4);  // background 2 stays in force
  MoveCursor(7, c.cursorCol, 1);
  ClearToColumn(c.lastColumn, c.colour);
  EXPECT_EQ(ega().CursorRow(), 7);
  EXPECT_EQ(ega().CursorColumn(), c.cursorCol);
  EXPECT_TRUE(ega().CursorShown());
  const std::string row = Cells(7, 1, 80);
  const std::string expected =
      std::string(static_cast<std::size_t>(c.cursorCol - 1), 'x') +
      std::string(static_cast<std::size_t>(c.blanked), ' ') +
      std::string(static_cast<std::size_t>(81 - c.cursorCol - c.blanked), 'x');
  EXPECT_EQ(row, expected);
  if (c.blanked > 0) {
    EXPECT_EQ(Fg(7, c.cursorCol), c.fg);
    EXPECT_EQ(Bg(7, c.cursorCol), 2);
    EXPECT_EQ(Fg(7, c.cursorCol + c.blanked - 1), c.fg);
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, ClearToColumnTest,
                         ::testing::Values(ClearCase{"ToTheEnd", 1, 80, 10, 80, 10},
                                           ClearCase{"Middle", 20, 30, 12, 11, 12},
                                           ClearCase{"SameColumnPrintsNothing", 30, 30, 12, 0, 0},
                                           ClearCase{"LeftOfCursorPrintsNothing", 30, 10, 12, 0, 0},
                                           ClearCase{"HalfRoundsToEvenDown", 5, 6, 10.5, 2, 10},
                                           ClearCase{"HalfRoundsToEvenUp", 5, 6, 11.5, 2, 12},
                                           ClearCase{"NearestRounding", 5, 6, 8.6, 2, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
