// The SDL audio path: renders the tone queue's timeline as a band-limited square wave.
#pragma once

#include <functional>
#include <memory>

class ToneQueue;

class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio();
  // Opens the default audio device at 48 kHz mono; `now` gives the platform clock in seconds
  // since midnight. Returns false (and the game plays silently) when no device opens.
  bool Open(ToneQueue& queue, std::function<double()> now);
  void Close();
  // Muted: the timeline is rendered as ever (timing does not change) but nothing is heard.
  void SetMuted(bool muted);
  // Held: the clock stands still (the game is paused); silence until it runs again.
  void SetHeld(bool held);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
