// Plays a key script and a key source on a host's clock, the one way the headless host and
// the window's demo type keys they did not get from a player.
//
// The script plays first; once it is used up (and its last wait has run out) the source is
// asked for more script text at an empty poll. A key is typed at one poll and reaches the
// buffer at the next, so the game never has more than one of them waiting, and the play
// loop's "keep only the newest key" never swallows one. A "+S" wait starts at the first empty
// poll after the key before it was taken; consecutive waits add up. Played items are dropped
// whenever the source is asked, so a long run holds no more than the last answer.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/KeyScript.h"

class KeyFeed {
 public:
  // Plays `script` from its start in place of what was left of the last one, and drops the
  // key typed at the last poll; the source stays. Throws std::invalid_argument for an
  // unknown token (see ParseKeyScript) and then changes nothing.
  void SetScript(const std::string& script);
  // The source asked for more once the script is used up (nullptr: none). What is left of the
  // script still plays first.
  void SetSource(std::function<std::string()> source);
  // Drops the source, the script and the key typed at the last poll: nothing more comes.
  void Stop();
  bool Active() const { return static_cast<bool>(source_); }
  // The script items held: what is left to play, and the answers played since the source was
  // last asked.
  std::size_t ItemsHeld() const { return items_.size(); }
  // Whether the script is used up and no key waits to go into the buffer.
  bool ScriptFinished() const { return next_ >= items_.size() && pending_.empty(); }

  // At a poll at time `now`: the keystroke to put into the buffer now (the one typed at the
  // last poll, whether the buffer is empty or not), or "". On an empty buffer it types the
  // next key that is due, which the next poll hands over.
  std::string Poll(double now, bool bufferEmpty);
  // Whether a key typed at the last poll waits to go into the buffer.
  bool HasPending() const { return !pending_.empty(); }
  // The key typed at the last poll, taken out of the feed ("" for none).
  std::string TakePending();
  // When the next key will be typed, if a wait is running or a source waits to be asked;
  // infinity when no key is to come.
  double NextKeyAt() const;

 private:
  std::function<std::string()> source_;
  std::vector<KeyScriptItem> items_;
  std::size_t next_ = 0;
  std::string pending_;
  double dueAt_ = -std::numeric_limits<double>::infinity();
};
