// The numbers behind the game's key codes: every other test and the game itself use the
// names, so these are the values a key script, a host and the game's comparisons agree on.
#include <gtest/gtest.h>

#include "platform/KeyCodes.h"

namespace {

struct CodeCase {
  const char* key;
  int code, expected;
};

TEST(KeyCodes, NameTheCodesTheGameReads) {
  const CodeCase cases[] = {
      {"Esc", keys::kEsc, 27},
      {"Enter", keys::kEnter, 13},
      {"Tab", keys::kTab, 9},
      {"Shift+Tab", keys::kShiftTab, 270},
      {"Up", keys::kUp, 327},
      {"Left", keys::kLeft, 330},
      {"Right", keys::kRight, 332},
      {"Down", keys::kDown, 335},
      {"F1", keys::ExtendedCode(keys::kScanF1), 314},
      {"Delete", keys::ExtendedCode(keys::kScanDelete), 338},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, c.expected) << c.key;
}

TEST(KeyCodes, ExtendedKeystrokesAreNulAndTheScanCode) {
  const struct {
    int scanCode;
    const char* expected;
  } cases[] = {{keys::kScanUp, "\0H"}, {keys::kScanShiftTab, "\0\x0f"}, {keys::kScanDelete, "\0S"}};
  for (const auto& c : cases)
    EXPECT_EQ(keys::ExtendedKeystroke(c.scanCode), std::string(c.expected, 2)) << c.scanCode;
}

}  // namespace
