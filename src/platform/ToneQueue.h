// The one-voice tone generator: a queue of tones and music notes on the platform clock.
//
// Tones and notes are scheduled on a timeline in clock seconds, one after another; the
// foreground and background modes decide how long a call waits (through Host::WaitUntil).
// The SDL host renders the timeline to audio as it comes due; the headless host only keeps
// the log. Both see the same events at the same clock times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Host;

// One sounded event on the timeline. Rests are kept in the queue (they take time and a
// place) but are flagged silent.
struct ToneEvent {
  double start = 0;      // clock seconds
  double length = 0;     // seconds
  int frequency = 0;     // Hz
  bool silent = false;   // a rest, or the silent part of a non-legato note
};

class ToneQueue {
 public:
  static constexpr int kCapacity = 32;  // notes waiting, as on the PC

  explicit ToneQueue(Host* host = nullptr);
  void SetHost(Host* host);

  // The two services (see Services.h).
  void Tone(int frequency, double ticks);
  void Music(const std::string& notes);

  // Every event scheduled so far, in order (the audio renderer and the tone log read this).
  const std::vector<ToneEvent>& Events() const;
  // Events scheduled since the index given (for an audio thread picking up new ones).
  // Implementations guard this for concurrent readers.
  std::vector<ToneEvent> EventsSince(std::size_t index) const;
  // Clock time at which everything queued so far has sounded.
  double QueueEnd() const;
};
