// Keyboard reading: how one keystroke becomes KeyText, KeyCode, KeyChar and KeyDigit, and
// how ReadLastKey keeps only the newest key.
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/KeyCodes.h"
#include "support/Headless.h"
#include "ui/Ui.h"

namespace {

// What the caller's variables hold before the poll, so "left as it was" shows.
constexpr int kCharBefore = 33;
// Differs from the 7, 0 and 9 pressed in the single-key cases and from the 0 of an empty poll, so
// an untouched KeyDigit cannot pass for a written one.
constexpr int kDigitBefore = 4;

struct ReadKeyCase {
  const char* name;
  // An extended key is two bytes, NUL first, so its case builds the string with an explicit length
  // of 2; a plain literal would end at the NUL and mean no key.
  std::string keystroke;  // "" for no key waiting
  // For an extended key only the second byte is expected: NUL and "H" read back as "H", and the
  // code alone tells the arrow from a typed H.
  std::string text;
  int code;
  // Letters a to z are raised, so 97 becomes 65, while the neighbours 96 and 123 stay as they are.
  // Codes 9, 13 and 26 and the extended keys leave the earlier value; 27 is the lowest code here
  // that replaces it.
  int keyChar;
  int digit;
};

class ReadKeyTest : public HeadlessTest, public ::testing::WithParamInterface<ReadKeyCase> {};

TEST_P(ReadKeyTest, TurnsOneKeystrokeIntoTheFourValues) {
  const ReadKeyCase& c = GetParam();
  PushKeystroke(c.keystroke);
  // Text and code start with values that no case expects, so both must be written on every poll,
  // even an empty one, which gives "" and 0.
  std::string text = "stale";
  int code = -1;
  int keyChar = kCharBefore;
  int digit = kDigitBefore;
  ReadKey(text, code, keyChar, digit);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(keyChar, c.keyChar);
  EXPECT_EQ(digit, c.digit);
  // One call must take the whole keystroke; a second byte left behind by an extended key would
  // show here.
  EXPECT_TRUE(KeyboardBufferEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyTest,
    ::testing::Values(
        ReadKeyCase{"NoKey", "", "", 0, 95, 0},
        ReadKeyCase{"LowerLetterRaised", "a", "a", 97, 65, kDigitBefore},
        ReadKeyCase{"UpperLetter", "A", "A", 65, 65, kDigitBefore},
        ReadKeyCase{"LowerZ", "z", "z", 122, 90, kDigitBefore},
        ReadKeyCase{"BacktickNotALetter", "`", "`", 96, 96, kDigitBefore},
        ReadKeyCase{"BraceKeepsCode", "{", "{", 123, 123, kDigitBefore},
        ReadKeyCase{"AboveAscii", "\x82", "\x82", 130, 130, kDigitBefore},
        ReadKeyCase{"TopByte", "\xff", "\xff", 255, 255, kDigitBefore},
        ReadKeyCase{"Digit7", "7", "7", 55, 55, 7}, ReadKeyCase{"Digit0", "0", "0", 48, 48, 0},
        ReadKeyCase{"Digit9", "9", "9", 57, 57, 9},
        ReadKeyCase{"EnterLeavesChar", "\r", "\r", keys::kEnter, kCharBefore, kDigitBefore},
        ReadKeyCase{"TabLeavesChar", "\t", "\t", keys::kTab, kCharBefore, kDigitBefore},
        ReadKeyCase{"CtrlZLeavesChar", "\x1a", "\x1a", 26, kCharBefore, kDigitBefore},
        ReadKeyCase{"EscSetsChar", "\x1b", "\x1b", keys::kEsc, keys::kEsc, kDigitBefore},
        ReadKeyCase{"Space", " ", " ", 32, 32, kDigitBefore},
        ReadKeyCase{"UpArrow", std::string("\0H", 2), "H", keys::kUp, kCharBefore, kDigitBefore},
        ReadKeyCase{"DownArrow", std::string("\0P", 2), "P", keys::kDown, kCharBefore,
                    kDigitBefore},
        ReadKeyCase{"LeftArrow", std::string("\0K", 2), "K", keys::kLeft, kCharBefore,
                    kDigitBefore},
        ReadKeyCase{"RightArrow", std::string("\0M", 2), "M", keys::kRight, kCharBefore,
                    kDigitBefore},
        ReadKeyCase{"ShiftTab", std::string("\0\x0f", 2), "\x0f", keys::kShiftTab, kCharBefore,
                    kDigitBefore}),
    [](const auto& info) { return std::string(info.param.name); });

using ReadKeySequenceTest = HeadlessTest;

// A prompt polling in a loop finds 95 in KeyChar when Enter finally arrives.
TEST_F(ReadKeySequenceTest, EnterAfterAnEmptyPollFindsTheUnderscore) {
  std::string text;
  // 89 is neither the 95 of an empty poll nor the 13 of Enter, so the final check shows which call
  // wrote KeyChar last.
  int code = 0, keyChar = 89, digit = 0;
  // Nothing is waiting yet, so this poll puts 95 in KeyChar. The Enter read below changes the code
  // but not KeyChar, and the 95 survives.
  ReadKey(text, code, keyChar, digit);
  PushKeystroke("\r");
  ReadKey(text, code, keyChar, digit);
  EXPECT_EQ(code, keys::kEnter);
  EXPECT_EQ(keyChar, 95);
}

struct LastKeyCase {
  const char* name;
  // Oldest key first; the last entry is the one whose text and code must come back.
  std::vector<std::string> waiting;
  std::string text;
  int code;
  int keyChar;
  // Comes from the last digit in the queue, which need not be the last key: "3" then Enter gives
  // 3, and with no digit queued the caller's value stays.
  int digit;
};

class ReadLastKeyTest : public HeadlessTest, public ::testing::WithParamInterface<LastKeyCase> {};

// The expected values are those of reading the keys one after another into the same variables, so
// a key that leaves KeyChar or KeyDigit alone passes on what an earlier key put there.
TEST_P(ReadLastKeyTest, KeepsOnlyTheNewestKeyAndEmptiesTheBuffer) {
  const LastKeyCase& c = GetParam();
  for (const std::string& key : c.waiting) PushKeystroke(key);
  std::string text = "stale";
  int code = -1, keyChar = kCharBefore, digit = kDigitBefore;
  ReadLastKey(text, code, keyChar, digit);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(keyChar, c.keyChar);
  EXPECT_EQ(digit, c.digit);
  EXPECT_TRUE(KeyboardBufferEmpty());
}

// In FullBuffer the newest key "e" gives 101, raised to 69 for KeyChar. Its digit 0 is the "0"
// pressed after "9", not a reset, since the letters that follow leave KeyDigit alone.
INSTANTIATE_TEST_SUITE_P(
    Buffers, ReadLastKeyTest,
    ::testing::Values(
        // Nothing waiting: zeros everywhere, not the 95 of a plain empty poll.
        LastKeyCase{"Nothing", {}, "", 0, 0, 0},
        LastKeyCase{"OneLetter", {"q"}, "q", 113, 81, kDigitBefore},
        // KeyChar stays as "y" left it; the digit as "5" left it.
        LastKeyCase{
            "ArrowAfterLetters", {"5", "x", "y", std::string("\0M", 2)}, "M", keys::kRight, 89, 5},
        LastKeyCase{"EnterAfterDigit", {"3", "\r"}, "\r", keys::kEnter, 51, 3},
        LastKeyCase{"FullBuffer",
                    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "a", "b", "c", "d", "e"},
                    "e",
                    101,
                    69,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
