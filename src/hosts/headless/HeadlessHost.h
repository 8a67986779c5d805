// The headless host: in-memory video (the Ega), a virtual clock, a scripted keyboard and the
// tone log. Used by the tests and by botlab-sim.
//
// Time model: the virtual clock starts at `startSeconds` after midnight and moves only where
// the game waits: WaitUntil jumps straight to its deadline (or to the moment a scripted key
// becomes due), Pause adds its length, and every poll of an empty keyboard adds
// `pollStepSeconds`, so a prompt that waits for ever still lets virtual time run out. Nothing
// here sleeps in real time, and the same configuration and key script give the same run,
// byte for byte.
//
// Round clock (off unless `roundClockSeconds` is set): when the first round's set-up begins,
// that is at the first call the game makes to the host after the display has turned from
// the title to the play-field, the clock is set forward to that second after midnight. The
// round then starts at the same time of day however long the title and the sound question
// took, so its clock readings (and with them every Rover step and tone) fall the same way.
// The notes still to sound move with the clock; Elapsed() does not count the jump, and from
// then on the run's limit counts from the set-up, not from the start. With the round clock the
// keyboard also stays silent on the title until the tone queue has played out (the title tune and
// the jingle behind it): the first key, the answer to the sound question, comes from a player who
// waited for the music, so that no note of the title is still queued when the round begins and its
// own sounds wait for none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/HostKeys.h"
#include "platform/Host.h"

struct HeadlessConfig {
  std::int64_t seed = -1;  // forced random seed 0 to 2^32 - 1, or -1 for the clock's
  std::string dataDir = ".";
  std::vector<std::string> dataFolders{};  // every folder searched, for the message; {}: dataDir
  bool playDisplay = true;                 // false: the 640 x 350 display cannot be set
  double startSeconds = 36000.0;           // virtual clock at start, seconds after midnight
  double untilSeconds = 3600.0;    // virtual seconds the run may last (then TimeUp); see above
  double pollStepSeconds = 0.001;  // virtual time one empty keyboard poll costs
  // Seconds after midnight the clock is set to when the first round's set-up begins, or
  // negative to leave the clock alone; needs WatchMachine.
  double roundClockSeconds = -1;
};

class Ega;
class ToneQueue;

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessConfig config = {});

  // Key script (platform/KeyScript.h): tokens separated by blanks or line ends, "#" starts a
  // comment. A token is a single character, a named key (Esc Enter Tab ShiftTab Left Right
  // Up Down Space Backspace), or +S to wait S virtual seconds before the next key. Keys are
  // typed one at a time, on demand, through the host's KeyFeed: when the game polls an empty
  // keyboard the next key is typed (that poll still finds nothing). Throws
  // std::invalid_argument for an unknown token.
  void SetKeyScript(const std::string& script);
  bool ScriptFinished() const;

  // Key source: asked for more script text (the same tokens as SetKeyScript) at an empty
  // poll when every scripted item so far has been used and the last wait has run out, that
  // is where a script would type its next key. The answers joined in order, as one script,
  // replay the same run, provided two answers in a row are never waits alone (an answer of
  // a short wait alone, "+0.001", lets one poll go by without a key). "" means nothing more
  // for now. Throws std::invalid_argument for an unknown token, as SetKeyScript does.
  void SetKeySource(std::function<std::string()> source);

  // The one way in for its keys (a replay types the recorded keys through it).
  HostKeys& Keys() { return keys_; }

  // The card whose display the round clock watches, and the tone queue it moves (see above).
  void WatchMachine(const Ega* ega, ToneQueue* tones);

  // Virtual seconds since the start of the run, not counting the round clock's jump.
  double Elapsed() const;
  // The clock's reading at Elapsed() 0: startSeconds, plus the round clock's jump once made.
  double ClockOrigin() const;
  // Called whenever the virtual clock moves, with the elapsed seconds before and after.
  void SetTimeHook(std::function<void(double before, double after)> hook);
  // Whether to keep the clock reading at which each keystroke reached the keyboard buffer
  // (off: a long run keeps nothing); KeyTimes() holds them in order.
  void KeepKeyTimes(bool keep) { keepKeyTimes_ = keep; }
  const std::vector<double>& KeyTimes() const { return keyTimes_; }

  // Host.
  bool HasPlayDisplay() const override;
  double Now() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  void BeforePoll(bool bufferEmpty) override;
  std::int64_t SeedOverride() const override;
  std::string DataDirectory() const override;
  std::vector<std::string> DataFolders() const override;

  // Advances the virtual clock (Pause uses this); throws RunStopped(TimeUp) past the limit.
  void Advance(double seconds);

 private:
  HeadlessConfig config_;
  double now_;     // seconds after midnight
  HostKeys keys_;  // the script and the key source, typed through the one way in
  std::function<void(double, double)> hook_;
  const Ega* watched_ = nullptr;
  ToneQueue* tones_ = nullptr;
  bool titleSeen_ = false;
  bool roundClockSet_ = false;
  double jump_ = 0;  // how far the round clock moved the clock
  bool keepKeyTimes_ = false;
  std::vector<double> keyTimes_;
  std::uint64_t keysNoted_ = 0;
  // Notes the time of the keystrokes typed since the last call.
  void NoteKeys();
  void MoveTo(double t);
  // Whether the round clock keeps the keys back: the title is shown and its music still
  // plays (see above).
  bool HoldingKeys() const;
  // Sets the round clock when its moment has come; throws std::runtime_error if the lead-in
  // has already passed that second (the clock never runs backwards).
  void CheckRoundClock();
};
