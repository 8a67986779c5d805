#include "hosts/Keystrokes.h"

#include <array>

#include "platform/Cp437.h"
#include "platform/KeyCodes.h"

namespace {

// A named key: the byte it types, or else the scan code of its extended keystroke; with
// Shift, the scan code it types instead (Shift+Tab). Keypad keys type their character with
// Num Lock on and act as the cursor block with it off, as on the PC.
struct NamedKey {
  HostKey key;
  char byte;  // 0: the key is extended
  int scanCode;
  int shiftScanCode;  // 0: Shift changes nothing
};

using namespace keys;

constexpr std::array kNamedKeys = {
    NamedKey{HostKey::Enter, kEnterChar, 0, 0},
    NamedKey{HostKey::KeypadEnter, kEnterChar, 0, 0},
    NamedKey{HostKey::Escape, kEscChar, 0, 0},
    NamedKey{HostKey::Tab, kTabChar, 0, kScanShiftTab},
    NamedKey{HostKey::Backspace, kBackspaceChar, 0, 0},
    NamedKey{HostKey::Up, 0, kScanUp, 0},
    NamedKey{HostKey::Down, 0, kScanDown, 0},
    NamedKey{HostKey::Left, 0, kScanLeft, 0},
    NamedKey{HostKey::Right, 0, kScanRight, 0},
    NamedKey{HostKey::Home, 0, kScanHome, 0},
    NamedKey{HostKey::End, 0, kScanEnd, 0},
    NamedKey{HostKey::PageUp, 0, kScanPageUp, 0},
    NamedKey{HostKey::PageDown, 0, kScanPageDown, 0},
    NamedKey{HostKey::Insert, 0, kScanInsert, 0},
    NamedKey{HostKey::Delete, 0, kScanDelete, 0},
    NamedKey{HostKey::F1, 0, kScanF1, 0},
    NamedKey{HostKey::F2, 0, kScanF1 + 1, 0},
    NamedKey{HostKey::F3, 0, kScanF1 + 2, 0},
    NamedKey{HostKey::F4, 0, kScanF1 + 3, 0},
    NamedKey{HostKey::F5, 0, kScanF1 + 4, 0},
    NamedKey{HostKey::F6, 0, kScanF1 + 5, 0},
    NamedKey{HostKey::F7, 0, kScanF1 + 6, 0},
    NamedKey{HostKey::F8, 0, kScanF1 + 7, 0},
    NamedKey{HostKey::F9, 0, kScanF1 + 8, 0},
    NamedKey{HostKey::F10, 0, kScanF1 + 9, 0},
};

struct KeypadKey {
  HostKey key;
  char digit;    // with Num Lock
  int scanCode;  // without: the cursor key it doubles as, 0 for none
};

constexpr std::array kKeypadKeys = {
    KeypadKey{HostKey::Keypad7, '7', kScanHome},
    KeypadKey{HostKey::Keypad8, '8', kScanUp},
    KeypadKey{HostKey::Keypad9, '9', kScanPageUp},
    KeypadKey{HostKey::Keypad4, '4', kScanLeft},
    KeypadKey{HostKey::Keypad5, '5', 0},
    KeypadKey{HostKey::Keypad6, '6', kScanRight},
    KeypadKey{HostKey::Keypad1, '1', kScanEnd},
    KeypadKey{HostKey::Keypad2, '2', kScanDown},
    KeypadKey{HostKey::Keypad3, '3', kScanPageDown},
    KeypadKey{HostKey::Keypad0, '0', kScanInsert},
    KeypadKey{HostKey::KeypadPeriod, '.', kScanDelete},
};

std::string Byte(int byte) { return std::string(1, static_cast<char>(byte)); }

}  // namespace

std::string KeystrokeFor(const KeyPress& press) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key != press.key) continue;
    if (press.shift && named.shiftScanCode != 0)
      return keys::ExtendedKeystroke(named.shiftScanCode);
    return named.byte != 0 ? Byte(named.byte) : keys::ExtendedKeystroke(named.scanCode);
  }
  for (const KeypadKey& pad : kKeypadKeys) {
    if (pad.key != press.key) continue;
    if (press.numLock) return Byte(pad.digit);
    return pad.scanCode != 0 ? ExtendedKeystroke(pad.scanCode) : std::string();
  }
  if (press.key == HostKey::Letter) {
    if (press.character < U'a' || press.character > U'z') return {};
    const int index = static_cast<int>(press.character - U'a');
    if (press.ctrl) return Byte(1 + index);  // Ctrl+A is 1, Ctrl+Z 26
    // Caps Lock turns letters to capitals, and Shift turns them back.
    return Byte((press.shift != press.capsLock ? 'A' : 'a') + index);
  }
  if (press.key == HostKey::Text && !press.ctrl) {
    const int byte = UnicodeToCp437(press.character);  // none for control codes
    return byte < 0 ? std::string() : Byte(byte);
  }
  return {};
}
