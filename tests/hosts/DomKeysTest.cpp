// The browser's key events (KeyboardEvent.code and .key) as the keystrokes the game reads,
// through the page's adapter and the shared keystroke table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/Keystrokes.h"
#include "hosts/web/DomKeys.h"
#include "platform/KeyCodes.h"

namespace {

// Tables of browser key presses are put through DomKeyPress and then KeystrokeFor, and the string
// that comes out is compared with the one the row expects. Ext builds the expected value for keys
// that have no character of their own, so those rows follow the scan code constants instead of
// spelling out bytes. An empty expected string means the press types nothing. The rows share no
// state and may stand in any order.
std::string Ext(int scanCode) { return keys::ExtendedKeystroke(scanCode); }

struct DomCase {
  const char* name;
  // Filled in the order code, key, Shift, Ctrl, Alt, Meta; modifiers left out count as not held.
  // So {"KeyA", "a", false, true} is Ctrl+a.
  DomKey key;
  // A std::string because an extended keystroke starts with a zero byte (Right is "\0M"), which
  // would end a C string at once.
  std::string keystroke;
};

TEST(DomKeysTest, BrowserKeysTypeThePcKeystrokes) {
  // The case of a letter comes from the key value, not from Shift: KeyA with "A" and no Shift
  // gives "A", as under Caps Lock. Keypad rows pair one code with two values, so Numpad8 gives "8"
  // or Up.
  const std::vector<DomCase> cases = {
      {"a", {"KeyA", "a"}, "a"},
      {"Shift+a", {"KeyA", "A", true}, "A"},
      {"Caps Lock a", {"KeyA", "A"}, "A"},
      {"Caps Lock Shift+a", {"KeyA", "a", true}, "a"},
      {"a where the layout puts q", {"KeyQ", "a"}, "a"},
      {"Ctrl+a", {"KeyA", "a", false, true}, "\x01"},
      {"Alt+a is the browser's", {"KeyA", "a", false, false, true}, ""},
      {"Meta+a is the browser's", {"KeyA", "a", false, false, false, true}, ""},
      {"7", {"Digit7", "7"}, "7"},
      {"Shift+1", {"Digit1", "!", true}, "!"},
      {"space", {"Space", " "}, " "},
      {"é", {"Quote", "\xc3\xa9"}, "\x82"},
      {"a dead key types nothing", {"BracketLeft", "Dead"}, ""},
      {"Shift alone", {"ShiftLeft", "Shift", true}, ""},
      {"Caps Lock alone", {"CapsLock", "CapsLock"}, ""},
      {"Up", {"ArrowUp", "ArrowUp"}, Ext(keys::kScanUp)},
      {"Down", {"ArrowDown", "ArrowDown"}, Ext(keys::kScanDown)},
      {"Left", {"ArrowLeft", "ArrowLeft"}, Ext(keys::kScanLeft)},
      {"Right", {"ArrowRight", "ArrowRight"}, Ext(keys::kScanRight)},
      {"Tab", {"Tab", "Tab"}, "\t"},
      {"Shift+Tab", {"Tab", "Tab", true}, Ext(keys::kScanShiftTab)},
      {"Enter", {"Enter", "Enter"}, "\r"},
      {"keypad Enter", {"NumpadEnter", "Enter"}, "\r"},
      {"Esc", {"Escape", "Escape"}, "\x1b"},
      {"Backspace", {"Backspace", "Backspace"}, "\b"},
      {"F1", {"F1", "F1"}, Ext(keys::kScanF1)},
      {"F11 is the browser's", {"F11", "F11"}, ""},
      {"Num Lock keypad 8", {"Numpad8", "8"}, "8"},
      {"keypad 8 as Up", {"Numpad8", "ArrowUp"}, Ext(keys::kScanUp)},
      {"keypad 0 as Insert", {"Numpad0", "Insert"}, Ext(keys::kScanInsert)},
      {"Num Lock keypad .", {"NumpadDecimal", "."}, "."},
      {"keypad . as Delete", {"NumpadDecimal", "Delete"}, Ext(keys::kScanDelete)},
      {"keypad 5 without Num Lock", {"Numpad5", "Clear"}, ""},
      {"keypad +", {"NumpadAdd", "+"}, "+"},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide those after it.
  for (const DomCase& c : cases) EXPECT_EQ(KeystrokeFor(DomKeyPress(c.key)), c.keystroke) << c.name;
}

// Where the layout types a character the game cannot take for the key (a Cyrillic letter,
// AZERTY's unshifted digit row), the key counts by its place; elsewhere the layout's own.
TEST(DomKeysTest, KeysTheLayoutCannotNameCountByTheirPlace) {
  // The same character can go either way: \xc3\xa9 gives "2" on Digit2 but its code page 437 byte
  // \x82 on Quote. Ctrl applies after the place is taken, so \xd1\x84 on KeyA becomes a, then
  // \x01.
  const std::vector<DomCase> cases = {
      {"AZERTY & is 1", {"Digit1", "&"}, "1"},
      {"AZERTY \xc3\xa9 is 2", {"Digit2", "\xc3\xa9"}, "2"},
      {"AZERTY \xc3\xa0 is 0", {"Digit0", "\xc3\xa0"}, "0"},
      {"AZERTY Shift+& is the layout's 1", {"Digit1", "1", true}, "1"},
      {"Shift+1 stays !", {"Digit1", "!", true}, "!"},
      {"Cyrillic \xd1\x84 is a", {"KeyA", "\xd1\x84"}, "a"},
      {"Cyrillic Shift+\xd0\xa4 is A", {"KeyA", "\xd0\xa4", true}, "A"},
      {"Cyrillic \xd0\xb8 is b", {"KeyB", "\xd0\xb8"}, "b"},
      {"Cyrillic Ctrl+\xd1\x84 is Ctrl+A", {"KeyA", "\xd1\x84", false, true}, "\x01"},
      {"Greek \xce\xb1 is a, though code page 437 has it", {"KeyA", "\xce\xb1"}, "a"},
      {"AZERTY a on KeyQ stays a", {"KeyQ", "a"}, "a"},
      {"AZERTY , on KeyM stays ,", {"KeyM", ","}, ","},
      {"a dead key on a letter types nothing", {"KeyA", "Dead"}, ""},
      {"Alt+\xd1\x84 is the browser's", {"KeyA", "\xd1\x84", false, false, true}, ""},
      {"\xc3\xa9 on Quote stays \xc3\xa9", {"Quote", "\xc3\xa9"}, "\x82"},
  };
  // The row's name is needed in the message, as KeyA alone stands for several different results
  // here.
  for (const DomCase& c : cases) EXPECT_EQ(KeystrokeFor(DomKeyPress(c.key)), c.keystroke) << c.name;
}

}  // namespace
