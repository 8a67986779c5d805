// What a key pressed on the host types into the PC's keyboard buffer.
//
// Each host describes a key going down in these host-neutral terms (one short adapter per
// host: SDL scancodes and keycodes, DOM KeyboardEvent.code and .key), and this one table turns
// it into the BIOS keystroke the game reads: one code page 437 byte for a character or a
// control key, NUL + scan code for an extended key.
#pragma once

#include <cstdint>
#include <string>

enum class HostKey : std::uint8_t {
  None,    // a key that types nothing by itself (a modifier, or one the host handles)
  Letter,  // a letter key: `character` is the letter it bears, 'a'-'z'
  Text,    // any other key that types a character: `character` is what it typed
  Enter,
  Escape,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPeriod,
  KeypadEnter,
};

struct KeyPress {
  HostKey key = HostKey::None;
  char32_t character = 0;  // for Letter and Text
  bool shift = false;
  bool ctrl = false;
  bool capsLock = false;
  bool numLock = false;
};

// The PC's typematic defaults, for a key held down: the first repeat after about half a
// second, then about ten a second for as long as the key is held.
constexpr double kTypematicDelaySeconds = 0.5;
constexpr double kTypematicIntervalSeconds = 0.1;

// The keystroke for a key going down, or empty when it types nothing.
std::string KeystrokeFor(const KeyPress& press);
