// The keys of the host keyboard as the keystrokes the game reads: the one table both the
// window and the browser type through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/Keystrokes.h"
#include "platform/KeyCodes.h"

namespace {

// Builds key presses with chained helpers and checks one table of them against KeystrokeFor, row
// by row. Press makes the bare key, the modifier helpers each switch on one flag, and Ext supplies
// the expected value for keys that have no character of their own. Nothing is shared between rows,
// so their order doesn't matter and a new key needs only a new row.
std::string Ext(int scanCode) { return keys::ExtendedKeystroke(scanCode); }

// The character matters for Letter and Text rows; keys named by their position, such as the
// arrows, leave it at 0. The modifier flags keep KeyPress's own defaults until a helper below sets
// them.
KeyPress Press(HostKey key, char32_t character = 0) {
  KeyPress press;
  press.key = key;
  press.character = character;
  return press;
}
// Takes the press by value and hands back the changed copy, so helpers nest in any order:
// Caps(Shift(Press(HostKey::Letter, U'n'))) carries both flags, and the two cancel out to a small
// n.
KeyPress Shift(KeyPress press) {
  press.shift = true;
  return press;
}
// With a letter, Ctrl gives its place in the alphabet whatever Shift says: a is 1, z is 26 (0x1a).
// With Text it gives nothing.
KeyPress Ctrl(KeyPress press) {
  press.ctrl = true;
  return press;
}
// Caps Lock is expected to turn the case of letters only; the digit and Tab rows keep their
// keystrokes.
KeyPress Caps(KeyPress press) {
  press.capsLock = true;
  return press;
}
// Decides between the two meanings of a keypad key: Keypad8 is Up without it and "8" with it.
KeyPress NumLock(KeyPress press) {
  press.numLock = true;
  return press;
}

struct KeyCase {
  const char* name;
  KeyPress press;
  // A std::string compares by length, so the zero byte that leads an extended keystroke counts;
  // such a value must come from Ext, since a plain literal would end at that byte. Empty means the
  // key types nothing.
  std::string keystroke;
};

TEST(KeystrokesTest, KeysTypeThePcKeystrokes) {
  // Letter rows pass the small letter and leave the case to the flags, while Text rows pass the
  // character already shifted, as '!' for Shift+1.
  const std::vector<KeyCase> cases = {
      {"a", Press(HostKey::Letter, U'a'), "a"},
      {"Shift+a", Shift(Press(HostKey::Letter, U'a')), "A"},
      {"z", Press(HostKey::Letter, U'z'), "z"},
      {"Caps Lock z", Caps(Press(HostKey::Letter, U'z')), "Z"},
      {"Caps Lock Shift+n", Caps(Shift(Press(HostKey::Letter, U'n'))), "n"},
      {"Ctrl+a", Ctrl(Press(HostKey::Letter, U'a')), "\x01"},
      {"Ctrl+Shift+z", Ctrl(Shift(Press(HostKey::Letter, U'z'))), "\x1a"},
      {"not a letter", Press(HostKey::Letter, U'{'), ""},
      {"0", Press(HostKey::Text, U'0'), "0"},
      {"7", Press(HostKey::Text, U'7'), "7"},
      {"Shift+1 as typed", Shift(Press(HostKey::Text, U'!')), "!"},
      {"Caps Lock leaves digits", Caps(Press(HostKey::Text, U'9')), "9"},
      {"space", Press(HostKey::Text, U' '), " "},
      {"é", Press(HostKey::Text, U'\u00e9'), "\x82"},
      {"€ has no byte", Press(HostKey::Text, U'\u20ac'), ""},
      {"a control code is no text", Press(HostKey::Text, U'\x7f'), ""},
      {"Ctrl+1", Ctrl(Press(HostKey::Text, U'1')), ""},
      {"Up", Press(HostKey::Up), Ext(keys::kScanUp)},
      {"Down", Press(HostKey::Down), Ext(keys::kScanDown)},
      {"Left", Press(HostKey::Left), Ext(keys::kScanLeft)},
      {"Right", Press(HostKey::Right), Ext(keys::kScanRight)},
      {"Shift+Right", Shift(Press(HostKey::Right)), Ext(keys::kScanRight)},
      {"Home", Press(HostKey::Home), Ext(keys::kScanHome)},
      {"End", Press(HostKey::End), Ext(keys::kScanEnd)},
      {"Page Up", Press(HostKey::PageUp), Ext(keys::kScanPageUp)},
      {"Page Down", Press(HostKey::PageDown), Ext(keys::kScanPageDown)},
      {"Insert", Press(HostKey::Insert), Ext(keys::kScanInsert)},
      {"Delete", Press(HostKey::Delete), Ext(keys::kScanDelete)},
      {"F1", Press(HostKey::F1), Ext(keys::kScanF1)},
      {"F10", Press(HostKey::F10), Ext(keys::kScanF1 + 9)},
      {"Tab", Press(HostKey::Tab), "\t"},
      {"Shift+Tab", Shift(Press(HostKey::Tab)), Ext(keys::kScanShiftTab)},
      {"Caps Lock Tab", Caps(Press(HostKey::Tab)), "\t"},
      {"Enter", Press(HostKey::Enter), "\r"},
      {"Shift+Enter", Shift(Press(HostKey::Enter)), "\r"},
      {"keypad Enter", Press(HostKey::KeypadEnter), "\r"},
      {"Esc", Press(HostKey::Escape), "\x1b"},
      {"Ctrl+Esc", Ctrl(Press(HostKey::Escape)), "\x1b"},
      {"Backspace", Press(HostKey::Backspace), "\b"},
      {"keypad 8", Press(HostKey::Keypad8), Ext(keys::kScanUp)},
      {"keypad 2", Press(HostKey::Keypad2), Ext(keys::kScanDown)},
      {"keypad 4", Press(HostKey::Keypad4), Ext(keys::kScanLeft)},
      {"keypad 6", Press(HostKey::Keypad6), Ext(keys::kScanRight)},
      {"keypad 7", Press(HostKey::Keypad7), Ext(keys::kScanHome)},
      {"keypad 1", Press(HostKey::Keypad1), Ext(keys::kScanEnd)},
      {"keypad 9", Press(HostKey::Keypad9), Ext(keys::kScanPageUp)},
      {"keypad 3", Press(HostKey::Keypad3), Ext(keys::kScanPageDown)},
      {"keypad 0", Press(HostKey::Keypad0), Ext(keys::kScanInsert)},
      {"keypad .", Press(HostKey::KeypadPeriod), Ext(keys::kScanDelete)},
      {"keypad 5 is no cursor key", Press(HostKey::Keypad5), ""},
      {"Num Lock keypad 8", NumLock(Press(HostKey::Keypad8)), "8"},
      {"Num Lock keypad 5", NumLock(Press(HostKey::Keypad5)), "5"},
      {"Num Lock keypad 0", NumLock(Press(HostKey::Keypad0)), "0"},
      {"Num Lock keypad .", NumLock(Press(HostKey::KeypadPeriod)), "."},
      {"Num Lock leaves the arrows", NumLock(Press(HostKey::Up)), Ext(keys::kScanUp)},
      {"a key that types nothing", Press(HostKey::None), ""},
  };
  // EXPECT lets the loop go on after a mismatch, so one run names every failing row.
  for (const KeyCase& c : cases) EXPECT_EQ(KeystrokeFor(c.press), c.keystroke) << c.name;
}

}  // namespace
