// The keyboard's codes, shared by the hosts that fill the keyboard buffer and the game that
// reads it. A key that types a character arrives as that code page 437 byte; a key that types
// none (an arrow, Shift+Tab, a function key) arrives as NUL and its scan code, and the game
// reads it as 255 + the scan code.
#pragma once

#include <string>

namespace keys {

// Character keys, as their bytes.
constexpr char kBackspaceChar = '\b';
constexpr char kTabChar = '\t';
constexpr char kEnterChar = '\r';
constexpr char kEscChar = '\x1b';

// Scan codes of the keys that type no character.
constexpr int kScanShiftTab = 15;
constexpr int kScanF1 = 59;  // F1-F10 follow one another
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;

// The keystroke a host puts in the buffer for a key that types no character.
inline std::string ExtendedKeystroke(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// The codes the game compares `KeyCode` with.
constexpr int kExtendedBase = 255;
constexpr int ExtendedCode(int scanCode) { return kExtendedBase + scanCode; }

constexpr int kTab = kTabChar;
constexpr int kEnter = kEnterChar;
constexpr int kEsc = kEscChar;
constexpr int kShiftTab = ExtendedCode(kScanShiftTab);  // 270
constexpr int kUp = ExtendedCode(kScanUp);              // 327
constexpr int kLeft = ExtendedCode(kScanLeft);          // 330
constexpr int kRight = ExtendedCode(kScanRight);        // 332
constexpr int kDown = ExtendedCode(kScanDown);          // 335

}  // namespace keys
