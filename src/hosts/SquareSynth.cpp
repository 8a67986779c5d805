#include "hosts/SquareSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The polynomial correction of a band-limited step: `t` is the phase since (or, near 1,
// before) the edge, `dt` the phase step of one sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

SquareSynth::SquareSynth(int sampleRate)
    : rate_(sampleRate), highPassPole_(1 - 2 * std::numbers::pi * kHighPassHz / sampleRate) {}

void SquareSynth::Add(const ToneEvent& event) {
  if (event.silent || !(event.length > 0)) return;  // silence needs no event
  pending_.push_back(event);
}

void SquareSynth::Reset() {
  pending_.clear();
  phase_ = frequency_ = gain_ = lastIn_ = lastOut_ = 0;
}

double SquareSynth::Oscillator(double frequency) {
  const double dt = frequency / rate_;
  double value;
  if (dt <= 1.0 / 6) {
    // Below a sixth of the rate: a square with its edges smoothed to band-limited steps.
    value = phase_ < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase_, dt);
    value -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
  } else {
    // Higher up only the fundamental of the square is below the Nyquist frequency.
    value = 4 / std::numbers::pi * std::sin(2 * std::numbers::pi * phase_);
  }
  phase_ += dt;
  if (phase_ >= 1) phase_ -= std::floor(phase_);
  return value;
}

void SquareSynth::Render(double t, float* out, std::size_t count) {
  const double step = 1.0 / kRampSamples;
  for (std::size_t i = 0; i < count; ++i) {
    const double now = t + static_cast<double>(i) / rate_;
    while (!pending_.empty() && pending_.front().start + pending_.front().length <= now)
      pending_.pop_front();
    bool on = false;
    if (!pending_.empty() && pending_.front().start <= now) {
      const double f = pending_.front().frequency;
      // The speaker's range that the ear and the sample rate can carry.
      if (f >= 20 && f < rate_ / 2.0) {
        on = true;
        frequency_ = f;
      }
    }
    gain_ = on ? std::min(1.0, gain_ + step) : std::max(0.0, gain_ - step);
    const double x = gain_ > 0 ? kAmplitude * gain_ * Oscillator(frequency_) : 0.0;
    const double y = x - lastIn_ + highPassPole_ * lastOut_;
    lastIn_ = x;
    lastOut_ = std::abs(y) < 1e-30 ? 0.0 : y;  // no denormals in long silences
    out[i] = static_cast<float>(lastOut_);
  }
}

std::int16_t SquareSynth::ToPcm16(float sample) {
  const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
  return static_cast<std::int16_t>(std::lround(scaled));
}
