// The one-voice tone generator: a queue of tones and music notes on the platform clock.
//
// Tones and notes are scheduled on a timeline in clock seconds, one after another; the
// foreground and background modes decide how long a call waits (through Host::WaitUntil).
// The SDL host renders the timeline to audio as it comes due; the headless host only keeps
// the log. Both see the same events at the same clock times.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MusicParser.h"

class Host;

// One sounded event on the timeline. Rests are kept in the queue (they take time and a
// place) but are flagged silent.
struct ToneEvent {
  double start = 0;     // clock seconds
  double length = 0;    // seconds
  int frequency = 0;    // Hz
  bool silent = false;  // a rest, or the silent part of a non-legato note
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
  // Number of events scheduled since the start of the run (the index the next one gets).
  std::size_t EventCount() const;
  // Appends the events from `index` on to `out` and returns the index to ask from next time,
  // in one step (the audio thread uses this; events already dropped are skipped).
  std::size_t TakeEvents(std::size_t index, std::vector<ToneEvent>& out) const;
  // Clock time at which everything queued so far has sounded.
  double QueueEnd() const;
  // The clock was set forward by `seconds` at clock time `at`: the notes not yet finished
  // move with it, so that what still sounds keeps its length (the speaker does not follow
  // the clock).
  void ClockSetForward(double at, double seconds);

  // Whether Events() keeps every event of the run (the default: the tone log and the tests
  // read it). Turned off by the SDL audio path, which takes new events through EventsSince;
  // from then on events that ended more than a minute ago are dropped, so a long run stays
  // small. EventsSince keeps counting indexes from the start of the run either way.
  void SetKeepHistory(bool keep);

  // The music player's state (tempo, octave, length, articulation, mode).
  const MusicState& State() const { return state_; }

 private:
  Host& host() const;
  double Now() const;
  // Waits while the queue holds kCapacity notes that have not finished.
  void WaitForRoom();
  void WaitFor(double deadline);
  // Queues one note at `start`: a sounding part of `sound` seconds and a silent tail of
  // `silent` (a rest is all tail).
  void Add(double start, int frequency, double sound, double silent, bool rest);
  void Trim(double now);

  Host* host_ = nullptr;
  MusicState state_;
  double end_ = 0;               // clock time at which the last queued note ends
  std::deque<double> noteEnds_;  // end times of notes that may not have finished yet
  mutable std::mutex mutex_;     // guards events_ and dropped_ against the audio thread
  std::vector<ToneEvent> events_;
  std::size_t dropped_ = 0;  // events trimmed from the front of events_
  bool keepHistory_ = true;
};
