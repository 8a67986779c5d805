// Key scripts: the text the simulator's --keys files, the tests and the key sources speak,
// and a player of a key source on a host's own clock.
//
// A script is tokens separated by blanks or line ends, "#" starting a comment. A token is a
// single character, a named key (Esc Enter Tab ShiftTab Left Right Up Down Space Backspace),
// or +S to wait S seconds before the next key.
#pragma once

#include <cstddef>
#include <functional>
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

// Throws std::invalid_argument, naming the line and the token, for anything not a key.
std::vector<KeyScriptItem> ParseKeyScript(const std::string& script);

// Plays a key source the way the headless host plays its own: at an empty poll, with every
// item so far used and the last wait run out, the source is asked for more script text; a
// key is typed at one poll and reaches the buffer at the next, so the game never has more
// than one of them waiting. The window's demo runs on it.
class KeyFeed {
 public:
  // A new source (nullptr: none), with nothing of the old one left over.
  void SetSource(std::function<std::string()> source);
  bool Active() const { return static_cast<bool>(source_); }
  // At a poll at time `now`: the keystroke to put into the buffer now, or "".
  std::string Poll(double now, bool bufferEmpty);
  // Whether a key typed at the last poll waits to go into the buffer.
  bool HasPending() const;
  // When the next key will be typed, if a wait is running; infinity when nothing is due.
  double NextKeyAt() const;

 private:
  std::function<std::string()> source_;
  std::vector<KeyScriptItem> items_;
  std::size_t next_ = 0;
  std::string pending_;
  double dueAt_ = 0;
};
