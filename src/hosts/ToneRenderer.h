// The tone queue's timeline rendered for an audio device that asks for samples: the square
// synthesiser running a fixed lag behind the platform clock. The window's audio callback and
// the browser's audio node both render through this.
//
// Timing: each call renders the clock times [r, r + n / rate), where r follows
// now - lag. The lag is one device buffer and a little more, so a tone that starts "now" (as
// every tone on an idle queue does) is never cut at its front by a buffer already rendered;
// what the user hears is the timeline delayed by that lag plus the device's own buffering. r
// advances by whole buffers and is only nudged toward the clock (or reset after a stall), so
// the wave stays continuous.
#pragma once

#include <cstddef>
#include <vector>

#include "hosts/SquareSynth.h"
#include "platform/ToneQueue.h"

class ToneRenderer {
 public:
  ToneRenderer(int sampleRate, double lagSeconds);

  // Renders the events queued from now on (those already queued are not heard).
  void Start(const ToneQueue& queue);
  // Renders `count` samples for a device asking at clock time `now`.
  void Render(double now, float* out, std::size_t count);

 private:
  const ToneQueue* queue_ = nullptr;
  double lagSeconds_;
  SquareSynth synth_;
  std::size_t next_ = 0;  // index of the next event to take from the queue
  bool started_ = false;
  double renderTime_ = 0;
  std::vector<ToneEvent> fresh_;  // events picked up in one call
};
