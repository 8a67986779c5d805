// The browser's description of a key going down (KeyboardEvent.code, .key and the modifier
// flags), in the terms of the shared keystroke table. Plain code, no browser in it.
#pragma once

#include <string_view>

#include "hosts/Keystrokes.h"

struct DomKey {
  std::string_view code;  // the key's place on the keyboard: "KeyA", "ArrowUp", "Numpad7"
  std::string_view key;   // what it means with the layout and modifiers: "a", "A", "Home"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

KeyPress DomKeyPress(const DomKey& dom);
