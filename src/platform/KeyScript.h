// Key scripts: the keyboard written as text, which the simulator's --keys files, the tests
// and the key sources (the autopilot) speak. KeyFeed (src/hosts/) plays it on a host's clock.
//
// A script is tokens separated by blanks or line ends, "#" starting a comment. A token is a
// single character, a named key (Esc Enter Tab ShiftTab Left Right Up Down Space Backspace),
// or +S to wait S seconds before the next key.
#pragma once

#include <string>
#include <vector>

struct KeyScriptItem {
  std::string keystroke;  // the keyboard buffer's keystroke; empty for a wait
  double waitSeconds = 0;
};

struct KeyScriptToken {
  std::string text;
  int line = 1;  // counted from 1
};

// The script's tokens in order, the blanks and comments dropped; nothing is checked.
std::vector<KeyScriptToken> KeyScriptTokens(const std::string& script);

// The name a key script gives `keystroke` (Esc, Right...), or "" when it has none.
std::string KeystrokeName(const std::string& keystroke);
// The keystroke of named key `name`, or "" when no key has that name.
std::string NamedKeystroke(const std::string& name);

// Throws std::invalid_argument, naming the line and the token, for anything not a key.
std::vector<KeyScriptItem> ParseKeyScript(const std::string& script);
