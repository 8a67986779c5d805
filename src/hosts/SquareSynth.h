// The speaker as users hear it: a square wave at the tone's frequency, band-limited so high
// notes do not alias, with continuous phase, a short gain ramp where sound starts and stops
// (no clicks), and a gentle DC-blocking high-pass. The SDL audio path and the WAV writer
// both render with this, so they sound the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/ToneQueue.h"

class SquareSynth {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr double kAmplitude = 0.3;  // of full scale, leaving headroom
  static constexpr int kRampSamples = 48;    // 1 ms from silence to full level and back
  static constexpr double kHighPassHz = 10;  // the DC blocker's corner

  explicit SquareSynth(int sampleRate = kSampleRate);

  // Adds an event to play; events come in timeline order, as the tone queue makes them.
  // Events that end before the samples being rendered are dropped as rendering passes them.
  void Add(const ToneEvent& event);
  // Renders `count` samples; the first is at clock time `t`, the next ones follow every
  // 1 / rate seconds. Successive calls should continue in time (the phase carries over).
  void Render(double t, float* out, std::size_t count);
  // Forgets the pending events and the oscillator's state.
  void Reset();

  std::size_t Pending() const { return pending_.size(); }
  int SampleRate() const { return rate_; }

  // Float samples to 16-bit, clamped.
  static std::int16_t ToPcm16(float sample);

 private:
  double Oscillator(double frequency);

  int rate_;
  double highPassPole_;
  std::deque<ToneEvent> pending_;
  double phase_ = 0;      // 0 to 1 through one period
  double frequency_ = 0;  // the frequency sounding (kept through a ramp down)
  double gain_ = 0;       // 0 to 1
  double lastIn_ = 0;     // DC blocker state
  double lastOut_ = 0;
};
